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


void MediaFrame::ShowProbe(long rowId, const ProbeResult& probe)
{
    const long row = RowOfId(rowId);
    if (row < 0)
        return; // the row of this run is gone
    m_fileList->SetItem(row, COL_DURATION, DurationText(probe), -1);
    m_fileList->SetItem(row, COL_TYPE, FileTypeText(probe), -1);
    m_fileList->ShowStatus(row, RowStatus::Ready);
    // What the conversion keeps is chosen from these.
    m_streams[rowId] = probe.streams;
}

void MediaFrame::ShowErrorMarker(long rowId, const ErrorMarker& marker)
{
    const long row = RowOfId(rowId);
    if (row < 0)
        return;
    m_fileList->SetItem(row, COL_NAME, wxGetTranslation(marker.message), -1);
    if (marker.dashType)
        m_fileList->SetItem(row, COL_TYPE, kTypeDashes, -1);
    if (marker.dashDuration)
        m_fileList->SetItem(row, COL_DURATION, kDurationDashes, -1);
    m_fileList->ShowStatus(row, RowStatus::Error);
    m_fileList->SetItemState(row, 0, wxLIST_STATE_SELECTED);
}

void MediaFrame::ShowRowState(long rowId, RowState state)
{
    const long row = RowOfId(rowId);
    if (row < 0)
        return;
    if (state == RowState::Converting)
    {
        m_failures.erase(rowId); // a new try: the old failure is history
        m_fileList->ShowStatus(row, RowStatus::Converting);
        return;
    }
    // A conversion that is over leaves its row unselected.
    m_fileList->SetItemState(row, 0, wxLIST_STATE_SELECTED);
    if (m_batch && (state == RowState::Finished || state == RowState::Failed))
        m_batch->RowFinished(rowId, state == RowState::Finished);
    switch (state)
    {
    case RowState::Finished: m_fileList->ShowStatus(row, RowStatus::Finished); break;
    case RowState::Failed: m_fileList->ShowStatus(row, RowStatus::Failed); break;
    default: m_fileList->ShowStatus(row, RowStatus::Cancelled); break;
    }
}

void MediaFrame::ShowConversionTime(long rowId, float seconds)
{
    // A single conversion shows its progress in its own dialog; the batch
    // sums its files' progress into its one dialog.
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
    if (RowOfId(failure.rowId) >= 0)
    {
        m_failures[failure.rowId] = failure;
        UpdateControls();
    }
    // A batch's failures are told once, in its summary.
    if (m_batch && m_batch->HasRow(failure.rowId))
        m_batch->ReportFailure(failure);
    else
        ShowFailure(nullptr, failure);
}

const RunFailure* MediaFrame::SelectedFailure() const
{
    const long rowId = RowIdOf(m_selectedRow);
    const auto found = m_failures.find(rowId);
    if (found == m_failures.end() || m_fileList->GetItemText(m_selectedRow, COL_STATUS) != "failed")
        return nullptr;
    return &found->second;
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
