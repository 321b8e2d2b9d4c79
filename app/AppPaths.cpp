/*
 * Finds the installation folder once and keeps it, and makes the run's private temporary folder on
 * first use; Installed and TempFile join a name onto these with a slash. RemoveTempDir deletes the
 * folder and forgets it, so a later TempDir call makes a new one.
 */
#include "app/AppPaths.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <cstdlib>
#include <stdlib.h>

namespace
{
// Empty means not yet looked up, so SetInstallDir with an empty string brings back the environment
// or executable lookup.
wxString g_installDir;
wxString g_tempDir;
}

namespace AppPaths
{
wxString InstallDir()
{
    if (g_installDir.empty())
    {
        wxString fromEnv;
        if (wxGetEnv("TARNWICK_HOME", &fromEnv) && !fromEnv.empty())
            g_installDir = fromEnv;
        else
            g_installDir = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    }
    return g_installDir;
}

void SetInstallDir(const wxString& dir)
{
    g_installDir = dir;
}

wxString Installed(const wxString& relative)
{
    return InstallDir() + "/" + relative;
}

wxString TempDir()
{
    if (g_tempDir.empty())
    {
        wxString base = wxFileName::GetTempDir() + "/tarnwick-XXXXXX";
        wxCharBuffer buf = base.fn_str();
        // mkdtemp fills in the Xs of buf in place; when it fails the cache stays empty and the
        // next call tries again.
        if (char* made = mkdtemp(buf.data()))
            g_tempDir = wxString(made, *wxConvFileName);
    }
    return g_tempDir;
}

wxString TempFile(const wxString& name)
{
    return TempDir() + "/" + name;
}

void RemoveTempDir()
{
    if (!g_tempDir.empty())
    {
        wxFileName::Rmdir(g_tempDir, wxPATH_RMDIR_RECURSIVE);
        g_tempDir.clear();
    }
}
}
