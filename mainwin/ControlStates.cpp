// Which buttons and menu items are enabled, derived from the job state in
// one table: a reader can check every control's rule at a glance.
#include "mainwin/BatchConversion.h"
#include "mainwin/FileList.h"
#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"

#include <wx/menu.h>

namespace
{
// What the job is doing right now.
enum JobFlag
{
    CONVERTING = 1 << 0, // a conversion runs
    PREVIEWING = 1 << 1, // a preview plays
    ROW_SELECTED = 1 << 2,
    ROW_FAILED = 1 << 3, // the selected row failed, and why is known
    BATCH = 1 << 4       // "Convert all" runs
};

struct ControlRule
{
    int id;       // a button or a menu item of the main window
    int needs;    // every one of these flags must be set
    int forbids;  // none of these may be set
};

const ControlRule kControlRules[] = {
    {ID_ADD, 0, CONVERTING | PREVIEWING},
    {ID_DELETE, 0, CONVERTING | PREVIEWING},
    {ID_PLAY, ROW_SELECTED, CONVERTING | PREVIEWING},
    {ID_STOP_PLAYBACK, ROW_SELECTED, CONVERTING},
    {ID_SET_START, ROW_SELECTED, 0},
    {ID_SET_END, ROW_SELECTED, 0},
    {ID_RESET_POSITIONS, ROW_SELECTED, 0},
    {ID_CONVERT, ROW_SELECTED, 0},
    {ID_ADVANCED, ROW_SELECTED, 0},
    {ID_MENU_ADVANCED, ROW_SELECTED, 0},
    {ID_ERROR_DETAILS, ROW_SELECTED | ROW_FAILED, 0},
    // Convert all says itself why it cannot start; Clear all would take the
    // batch's rows away under it.
    {ID_CONVERT_ALL, 0, 0},
    {ID_CLEAR_ALL, 0, BATCH},
    {ID_SIMULTANEOUS, 0, BATCH},
};
}

void MediaFrame::UpdateControls()
{
    if (!m_fileList)
        return; // still being built
    int flags = 0;
    if (m_converting)
        flags |= CONVERTING;
    if (m_preview)
        flags |= PREVIEWING;
    if (m_batch)
        flags |= BATCH;
    if (m_rows.At(m_selectedRow))
        flags |= ROW_SELECTED;
    if (SelectedFailure())
        flags |= ROW_FAILED;

    for (const ControlRule& rule : kControlRules)
    {
        const bool enabled = (flags & rule.needs) == rule.needs && (flags & rule.forbids) == 0;
        if (wxWindow* control = FindWindow(rule.id))
            control->Enable(enabled);
        else if (GetMenuBar() && GetMenuBar()->FindItem(rule.id))
            GetMenuBar()->Enable(rule.id, enabled);
    }
    // The trim boxes go with the trim buttons.
    m_startText->Enable((flags & ROW_SELECTED) != 0);
    m_endText->Enable((flags & ROW_SELECTED) != 0);
    // Every probe that ends comes here: the picture is redrawn only when
    // the light really changes.
    if (m_busyShown != m_converting)
    {
        m_busyShown = m_converting;
        m_statusPicture->SetBitmap(m_converting ? m_busyBitmap : m_idleBitmap);
    }
}
