// The file list: its columns and the look of each status word (one table);
// its drop target; and the small pure rules around adding files: accepted
// extensions, the size text, the folder display.
#pragma once

#include <wx/dnd.h>
#include <wx/listctrl.h>

class MediaFrame;

// The list's columns.
enum FileColumn
{
    COL_PICTURE = 0, // the picture: images/error.png (0) or images/ok.png (1)
    COL_NAME,        // the full path, or the error text that replaced it
    COL_SIZE,
    COL_TYPE,
    COL_DURATION,
    COL_STATUS
};

// What a row's status says, in the status column, the picture column and
// the row's colour.
enum class RowStatus
{
    Ready,
    Error,
    Converting,
    Finished,
    Failed,
    Cancelled
};

struct StatusLook
{
    RowStatus status;
    const char* word;
    int picture;    // index in the list's pictures; -1: the picture stays
    bool recolour;  // false: the row keeps its colour
    bool red;       // red (220, 0, 0), else dark grey (50, 50, 50)
};

inline wxColour GreyText() { return wxColour(50, 50, 50); }
inline wxColour RedText() { return wxColour(220, 0, 0); }

class ListCtrl : public wxListCtrl
{
public:
    ListCtrl(wxWindow* parent, const wxSize& size, long style);

    void InsertColumns();
    // Writes a status: its word, and the picture and colour that go with it.
    void ShowStatus(long row, RowStatus status);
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
