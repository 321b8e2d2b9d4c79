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

// How many running conversions write a file ending in `suffix` in `folder`.
inline size_t PrivateTemporaryCount(const wxString& folder, const wxString& suffix)
{
    wxDir dir(folder);
    wxString entry;
    size_t count = 0;
    for (bool more = dir.IsOpened() && dir.GetFirst(&entry, ".tarnwick-*", wxDIR_DIRS | wxDIR_HIDDEN); more;
         more = dir.GetNext(&entry))
    {
        wxDir inside(folder + "/" + entry);
        wxString file;
        for (bool any = inside.IsOpened() && inside.GetFirst(&file, "*" + suffix, wxDIR_FILES); any;
             any = inside.GetNext(&file))
            ++count;
    }
    return count;
}
