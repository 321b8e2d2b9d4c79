// The conversion progress dialog: opened by FFmpeg's first progress line,
// updated by every later one, and the place where the user cancels.
#include "mainwin/FileList.h"
#include "mainwin/MediaFrame.h"
#include "runner/MPlayer.h"
#include "runner/MProcess.h"
#include "runner/OutputFile.h"
#include "runner/OutputRules.h"
#include "runner/TimeText.h"

#include <wx/filefn.h>
#include <wx/time.h>

namespace
{
int DialogWidth(const wxString& name)
{
    return name.length() <= 43 ? 350 : static_cast<int>(name.length()) * 7;
}
}

void MProcess::UpdateProgress()
{
    MediaFrame* frame = m_frame.get();
    if (!frame || m_progressGone)
        return;
    const long row = CurrentRow();
    m_row = row;

    const bool opening = !m_progressShown;
    if (opening)
    {
        wxProgressDialog* dialog = new wxProgressDialog(
            wxGetTranslation("Converting..."), wxEmptyString, 100, frame,
            wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_SMOOTH | wxPD_REMAINING_TIME);
        m_progress = dialog;
        if (row >= 0)
            frame->m_fileList->SetItem(row, 5, "converting", -1);
        m_progressShown = true;
        dialog->SetSize(DialogWidth(m_name), 180);
        dialog->Show();
    }
    wxProgressDialog* dialog = m_progress.get();
    if (!dialog)
        return;

    // FFmpeg reports twice a second. Redrawing the dialog once a second is
    // enough for the eye and halves what the program itself spends while a
    // conversion runs; Cancel is watched by the drain timer meanwhile.
    const wxLongLong now = wxGetLocalTimeMillis();
    if (!opening && now - m_lastProgressUpdate < 1000)
    {
        m_progressPending = true; // shown by the drain timer a little later
        return;
    }
    m_lastProgressUpdate = now;
    m_progressPending = false;

    // Centred over the main window; moved only when it is not there, as
    // every move is a round trip to the display.
    const wxRect parent = frame->GetScreenRect();
    const wxSize size = dialog->GetSize();
    const wxPoint centred(parent.x + (parent.width - size.x) / 2, parent.y + (parent.height - size.y) / 2);
    if (dialog->GetScreenPosition() != centred)
        dialog->Centre(wxBOTH);

    const float seconds = TimeToSeconds(m_value);
    bool keepGoing;
    if (static_cast<int>(seconds) < 1 || m_spanSec <= 0)
    {
        // Still skipping to the start position, or the length is unknown.
        keepGoing = dialog->Update(0, wxGetTranslation(
            "Calculating and skipping unecessary frames. Depending\non starting position and file "
            "size this may take a bit... "));
    }
    else
    {
        const int percent = ProgressPercent(seconds, m_spanSec);
        keepGoing = dialog->Update(
            ProgressBarValue(percent),
            wxString::Format(wxGetTranslation("Converting '%s'\n%d percent complete."), m_name, percent));
    }

    if (!keepGoing)
        OnCancelPressed();
}

// The dialog lets the toolkit run while it updates, and the drain timer
// fires then too: neither may act while a read or an update is under way, or
// an older update would overwrite a newer one, or the dialog be destroyed
// inside its own update.
void MProcess::OpenProgress()
{
    if (m_reading)
        return;
    m_reading = true;
    UpdateProgress();
    m_reading = false;
}

void MProcess::ShowPendingProgress()
{
    if (!m_progressPending || m_reading || wxGetLocalTimeMillis() - m_lastProgressUpdate < 1000)
        return;
    m_reading = true;
    UpdateProgress();
    m_reading = false;
}

void MProcess::PollCancel()
{
    wxProgressDialog* dialog = m_progress.get();
    if (!m_reading && dialog && !m_progressGone && !m_cancelRequested && dialog->WasCancelled())
        OnCancelPressed();
}

void MProcess::OnCancelPressed()
{
    MediaFrame* frame = m_frame.get();
    // FFmpeg has already ended: its end decides (a finished file is kept).
    if (!frame || m_ended)
        return;
    const wxString output = m_temporaryPath;
    CloseProgress();
    m_progressGone = true;
    m_cancelRequested = true;
    frame->CancelConversion();
    const long current = CurrentRow();
    if (current >= 0)
    {
        frame->m_fileList->SetItemState(current, 0, wxLIST_STATE_SELECTED);
        frame->m_fileList->SetItemTextColour(current, RedText());
    }
    DiscardOutput(output);
}
