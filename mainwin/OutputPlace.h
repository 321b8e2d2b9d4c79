// Where a row's converted file goes: the chosen output folder, under the
// sub-folder the row's file had inside a folder that was added whole; or,
// with "Save next to each source", the source's own folder. Pure helpers
// and the small per-row store of sub-folders.
#pragma once

#include <wx/string.h>

#include <map>

// The sub-folder of each row that came with a folder, by the row's stable
// id; rows added by themselves have none.
class RowSubFolders
{
public:
    void Set(long rowId, const wxString& subFolder);
    // "" when the row has none.
    wxString Of(long rowId) const;
    void Forget(long rowId);
    void Clear() { m_subFolders.clear(); }

private:
    std::map<long, wxString> m_subFolders;
};

// The folder a conversion of `source` writes into.
wxString OutputFolderFor(const wxString& outputDir, const wxString& subFolder, const wxString& source,
                         bool nextToSource);

// Makes the sub-folder `subFolder` (relative, "/" separated) under the
// existing folder `base`, one level at a time. A level that exists must be
// a real folder: a link planted there is never followed. Returns false and
// `why` when it cannot be made.
bool MakeSubFolders(const wxString& base, const wxString& subFolder, wxString* why);
