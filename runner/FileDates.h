// The converted file takes its source's modification time, so that photo and
// video libraries sort it by when it was made, not by when it was converted.
#pragma once

#include <wx/string.h>

// Gives `target` the modification (and access) time of `source`. False when
// either cannot be reached; the file itself is never touched otherwise.
bool CopyFileTimes(const wxString& source, const wxString& target);
