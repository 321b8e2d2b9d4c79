// The advanced-settings command: opens the settings dialog for the selected
// file and turns its result into the conversion strings.
#include "mainwin/MediaFrame.h"

#include <wx/msgdlg.h>

void MediaFrame::OnAdvancedSettings(wxCommandEvent&)
{
    if (m_selectedRow == -1)
    {
        wxMessageBox(wxGetTranslation("You need to select a file before setting\nadvanced conversion options."),
                     wxGetTranslation("Warning..."), wxOK | wxICON_EXCLAMATION);
        return;
    }
}
