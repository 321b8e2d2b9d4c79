#include "mainwin/BatchConversion.h"

#include "mainwin/FailureDialog.h"
#include "mainwin/FileList.h"
#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"
#include "runner/FitSizeRun.h"
#include "runner/MPlayer.h"
#include "runner/OutputRules.h"
#include "runner/TimeText.h"

#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/time.h>

namespace
{
// How often Cancel is looked at; the dialog itself is redrawn at most once a
// second, as the single conversion's is: every redraw costs the program time
// that FFmpeg could use.
const int kPollMilliseconds = 200;
const int kRedrawMilliseconds = 1000;
// The running files' names are cut to fit the dialog's line.
const size_t kNamesWidth = 70;

}

BatchConversion::BatchConversion(MediaFrame* frame, const ConversionJob& format, const wxString& folder, int limit)
    : m_frame(frame), m_format(format), m_folder(folder), m_limit(limit < 1 ? 1 : static_cast<size_t>(limit)),
      m_timer(this)
{
    // Whole files: the trim window belongs to single conversions.
    m_format.startSec = 0;
    m_format.spanSec = 0;
    m_format.toFileEnd = false;
    Bind(wxEVT_TIMER, &BatchConversion::OnTimer, this);
}

BatchConversion::~BatchConversion()
{
    m_timer.Stop();
    if (wxProgressDialog* dialog = m_dialog.get())
        delete dialog;
}

void BatchConversion::Queue(long rowId, float seconds)
{
    m_queue.push_back(rowId);
    m_lengths[rowId] = seconds;
    m_totalSeconds += seconds;
    ++m_total;
}

void BatchConversion::Await(long rowId)
{
    m_awaited.insert(rowId);
}

bool BatchConversion::HasRow(long rowId) const
{
    return m_lengths.count(rowId) != 0 || m_awaited.count(rowId) != 0;
}

wxProgressDialog* BatchConversion::GetDialog() const
{
    return m_dialog.get();
}

void BatchConversion::Start()
{
    wxProgressDialog* dialog = new wxProgressDialog(
        _("Converting..."), wxString::Format(_("%d of %d files done, %d percent complete.\nConverting: %s"), 0,
                                             m_total, 0, wxString(' ', kNamesWidth)),
        100, m_frame, wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_SMOOTH | wxPD_REMAINING_TIME | wxPD_ELAPSED_TIME);
    m_dialog = dialog;
    dialog->Show();
    m_timer.Start(kPollMilliseconds);
    StartMore();
    UpdateDialog(true);
    CheckDone();
}

void BatchConversion::StartMore()
{
    while (!m_cancelled && !m_toolFailed && m_running.size() < m_limit && !m_queue.empty())
    {
        const long rowId = m_queue.front();
        m_queue.pop_front();
        FileRow* row = m_frame->m_rows.Find(rowId);
        if (!row)
        {
            // Its row went: nothing to convert.
            m_totalSeconds -= m_lengths[rowId];
            --m_total;
            continue;
        }
        const wxString path = row->path;
        // The row's percentage counts against the whole file.
        row->spanSec = m_lengths[rowId];
        wxString why;
        const wxString folder = m_frame->PrepareOutputFolder(rowId, path, m_folder, m_nextToSource, &why);
        if (folder.empty())
        {
            // Its folder cannot be made: the row fails, the others go on.
            FolderFailed(rowId, path, why);
            continue;
        }
        ConversionJob job = m_format;
        job.streams = row->streams;
        MPlayer* controller = NewConversionController(m_frame, path, job);
        controller->SetRowId(rowId);
        controller->SetOwnProgressDialog(false);
        m_running[controller] = Running{rowId, wxFileName(path).GetFullName(), 0};
        if (!controller->Run(ID_CONVERT, folder))
        {
            // Refused for this file alone: its row says so and the others
            // go on.
            if (controller->RefusedForItsFile())
            {
                controller->ShutDown();
                continue;
            }
            // FFmpeg is missing or blocked and the user has been told once.
            // Every other file would fail the same way, so none is started;
            // the rows stay as they were.
            m_toolFailed = true;
            m_queue.clear();
            m_awaited.clear();
            controller->ShutDown();
        }
    }
}

void BatchConversion::FolderFailed(long rowId, const wxString& path, const wxString& why)
{
    const wxFileName file(path);
    RunFailure failure;
    failure.rowId = rowId;
    failure.name = file.GetName();
    failure.reason = wxString::Format(_("Cannot make the folder for the converted file: %s"), why);
    failure.message = wxString::Format(_("The conversion of '%s' failed:\n\n%s"), failure.name, failure.reason);
    m_frame->ShowRowState(rowId, RowState::Failed);
    m_frame->ReportFailure(failure);
    m_failures[rowId] = failure;
    m_failedRows.emplace_back(rowId, file.GetFullName());
    m_doneSeconds += m_lengths[rowId];
    ++m_ended;
}

