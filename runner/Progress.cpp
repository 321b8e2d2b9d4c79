// The progress dialog of a single conversion: opened when FFmpeg starts,
// updated by its progress lines, and the place where the user cancels; and
// the cancel itself, which a batch uses too.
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
    RunView* view = m_view.get();
    wxWindow* parent = view ? view->DialogParent() : nullptr;
    if (!parent || m_progressGone)
        return;

    const bool opening = !m_progressShown;
    if (opening)
    {
        wxProgressDialog* dialog = new wxProgressDialog(
            _("Converting..."), wxEmptyString, 100, parent,
            wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_SMOOTH | wxPD_REMAINING_TIME);
        m_progress = dialog;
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
    const wxRect over = parent->GetScreenRect();
    const wxSize size = dialog->GetSize();
    const wxPoint centred(over.x + (over.width - size.x) / 2, over.y + (over.height - size.y) / 2);
    if (dialog->GetScreenPosition() != centred)
        dialog->Centre(wxBOTH);

    const float seconds = TimeToSeconds(m_value);
    bool keepGoing;
    if (static_cast<int>(seconds) < 1 || m_spanSec <= 0)
    {
        // Still skipping to the start position, or the length is unknown.
        keepGoing = dialog->Update(0, _(
            "Calculating and skipping unecessary frames. Depending\non starting position and file "
            "size this may take a bit... "));
    }
    else
    {
        const int percent = ProgressPercent(seconds, m_spanSec);
        keepGoing = dialog->Update(
            ProgressBarValue(percent),
            wxString::Format(_("Converting '%s'\n%d percent complete."), m_name, percent));
    }

    if (!keepGoing)
        Cancel();
}

// The dialog lets the toolkit run while it updates, and the drain timer
// fires then too: neither may act while a read or an update is under way, or
// an older update would overwrite a newer one, or the dialog be destroyed
// inside its own update.
void MProcess::BeginConversion(bool ownDialog)
{
    m_ownDialog = ownDialog;
    if (RunView* view = m_view.get())
        view->ShowRowState(m_rowId, RowState::Converting);
    if (m_ownDialog)
        OpenProgress();
}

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
        Cancel();
}

void MProcess::Cancel()
{
    // FFmpeg has already ended: its end decides (a finished file is kept).
    if (m_ended || m_cancelRequested)
        return;
    CloseProgress();
    m_progressGone = true;
    m_cancelRequested = true;
    if (MPlayer* owner = m_owner.get())
        owner->ShutDown(); // kills FFmpeg and removes what it wrote
    if (m_output)
        m_output->Discard();
    if (RunView* view = m_view.get())
        view->ShowRowState(m_rowId, RowState::Cancelled);
}
