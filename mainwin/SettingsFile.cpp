/*
 * Puts the settings file in the XDG user configuration folder, creates the missing folders, and
 * opens it as a local wxFileConfig that the caller owns.
 */
#include "mainwin/SettingsFile.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

std::unique_ptr<wxFileConfig> OpenSettingsFile()
{
    wxStandardPaths& paths = wxStandardPaths::Get();
    paths.SetFileLayout(wxStandardPaths::FileLayout_XDG);
    const wxFileName file(paths.GetUserConfigDir() + "/tarnwick", "settings.ini");
    file.Mkdir(wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return std::make_unique<wxFileConfig>("tarnwick", wxEmptyString, file.GetFullPath(), wxEmptyString,
                                          wxCONFIG_USE_LOCAL_FILE);
}
