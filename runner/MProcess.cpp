#include "runner/MProcess.h"

#include "mainwin/FileList.h"
#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"
#include "runner/MPlayer.h"
#include "runner/OutputFile.h"
#include "runner/OutputRules.h"
#include "runner/TimeText.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include <cstring>

MProcess::MProcess(MPlayer* owner)
    : wxProcess(nullptr, wxID_ANY)
{
    m_owner = owner;
    if (owner)
        m_frame = owner->m_frame.get();
    m_row = 0;
    m_progressShown = false;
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
        m_frame = m_owner->m_frame.get();
}

void MProcess::SetTemporaryPath(const wxString& path, const wxString& source, const wxString& extension)
{
    m_temporaryPath = path;
    m_source = source;
    m_extension = extension;
}

long MProcess::CurrentRow() const
{
    MediaFrame* frame = m_frame.get();
    if (!frame || m_rowId < 0)
        return -1;
    return frame->RowOfId(m_rowId);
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
    MediaFrame* frame = m_frame.get();
    if (!frame)
        return;
    m_row = CurrentRow();

    if (m_mode == ID_PLAY || m_mode == ID_WARM_UP)
    {
        const wxString value = PreviewPositionText(line);
        frame->m_positionText = FormatTime(value);
        frame->m_positionSlider->SetValue(PreviewPositionSeconds(value));
        frame->m_positionSlider->SetToolTip(frame->m_positionText);
        return;
    }

    if (m_row < 0)
        return; // the row of this run is gone
    wxString value;
    if (m_mode != ID_CONVERT && ParseDuration(line, &value))
        frame->m_fileList->SetItem(m_row, 4, FormatTime(value), -1);
    else if (ParseFormatName(line, &value))
    {
        frame->m_fileList->SetItemTextColour(m_row, wxColour(50, 50, 50));
        frame->m_fileList->SetItem(m_row, 3, value, -1);
        frame->m_fileList->SetItem(m_row, 5, "ready", -1);
    }
}

void MProcess::HandleErrorLine(const wxString& line)
{
    MediaFrame* frame = m_frame.get();
    if (!frame)
        return;
    m_row = CurrentRow();

    // Error markers describe the probed file. MPlayer reports its own
    // devices with the same words, and a failed conversion is told by its
    // exit status, so only probes mark a row "error"; for a conversion the
    // marker's message becomes the reason shown to the user.
    for (size_t i = 0; i < kErrorMarkerCount; ++i)
    {
        if (line.Find(kErrorMarkers[i].marker) == wxNOT_FOUND)
            continue;
        if (m_mode == ID_MENU_ADD || m_mode == ID_ADD)
        {
            if (m_row >= 0)
                ApplyErrorMarker(m_row, i);
        }
        else if (m_mode == ID_CONVERT)
        {
            m_markerMessage = wxGetTranslation(kErrorMarkers[i].message);
            if (kErrorMarkers[i].removesOutput)
                DiscardOutput(m_temporaryPath);
        }
    }
    if (m_mode == ID_CONVERT && m_writeError.empty() && IsWriteFailure(line))
        m_writeError = wxString(line).Trim().Trim(false);

    if (m_mode == ID_CONVERT && ParseProgressTime(line, &m_value) && !m_cancelRequested)
        UpdateProgress();
}

void MProcess::ApplyErrorMarker(long row, size_t marker)
{
    MediaFrame* frame = m_frame.get();
    const ErrorMarker& m = kErrorMarkers[marker];
    frame->m_fileList->SetItemTextColour(row, wxColour(220, 0, 0));
    frame->m_fileList->SetItem(row, 0, wxEmptyString, 0);
    frame->m_fileList->SetItem(row, 1, wxGetTranslation(m.message), -1);
    if (m.dashType)
        frame->m_fileList->SetItem(row, 3, kTypeDashes, -1);
    if (m.dashDuration)
        frame->m_fileList->SetItem(row, 4, kDurationDashes, -1);
    frame->m_fileList->SetItem(row, 5, "error", -1);
    frame->m_fileList->SetItemState(row, 0, wxLIST_STATE_SELECTED);
}

