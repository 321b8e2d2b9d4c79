#include "runner/MProcess.h"

#include "runner/FileDates.h"
#include "runner/MPlayer.h"
#include "runner/OutputFile.h"
#include "runner/OutputRules.h"
#include "runner/ProbeResult.h"
#include "runner/TimeText.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include <cstring>

MProcess::MProcess(MPlayer* owner)
    : wxProcess(nullptr, wxID_ANY)
{
    m_owner = owner;
    if (owner)
        m_view = owner->m_view.get();
}

MProcess::~MProcess()
{
    CloseProgress();
    // The controller may outlive this object by a moment (its destruction
    // is deferred): it must not reach for a process object that is gone.
    if (MPlayer* owner = m_owner.get())
    {
        if (owner->m_process == this)
            owner->m_process = nullptr;
    }
}

void MProcess::StartRun(int mode, long rowId, const wxString& outputPath, float spanSec,
                        const wxString& name)
{
    m_mode = mode;
    m_rowId = rowId;
    m_outputPath = outputPath;
    m_spanSec = spanSec;
    m_name = name;
    if (m_owner)
        m_view = m_owner->m_view.get();
}

bool MProcess::ReadOutput()
{
    // The progress dialog lets the toolkit run while it updates; a read that
    // starts then would interleave with this one.
    if (m_reading)
        return false;
    m_reading = true;

    std::vector<wxString> outLines;
    std::vector<wxString> errLines;
    bool any = m_out.Drain(GetInputStream(), outLines);
    any = m_err.Drain(GetErrorStream(), errLines) || any;
    if (m_ended)
    {
        m_out.Flush(outLines);
        m_err.Flush(errLines);
    }

    for (const wxString& line : outLines)
        HandleOutputLine(line);
    for (const wxString& line : errLines)
        HandleErrorLine(line);

    m_reading = false;
    return any;
}

void MProcess::HandleOutputLine(const wxString& line)
{
    RunView* view = m_view.get();
    if (!view)
        return;

    if (m_mode == RUN_PREVIEW || m_mode == RUN_WARM_UP)
    {
        const wxString value = PreviewPositionText(line);
        view->ShowPreviewPosition(FormatTime(value), PreviewPositionSeconds(value));
        return;
    }

    // A probe's JSON is read whole once FFprobe has ended.
    if (IsProbe(m_mode) && m_probeJson.size() < kProbeJsonLimit)
        m_probeJson.append(line.utf8_str()).append("\n");
}

void MProcess::ShowProbe()
{
    ProbeResult probe;
    RunView* view = m_view.get();
    if (view && ParseProbeJson(m_probeJson, &probe))
        view->ShowProbe(m_rowId, probe);
    m_probeJson.clear();
}

void MProcess::HandleErrorLine(const wxString& line)
{
    RunView* view = m_view.get();
    if (!view)
        return;

    if (m_mode == RUN_CONVERT)
    {
        m_recentLines.push_back(line);
        if (m_recentLines.size() > kRecentLineLimit)
            m_recentLines.pop_front();
    }

    // Error markers describe the probed file. MPlayer reports its own
    // devices with the same words, and a failed conversion is told by its
    // exit status, so only probes mark a row "error"; for a conversion the
    // marker's message becomes the reason shown to the user.
    // Only FFmpeg's own error lines count: names and tags it echoes in its
    // descriptions may hold the same words. The exit status alone decides
    // whether a conversion failed, so nothing is removed while it runs.
    const wxString ownPaths[] = {m_sourcePath, m_toolOutputPath};
    const wxString markerText = MarkerText(line, ownPaths, 2);
    for (size_t i = 0; i < kErrorMarkerCount; ++i)
    {
        if (markerText.Find(kErrorMarkers[i].marker) == wxNOT_FOUND)
            continue;
        if (IsProbe(m_mode))
            view->ShowErrorMarker(m_rowId, kErrorMarkers[i]);
        else if (m_mode == RUN_CONVERT)
            m_markerMessage = wxGetTranslation(kErrorMarkers[i].message);
    }
    if (m_mode == RUN_CONVERT && m_writeError.empty() && IsWriteFailure(line))
        m_writeError = wxString(line).Trim().Trim(false);

    // Every conversion reports its progress into its row; a conversion of
    // its own also shows it in its dialog.
    if (m_mode == RUN_CONVERT && ParseProgressTime(line, &m_value) && !m_cancelRequested)
    {
        view->ShowConversionTime(m_rowId, TimeToSeconds(m_value));
        if (m_ownDialog)
            UpdateProgress();
    }
}

