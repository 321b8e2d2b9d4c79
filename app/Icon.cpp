#include "app/Icon.h"

#include "app/AppPaths.h"

#include <wx/bitmap.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>

wxBitmap LoadPicture(const wxString& relative)
{
    const wxString path = AppPaths::Installed(wxGetTranslation(relative));
    if (!wxFileExists(path))
        return wxBitmap();
    wxLogNull quiet; // a damaged picture leaves the control without one
    return wxBitmap(path, wxBITMAP_TYPE_PNG);
}

wxIcon ProgramIcon()
{
    wxIcon icon;
    const wxBitmap picture = LoadPicture("images/icon.png");
    if (picture.IsOk())
        icon.CopyFromBitmap(picture);
    return icon;
}
