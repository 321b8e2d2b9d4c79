// Where a running conversion's file is: inside the run's private folder
// (".tarnwick-*") in the output folder, under its final name.
#pragma once

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/string.h>

// The path of `name` inside a private folder of `folder`; empty when no run
// has such a file there.
inline wxString PrivateTemporary(const wxString& folder, const wxString& name)
{
    wxDir dir(folder);
    wxString entry;
    for (bool more = dir.IsOpened() && dir.GetFirst(&entry, ".tarnwick-*", wxDIR_DIRS | wxDIR_HIDDEN); more;
         more = dir.GetNext(&entry))
    {
        const wxString path = folder + "/" + entry + "/" + name;
        if (wxFileExists(path))
            return path;
    }
    return wxString();
}
