// Where the program's own files live.
//
// Tools, pictures and documents are found in the installation folder (the
// folder that holds the executable), whatever folder the program was started
// from. Tests point it at a folder of their own. The two temporary pictures
// go into a private folder made for the run and removed at exit.
#pragma once

#include <wx/string.h>

namespace AppPaths
{
// The installation folder: $TARNWICK_HOME when set, else the executable's folder.
wxString InstallDir();
void SetInstallDir(const wxString& dir);

// An installed file, given relative to the installation folder ("conv/ffmpeg").
wxString Installed(const wxString& relative);

// The run's private folder for temporary files; made on first use.
wxString TempDir();
wxString TempFile(const wxString& name);
// Removes the private folder and everything in it.
void RemoveTempDir();
}
