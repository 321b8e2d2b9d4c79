/*
 * Registers PNG loading once, applies compact styles, and sends update-UI and idle events only to
 * windows flagged for them.
 */
#include "app/ToolkitSetup.h"

#include "app/GtkLook.h"

#include <wx/event.h>
#include <wx/image.h>

void SetUpToolkit()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    ApplyCompactLook();
    wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
}