void BatchConversion::ProbeEnded(long rowId)
{
    if (!m_awaited.erase(rowId))
        return;
    const FileRow* row = m_frame->m_rows.Find(rowId);
    if (!m_cancelled && !m_toolFailed && row && row->status == RowStatus::Ready)
    {
        Queue(rowId, static_cast<float>(std::max(0.0, row->seconds)));
        StartMore();
    }
    CheckDone();
}

void BatchConversion::ShowConversionTime(long rowId, float seconds)
{
    for (auto& entry : m_running)
    {
        if (entry.second.rowId == rowId)
            entry.second.seconds = seconds;
    }
}

void BatchConversion::RowFinished(long rowId, bool converted)
{
    for (const auto& entry : m_running)
    {
        if (entry.second.rowId != rowId)
            continue;
        if (converted)
            ++m_converted;
        else
            m_failedRows.emplace_back(rowId, entry.second.name);
    }
}

void BatchConversion::ReportFailure(const RunFailure& failure)
{
    m_failures[failure.rowId] = failure;
}

void BatchConversion::RunEnded(MPlayer* run)
{
    const auto found = m_running.find(run);
    if (found == m_running.end())
        return;
    m_doneSeconds += m_lengths[found->second.rowId];
    ++m_ended;
    m_running.erase(found);
    StartMore();
    UpdateDialog(false);
    CheckDone();
}

void BatchConversion::Cancel()
{
    m_cancelled = true;
    m_queue.clear();
    m_awaited.clear();
    std::vector<MPlayer*> running;
    for (const auto& entry : m_running)
        running.push_back(entry.first);
    // Each cancel ends its controller at once (see RunEnded); a FFmpeg that
    // has already ended is left to its end.
    for (MPlayer* controller : running)
        controller->Cancel();
    CheckDone();
}

void BatchConversion::CheckDone()
{
    if (!IsDone() || m_endPosted)
        return;
    m_endPosted = true;
    m_timer.Stop();
    // Wound up from the event loop: a failure is reported after its run has
    // ended, and the summary must include it.
    m_frame->CallAfter(&MediaFrame::EndBatch);
}

void BatchConversion::OnTimer(wxTimerEvent&)
{
    wxProgressDialog* dialog = m_dialog.get();
    if (m_updating || !dialog || m_cancelled)
        return;
    if (dialog->WasCancelled())
    {
        Cancel();
        return;
    }
    UpdateDialog(false);
}

void BatchConversion::UpdateDialog(bool force)
{
    wxProgressDialog* dialog = m_dialog.get();
    if (!dialog || m_updating || m_cancelled)
        return;
    const wxLongLong now = wxGetLocalTimeMillis();
    if (!force && now - m_lastDraw < kRedrawMilliseconds)
        return;
    m_lastDraw = now;

    float reached = m_doneSeconds;
    wxString names;
    for (const auto& entry : m_running)
    {
        reached += std::min(entry.second.seconds, m_lengths[entry.second.rowId]);
        if (!names.empty())
            names << ", ";
        names << entry.second.name;
    }
    if (names.length() > kNamesWidth)
        names = names.Left(kNamesWidth - 3) + "...";
    int percent = 0;
    if (m_totalSeconds > 0)
        percent = static_cast<int>(100.0 * reached / m_totalSeconds);
    else if (m_total > 0)
        percent = 100 * m_ended / m_total;
    percent = std::max(0, std::min(percent, 100));

    m_updating = true;
    // Never 100: at 100 the toolkit's dialog waits for a click.
    const bool keepGoing = dialog->Update(
        ProgressBarValue(percent),
        wxString::Format(_("%d of %d files done, %d percent complete.\nConverting: %s"), m_ended, m_total,
                         percent, names));
    m_updating = false;
    if (!keepGoing)
        Cancel();
}

void BatchConversion::ShowSummary()
{
    m_timer.Stop();
    if (wxProgressDialog* dialog = m_dialog.get())
        delete dialog;
    m_dialog = nullptr;

    const int failed = static_cast<int>(m_failedRows.size());
    if (m_cancelled && failed == 0)
        return; // the user stopped it and sees each row's state
    if (m_toolFailed)
    {
        wxMessageBox(wxString::Format(_("Convert all stopped: FFmpeg could not be started.\nConverted: %d of %d "
                                        "files."),
                                      m_converted, m_total),
                     _("Convert all"), wxOK | wxICON_ERROR, m_frame);
        return;
    }
    wxString text = wxString::Format(_("Converted: %d of %d files.\nFailed: %d."), m_converted, m_total, failed);
    if (failed == 0)
    {
        wxMessageBox(text, _("Convert all"), wxOK | wxICON_INFORMATION, m_frame);
        return;
    }
    wxString details;
    for (const auto& row : m_failedRows)
    {
        const auto why = m_failures.find(row.first);
        const bool known = why != m_failures.end();
        wxString reason = known ? why->second.reason : wxString(_("no reason was given."));
        reason.Replace("\n", " "); // one line per file
        text << "\n\n" << row.second << ": " << reason;
        if (known)
            details << row.second << "\n" << FailureDetailsText(why->second) << "\n\n";
    }
    details.Trim();
    FailureDialog box(m_frame, _("Convert all"), text, details);
    box.ShowModal();
}
