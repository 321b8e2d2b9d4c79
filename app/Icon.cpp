#include "app/Icon.h"

#include "app/AppPaths.h"

#include <wx/bitmap.h>
#include <wx/image.h>

#include <cstring>
#include <wx/filefn.h>
#include <wx/log.h>

wxBitmap LoadPicture(const wxString& relative)
{
    const wxString path = AppPaths::Installed(relative);
    if (!wxFileExists(path))
        return wxBitmap();
    wxLogNull quiet; // a damaged picture leaves the control without one
    return wxBitmap(path, wxBITMAP_TYPE_PNG);
}

wxBitmap LoadPicture(const wxString& relative, const wxSize& fallback)
{
    wxBitmap picture = LoadPicture(relative);
    if (picture.IsOk())
        return picture;
    wxImage empty(fallback.x, fallback.y);
    empty.InitAlpha();
    memset(empty.GetAlpha(), 0, static_cast<size_t>(fallback.x) * fallback.y);
    return wxBitmap(empty);
}

wxIcon ProgramIcon()
{
    // Every tool run makes a window that carries the icon: read it once per
    // installation folder.
    static wxString loadedFrom;
    static wxIcon icon;
    if (loadedFrom != AppPaths::InstallDir())
    {
        loadedFrom = AppPaths::InstallDir();
        icon = wxIcon();
        const wxBitmap picture = LoadPicture("images/icon.png");
        if (picture.IsOk())
            icon.CopyFromBitmap(picture);
    }
    return icon;
}
