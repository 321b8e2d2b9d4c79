// Where a conversion writes. FFmpeg writes into a hidden temporary beside
// the final name, which keeps the container's extension (FFmpeg picks its
// muxer from the last one); the temporary gets the visible
// "<name>_Converted.<ext>" name only once the run has finished. So a visible
// converted file is always complete, whatever happens to the run.
#pragma once

#include <wx/string.h>

// "folder/.clip_Converted.part.mp4" for "folder/clip_Converted.mp4".
wxString TemporaryPath(const wxString& finalPath);

// True when a running process has the file open (a conversion still writing
// it, also one of another copy of the program).
bool IsOpenByAnyProcess(const wxString& path);

// The first output name that is free: neither it nor its temporary exists,
// nor has a run of this program claimed it,
// except a temporary that nobody writes any more (left by a run that was
// killed outright), which is removed so the name can be used.
wxString ReserveOutputPath(const wxString& folder, const wxString& source, const wxString& extension);

// ReserveOutputPath, and the name is held for this run until released:
// several conversions start at the same moment, before any FFmpeg has opened
// its temporary, and would otherwise all be given the same free name.
wxString ClaimOutputPath(const wxString& folder, const wxString& source, const wxString& extension);
// The run that claimed `path` has ended (its file is named or gone).
void ReleaseOutputPath(const wxString& path);

// Gives the finished temporary its final name, never over an existing file:
// when that name was taken meanwhile, the next free numbered name is used.
// Returns the name the file got, empty when it could not be renamed.
wxString CommitOutput(const wxString& tempPath, const wxString& finalPath, const wxString& source,
                      const wxString& extension);

// Removes a temporary (nothing happens when there is none).
void DiscardOutput(const wxString& tempPath);
