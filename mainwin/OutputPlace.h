// Where a row's converted file goes: the chosen output folder, under the
// sub-folder the row's file had inside a folder that was added whole; or,
// with "Save next to each source", the source's own folder. Pure helpers.
#pragma once

#include <wx/string.h>


// The folder a conversion of `source` writes into.
wxString OutputFolderFor(const wxString& outputDir, const wxString& subFolder, const wxString& source,
                         bool nextToSource);

// Makes the sub-folder `subFolder` (relative, "/" separated) under the
// existing folder `base`, one level at a time. A level that exists must be
// a real folder: a link planted there is never followed. Returns false and
// `why` when it cannot be made.
bool MakeSubFolders(const wxString& base, const wxString& subFolder, wxString* why);