void MProcess::OnTerminate(int, int status)
{
    m_ended = true;
    m_status = status;
    // The child is gone: its id may be given to another process from now
    // on, so nothing may kill by it any more.
    if (MPlayer* owner = m_owner.get())
        owner->ForgetChild();
    // Handled from the event loop, never inside a read that is still going
    // on further up the stack (the progress dialog yields while it updates).
    CallAfter([this] {
        while (ReadOutput())
        {
        }
        m_value.clear();

        if (IsProbe(m_mode))
            ShowProbe();
        if (m_mode == RUN_CONVERT)
            FinishConversion(m_status);

        m_progressShown = false;
        if (IsProbe(m_mode))
        {
            if (RunView* view = m_view.get())
                view->ProbeEnded(m_rowId, LastMeaningfulLine(m_err.Tail()));
        }
        if (MPlayer* owner = m_owner.get())
            owner->OnChildEnded();

        // A conversion killed because the window went is no failure to report.
        RunView* view = m_view.get();
        if (m_mode == RUN_CONVERT && !m_failureReason.empty() && view)
        {
            RunFailure failure;
            failure.rowId = m_rowId;
            failure.name = m_name;
            failure.reason = m_failureReason;
            failure.message = wxString::Format(_("The conversion of '%s' failed:\n\n%s"), m_name, m_failureReason);
            failure.commandLine = m_commandLine;
            for (const wxString& line : m_recentLines)
                failure.output << line << "\n";
            view->ReportFailure(failure);
        }

        delete this;
    });
}

void MProcess::FinishConversion(int status)
{
    RunView* view = m_view.get();
    if (m_cancelRequested)
    {
        if (m_output)
            m_output->Discard();
        if (view)
            view->ShowRowState(m_rowId, RowState::Cancelled);
    }
    else
    {
        const bool written = m_output && m_output->Written();
        // FFmpeg may end with status 0 although it could not write all of
        // its output; such a file is broken.
        bool finished = status == 0 && written && m_writeError.empty();
        if (finished)
        {
            // Only now does the file get its visible name.
            wxString error;
            const wxString named = m_output->Commit(&error);
            if (named.empty())
            {
                m_writeError = error;
                finished = false;
            }
            else
            {
                m_outputPath = named;
                if (m_keepDates)
                    CopyFileTimes(m_sourcePath, named);
            }
        }
        if (!finished && m_output)
            m_output->Discard();
        if (view)
            view->ShowRowState(m_rowId, finished ? RowState::Finished : RowState::Failed);
        if (!finished)
            m_failureReason = FailureReason(status);
    }
    m_cancelRequested = false;
    CloseProgress();
}

wxString MProcess::FailureReason(int status) const
{
    wxString reason = m_markerMessage;
    if (reason.empty())
        reason = m_writeError;
    // Killed by a signal (the toolkit reports minus its number; -1 is also
    // exit status 255): whatever FFmpeg printed last is not the cause.
    if (reason.empty() && status <= -2)
        reason = wxString::Format(_("FFmpeg stopped unexpectedly (%s)."),
                                  wxString::FromUTF8(strsignal(-status)));
    if (reason.empty())
        reason = LastMeaningfulLine(m_err.Tail());
    if (reason.empty())
    {
        if (status == 0)
            reason = _("FFmpeg ended without writing the converted file.");
        else
            reason = wxString::Format(_("FFmpeg stopped unexpectedly (status %d)."), status);
    }
    return reason;
}

void MProcess::CloseProgress()
{
    // Deleted at once, so the windows it disabled take input again.
    if (wxProgressDialog* dialog = m_progress.get())
        delete dialog;
    m_progress = nullptr;
}