void MProcess::OnTerminate(int, int status)
{
    m_ended = true;
    m_status = status;
    // The child is gone: its id may be given to another process from now
    // on, so nothing may kill by it any more.
    if (MPlayer* owner = m_owner.get())
    {
        if (m_mode == ID_CONVERT)
            owner->m_pid = 0;
        if (m_mode == ID_PLAY)
            owner->m_playPid = 0;
    }
    // Handled from the event loop, never inside a read that is still going
    // on further up the stack (the progress dialog yields while it updates).
    CallAfter([this] {
        while (ReadOutput())
        {
        }
        m_value.clear();

        if (m_mode == ID_CONVERT)
            FinishConversion(m_status);

        MediaFrame* frame = m_frame.get();
        if (frame && frame->m_selectedRow != -1 && !frame->OtherRunHoldsWindow(m_owner.get()))
        {
            frame->m_playButton->Enable(true);
            frame->m_stopPlayButton->Enable(true);
        }

        m_progressShown = false;
        if (MPlayer* owner = m_owner.get())
            owner->OnChildEnded();

        // A conversion killed because the window went is no failure to report.
        if (m_mode == ID_CONVERT && !m_failureReason.empty() && m_frame)
            wxMessageBox(m_failureReason, wxGetTranslation("Conversion Error..."), wxOK | wxICON_ERROR);

        delete this;
    });
}

void MProcess::FinishConversion(int status)
{
    MediaFrame* frame = m_frame.get();
    const long row = CurrentRow();
    if (frame && row >= 0)
        frame->m_fileList->SetItemState(row, 0, wxLIST_STATE_SELECTED);

    if (m_cancelRequested)
    {
        DiscardOutput(m_temporaryPath);
        if (frame && row >= 0)
            frame->MarkRow(row, "cancelled", 0, RedText());
    }
    else
    {
        const bool written = !m_temporaryPath.empty() && wxFileExists(m_temporaryPath) &&
                             wxFileName::GetSize(m_temporaryPath) > 0;
        // FFmpeg may end with status 0 although it could not write all of
        // its output; such a file is broken.
        bool finished = status == 0 && written && m_writeError.empty();
        if (finished)
        {
            // Only now does the file get its visible name.
            const wxString named = CommitOutput(m_temporaryPath, m_outputPath, m_source, m_extension);
            if (named.empty())
            {
                m_writeError = wxString::Format(wxGetTranslation("Cannot name the converted file '%s'."), m_outputPath);
                finished = false;
            }
            else
                m_outputPath = named;
        }
        if (finished)
        {
            if (frame && row >= 0)
                frame->MarkRow(row, "finished", 1, GreyText());
        }
        else
        {
            DiscardOutput(m_temporaryPath);
            if (frame && row >= 0)
                frame->MarkRow(row, "failed", 0, RedText());
            m_failureReason = FailureReason(status);
        }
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
        reason = wxString::Format(wxGetTranslation("FFmpeg stopped unexpectedly (%s)."),
                                  wxString::FromUTF8(strsignal(-status)));
    if (reason.empty())
        reason = LastMeaningfulLine(m_err.Tail());
    if (reason.empty())
    {
        if (status == 0)
            reason = wxGetTranslation("FFmpeg ended without writing the converted file.");
        else
            reason = wxString::Format(wxGetTranslation("FFmpeg stopped unexpectedly (status %d)."), status);
    }
    return wxString::Format(wxGetTranslation("The conversion of '%s' failed:\n\n%s"), m_name, reason);
}

void MProcess::CloseProgress()
{
    // Deleted at once, so the windows it disabled take input again.
    if (wxProgressDialog* dialog = m_progress.get())
        delete dialog;
    m_progress = nullptr;
}
