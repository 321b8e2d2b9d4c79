// The file list, its drop target, and the small pure rules around adding
// files: accepted extensions, the size text, the folder display.
#pragma once

#include <wx/dnd.h>
#include <wx/listctrl.h>

class MediaFrame;

inline wxColour GreyText() { return wxColour(50, 50, 50); }
inline wxColour RedText() { return wxColour(220, 0, 0); }

class ListCtrl : public wxListCtrl
{
public:
    ListCtrl(wxWindow* parent, const wxSize& size, long style);

    // The text of a cell; empty when there is no such row.
    wxString OnGetItemText(long row, long column) const override;
    wxString GetItemText(long row, int column = 0) const { return OnGetItemText(row, column); }

    void InsertColumns();
};

class DropFile : public wxFileDropTarget
{
public:
    explicit DropFile(MediaFrame* owner);
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& filenames) override;

    wxString m_file;
    MediaFrame* m_owner;
};

// The extensions a dropped or opened file may have.
extern const char* const kAcceptedExtensions[];
extern const size_t kAcceptedExtensionCount;
// The open dialog's wildcard, made from that list: "*.3g2;*.3gp;...".
wxString OpenWildcard();

// True when the text after the path's last "." (lower case) is accepted.
bool HasAcceptedExtension(const wxString& path);

// "unavailable", "1023 B", "1.5 KB", ...
wxString SizeText(const wxString& path);

// The save-to box: the whole path up to 55 characters, else its first 30,
// "..." and its last 25.
wxString FolderDisplay(const wxString& folder);
