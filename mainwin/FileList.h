// The file list on screen: its columns and pictures; its drop target; and
// the small pure rules around adding files: accepted extensions, the size
// text, the folder display.
#pragma once

#include "mainwin/RowModel.h"

#include <wx/dataview.h>
#include <wx/dnd.h>

class MediaFrame;

inline wxColour GreyText() { return wxColour(50, 50, 50); }
inline wxColour RedText() { return wxColour(220, 0, 0); }

// The list on screen: a native data view (on GTK a tree view, which the
// accessibility bus shows cell by cell) that reads every cell from the row
// model. The window tells it what changed; it owns no row data itself.
class ListCtrl : public wxDataViewCtrl
{
public:
    ListCtrl(wxWindow* parent, const wxSize& size, const RowModel& rows);

    void InsertColumns();

    // What changed in the row model.
    void RowsAppended(size_t count);
    void RowRemoved(long index);
    void RowsCleared();
    void RowChanged(long index);

    // The selected row's index, or -1.
    long SelectedRow() const;
    // Selects this row (-1: none) and shows it. No selection event follows.
    void ShowSelected(long index);
    // True while the program itself changes rows or the selection: the
    // toolkit's selection events are then not the user's.
    bool IsChanging() const { return m_changing > 0; }

    // A cell's text and a row's text colour as the control is given them.
    wxString ShownText(long index, int column) const;
    wxColour ShownColour(long index) const;

    // The picture a cell shows: PICTURE_ERROR, PICTURE_OK or none.
    const wxBitmap& Picture(int picture) const;

private:
    class Model;
    wxObjectDataPtr<Model> m_model;
    int m_changing = 0;
    wxBitmap m_pictures[2];
    wxBitmap m_noPicture;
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
