// What the tool runs report to the main window: probe results, row states,
// the preview position, failures and the end of a run. The window decides
// how each looks.
#include "mainwin/BatchConversion.h"
#include "mainwin/FailureDialog.h"
#include "mainwin/FileList.h"
#include "mainwin/MediaFrame.h"
#include "runner/MPlayer.h"
#include "runner/OutputRules.h"
#include "runner/ProbeResult.h"

#include <algorithm>

// Everything a probe found lands here: the one place that turns a probe's
// findings into the row.
void MediaFrame::ShowProbe(long rowId, const ProbeResult& probe)
{
    FileRow* row = m_rows.Find(rowId);
    if (!row)
        return; // the row of this run is gone
    // What the conversion keeps is chosen from these.
    row->streams = probe.streams;
    m_rows.SetType(rowId, FileTypeText(probe));
    m_rows.SetDuration(rowId, std::max(0.0, probe.durationSec));
    RowUpdated(rowId);
}

void MediaFrame::ShowErrorMarker(long rowId, const ErrorMarker& marker)
{
    if (!m_rows.SetError(rowId, wxGetTranslation(marker.message), marker.dashType, marker.dashDuration))
        return;
    RowUpdated(rowId);
    DeselectRow(RowOfId(rowId));
}

void MediaFrame::ProbeEnded(long rowId, const wxString& lastError)
{
    const FileRow* row = m_rows.Find(rowId);
    if (!row || row->status != RowStatus::Probing)
        return;
    // The probe gave no type: the file cannot be converted, and the row says
    // why instead of waiting for a result that will never come.
    wxString why = lastError;
    why.StartsWith(row->path + ": ", &why); // FFprobe names the file first
    wxString reason = _("Cannot convert (no media found in this file).");
    if (!why.empty())
        reason = wxString::Format(_("Cannot convert (%s)."), why);
    m_rows.SetError(rowId, reason, true, true);
    RowUpdated(rowId);
    DeselectRow(RowOfId(rowId));
}

void MediaFrame::ShowRowState(long rowId, RowState state)
{
    if (!m_rows.Find(rowId))
        return;
    static const struct
    {
        RowState state;
        RowStatus status;
    } kStatusOfState[] = {
        {RowState::Converting, RowStatus::Converting},
        {RowState::Finished, RowStatus::Finished},
        {RowState::Failed, RowStatus::Failed},
        {RowState::Cancelled, RowStatus::Cancelled},
    };
    for (const auto& entry : kStatusOfState)
    {
        if (entry.state == state)
            m_rows.SetStatus(rowId, entry.status);
    }
    RowUpdated(rowId);
    if (state == RowState::Converting)
        return;
    // A conversion that is over leaves its row unselected.
    DeselectRow(RowOfId(rowId));
    if (m_batch && (state == RowState::Finished || state == RowState::Failed))
        m_batch->RowFinished(rowId, state == RowState::Finished);
}

void MediaFrame::ShowConversionTime(long rowId, float seconds)
{
    // Every conversion, single or one of a batch, shows its progress in its
    // row; the batch also sums its files' progress into its one dialog.
    if (m_rows.SetConversionTime(rowId, seconds))
        RowUpdated(rowId);
    if (m_batch)
        m_batch->ShowConversionTime(rowId, seconds);
}

void MediaFrame::ShowPreviewPosition(const wxString& timeText, int seconds)
{
    m_positionText = timeText;
    m_positionSlider->SetValue(seconds);
    m_positionSlider->SetToolTip(m_positionText);
}

void MediaFrame::ReportFailure(const RunFailure& failure)
{
    if (m_rows.SetFailure(failure.rowId, failure))
        UpdateControls();
    // A batch's failures are told once, in its summary.
    if (m_batch && m_batch->HasRow(failure.rowId))
        m_batch->ReportFailure(failure);
    else
        ShowFailure(nullptr, failure);
}

const RunFailure* MediaFrame::SelectedFailure() const
{
    const FileRow* row = m_rows.At(m_selectedRow);
    if (!row || !row->failed || row->status != RowStatus::Failed)
        return nullptr;
    return &row->failure;
}

void MediaFrame::OnErrorDetails(wxCommandEvent&)
{
    if (const RunFailure* failure = SelectedFailure())
        ShowFailure(nullptr, *failure, true);
}

void MediaFrame::RunEnded(MPlayer* run)
{
    if (m_player == run)
        m_player = nullptr;
    if (m_preview == run)
        m_preview = nullptr;
    if (m_conversion == run)
    {
        m_conversion = nullptr;
        m_converting = false;
    }
    if (m_batch)
    {
        if (IsProbe(run->GetMode()))
            m_batch->ProbeEnded(run->GetRowId());
        else
            m_batch->RunEnded(run);
    }
    // A probe's place goes to the next waiting one.
    m_probes.Ended(run);
    UpdateControls();
}
