// Selecting rows, the position slider, the trim buttons and the preview.
#include "app/AppPaths.h"
#include "mainwin/FileList.h"
#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"
#include "runner/CommandLines.h"
#include "runner/Execute.h"
#include "runner/MPlayer.h"
#include "runner/TimeText.h"
#include "ui/CustomBGWin.h"

#include <wx/filefn.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

namespace
{
// Both the start box and the slider position go back to this text.
const char* const kZeroTime = "0h 0m 0s";

// Clearing first means the box holds only the new text.
void SetBox(wxTextCtrl* box, const wxString& text)
{
    box->Clear();
    box->AppendText(text);
}

// The selected row's duration: as the Duration column shows it, and in
// whole seconds (0 while unknown).
wxString DurationText(const FileRow* row)
{
    return row ? CellText(*row, COL_DURATION) : wxString();
}

// Truncates the duration, so 90.7 seconds gives 90. An unknown or dashed duration gives 0.
int WholeSeconds(const FileRow* row)
{
    return row && row->seconds > 0 && !row->durationDashes ? static_cast<int>(row->seconds) : 0;
}
}

void MediaFrame::OnSelectionChanged(wxDataViewEvent&)
{
    // The program's own changes of rows and selection say themselves what
    // follows from them.
    if (m_fileList->IsChanging())
        return;
    // -1 means that nothing is selected. Reselecting the same row returns early, so the trim
    // points already set are kept.
    const long row = m_fileList->SelectedRow();
    if (row == m_selectedRow)
        return;
    if (row >= 0)
        LoadSelectedRow(row);
    else
        ShowNoSelection();
}

void MediaFrame::SelectRow(long row)
{
    // An index outside the rows is ignored.
    if (!m_rows.At(row))
        return;
    m_fileList->ShowSelected(row);
    LoadSelectedRow(row);
}

void MediaFrame::DeselectRow(long row)
{
    // Only the row now shown as selected is deselected; any other row, or -1, is ignored.
    if (row < 0 || row != m_fileList->SelectedRow())
        return;
    m_fileList->ShowSelected(-1);
    ShowNoSelection();
}

void MediaFrame::LoadSelectedRow(long row)
{
    m_workText.clear();
    // Set before UpdateControls, so the controls follow the new row.
    m_selectedRow = row;
    UpdateControls();
    const FileRow* record = m_rows.At(row);
    m_workText = DurationText(record);

    m_positionText = kZeroTime;
    SetBox(m_startText, m_positionText);
    m_startSec = 0;
    SetBox(m_endText, m_workText);
    // The trim starts as the whole file. A 90.7-second file gets a slider range of 0..90 and a
    // span of 90.
    m_endSec = WholeSeconds(record);

    m_positionSlider->SetValue(m_startSec);
    m_positionSlider->SetRange(m_startSec, m_endSec);
    m_spanSec = static_cast<float>(m_endSec - m_startSec);
}

void MediaFrame::ShowNoSelection()
{
    m_selectedRow = -1;
    m_selectedPath = kNotChosen;
    m_positionText = kZeroTime;
    SetBox(m_startText, m_positionText);
    m_startSec = 0;
    SetBox(m_endText, m_positionText);
    m_endSec = 0;
    m_positionSlider->SetValue(0);
    m_positionSlider->SetRange(0, 0);
    m_positionSlider->SetToolTip(m_positionText);
    m_spanSec = 0;

    // With no row selected, a running preview is stopped.
    StopPreviewController();
    UpdateControls();
}

bool MediaFrame::EndIsFileEnd() const
{
    const FileRow* row = m_rows.At(m_selectedRow);
    // True while the end has not been moved from the file's own end, for example 90 for a
    // 90.7-second file.
    return row && m_endSec == WholeSeconds(row);
}

void MediaFrame::OnSliderScroll(wxScrollEvent&)
{
    const int value = m_positionSlider->GetValue();
    // m_positionText is what the Set start and Set end buttons read.
    m_workText = FormatSeconds(value);
    m_positionSlider->SetToolTip(m_workText);
    m_positionText = m_workText;
}

void MediaFrame::OnSetStartPos(wxCommandEvent&)
{
    SetBox(m_startText, m_positionText);
    m_startSec = static_cast<int>(TimeTextToSeconds(m_positionText));
    // Equal bounds are rejected too. With the end at 60, a start of 60 resets the start to 0.
    if (m_startSec >= m_endSec)
    {
        wxMessageBox(_("Your start position cannot be greater than\nor equal to your end position."),
                     _("Incorrect bounds..."), wxOK | wxICON_EXCLAMATION);
        SetBox(m_startText, kZeroTime);
        m_startSec = 0;
    }
    m_positionSlider->SetRange(m_startSec, m_endSec);
    m_spanSec = static_cast<float>(m_endSec - m_startSec);
}

void MediaFrame::OnSetEndPos(wxCommandEvent&)
{
    SetBox(m_endText, m_positionText);
    m_endSec = static_cast<int>(TimeTextToSeconds(m_positionText));
    if (m_startSec >= m_endSec)
    {
        wxMessageBox(_("Your end position cannot be lesser than\nor equal to your start position."),
                     _("Incorrect bounds..."), wxOK | wxICON_EXCLAMATION);
        SetBox(m_endText, DurationText(m_rows.At(m_selectedRow)));
        // A rejected end goes back to the file's end, as on selection.
        m_endSec = WholeSeconds(m_rows.At(m_selectedRow));
    }
    m_positionSlider->SetRange(m_startSec, m_endSec);
    m_spanSec = static_cast<float>(m_endSec - m_startSec);
}

void MediaFrame::OnResetPositions(wxCommandEvent&)
{
    // Puts back what LoadSelectedRow set: the whole file, with the slider at 0.
    SetBox(m_startText, kZeroTime);
    m_positionText = kZeroTime;
    m_startSec = 0;
    SetBox(m_endText, DurationText(m_rows.At(m_selectedRow)));
    m_endSec = WholeSeconds(m_rows.At(m_selectedRow));
    m_positionSlider->SetRange(m_startSec, m_endSec);
    m_spanSec = static_cast<float>(m_endSec - m_startSec);
    m_positionSlider->SetToolTip(m_positionText);
    m_positionSlider->SetValue(0);
}

void MediaFrame::OnPlay(wxCommandEvent&)
{
    // Checked before the row, so a missing player is reported even with no row selected.
    if (!wxFileExists(AppPaths::Installed(kMplayerTool)))
    {
        wxMessageBox(BlockedMessage("MPlayer"), _("Error..."), wxOK | wxICON_ERROR);
        return;
    }
    const FileRow* row = m_rows.At(m_selectedRow);
    if (!row)
        return;
    // One preview at a time: a second Play replaces the first.
    StopPreviewController();
    m_selectedPath = row->path;
    // The panel's native id is looked up once and then reused by every later preview.
    if (m_previewHandle == 0)
        m_previewHandle = m_previewPanel->NativeId();

    MPlayer* controller = new MPlayer(this, m_selectedPath);
    controller->SetRowId(RowIdOf(m_selectedRow));
    // Playback starts at the slider's current position.
    controller->SetPreview(m_previewHandle, m_positionSlider->GetValue());
    // Both fields point at this controller, and RunEnded clears each one when it ends.
    m_player = controller;
    m_preview = controller;
    // A preview that cannot start has been shut down, and the window with it.
    if (controller->Run(ID_PLAY, wxEmptyString))
        UpdateControls();
    else
        controller->ShutDown();
}

void MediaFrame::OnStopPlayback(wxCommandEvent&)
{
    StopPreviewController();
    UpdateControls();
}
