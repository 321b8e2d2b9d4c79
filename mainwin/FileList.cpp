#include "mainwin/FileList.h"

#include "app/Icon.h"

#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"
#include "settings/QualityRewrite.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>

#include <cstring>

// The one list behind both the drop rule and the open dialog's wildcard.
// Matching does not depend on the order; the order is the wildcard's, which
// lists "wma" before "wmv". The kinds after the first 27 are the ones that
// phones, cameras and the web bring today.
const char* const kAcceptedExtensions[] = {
    "3g2",  "3gp", "aac",  "ac3", "amv", "asf", "avi", "divx", "flac", "flv", "m4a",  "m4v",
    "mkv",  "mka", "mp3",  "mp4", "mov", "mpg", "oga", "ogg",  "ogv",  "rm",  "rmvb", "vob",
    "wav",  "wma", "wmv",  "webm", "mpeg", "mts", "m2ts", "ts", "opus", "m4b", "aif", "aiff",
};
const size_t kAcceptedExtensionCount = sizeof(kAcceptedExtensions) / sizeof(kAcceptedExtensions[0]);

wxString OpenWildcard()
{
    wxString wildcard;
    for (size_t i = 0; i < kAcceptedExtensionCount; ++i)
        wildcard << (i ? ";*." : "*.") << kAcceptedExtensions[i];
    return wildcard;
}

// ------------------------------------------------------------ ListCtrl

// Reads the cells straight from the row model: a virtual list keeps
// thousands of rows cheap, as nothing is copied into the control.
class ListCtrl::Model : public wxDataViewVirtualListModel
{
public:
    Model(const ListCtrl& list, const RowModel& rows) : m_list(list), m_rows(rows) {}

    unsigned int GetColumnCount() const override { return COL_COUNT; }
    wxString GetColumnType(unsigned int column) const override
    {
        return column == COL_PICTURE ? "wxBitmap" : "string";
    }

    void GetValueByRow(wxVariant& value, unsigned int index, unsigned int column) const override
    {
        const FileRow* row = m_rows.At(index);
        if (column == COL_PICTURE)
            value << m_list.Picture(row ? row->picture : PICTURE_NONE);
        else
            value = row ? CellText(*row, column) : wxString();
    }

    bool SetValueByRow(const wxVariant&, unsigned int, unsigned int) override { return false; }

    bool GetAttrByRow(unsigned int index, unsigned int column, wxDataViewItemAttr& attr) const override
    {
        const FileRow* row = m_rows.At(index);
        if (!row || column == COL_PICTURE || row->tint == RowTint::Default)
            return false;
        attr.SetColour(row->tint == RowTint::Red ? RedText() : GreyText());
        return true;
    }

private:
    const ListCtrl& m_list;
    const RowModel& m_rows;
};

namespace
{
// Counts the program's own changes, so that the selection events they cause
// are told apart from the user's.
class Changing
{
public:
    explicit Changing(int& depth) : m_depth(depth) { ++m_depth; }
    ~Changing() { --m_depth; }

private:
    int& m_depth;
};
}

ListCtrl::ListCtrl(wxWindow* parent, const wxSize& size, const RowModel& rows)
    : wxDataViewCtrl(parent, wxID_ANY, wxDefaultPosition, size,
                     wxDV_SINGLE | wxDV_HORIZ_RULES | wxDV_VERT_RULES | wxBORDER_SUNKEN),
      m_model(new Model(*this, rows))
{
    m_pictures[PICTURE_ERROR] = LoadPicture("images/error.png", wxSize(16, 16));
    m_pictures[PICTURE_OK] = LoadPicture("images/ok.png", wxSize(16, 16));
    // An empty cell still holds a picture of the same size, so every row
    // has the same height.
    wxImage clear(16, 16);
    clear.InitAlpha();
    memset(clear.GetAlpha(), 0, 16 * 16);
    m_noPicture = wxBitmap(clear);
    AssociateModel(m_model.get());
}

const wxBitmap& ListCtrl::Picture(int picture) const
{
    if (picture == PICTURE_ERROR || picture == PICTURE_OK)
        return m_pictures[picture];
    return m_noPicture;
}

void ListCtrl::InsertColumns()
{
    struct Column
    {
        const char* heading;
        int align;
        int width;
    };
    // Status is wide enough for "converting 99%"; the name column, which
    // clips long paths anyway, gives up the room.
    static const Column columns[] = {
        {"", wxALIGN_CENTER, 21},       {"File Name", wxALIGN_LEFT, 317}, {"Size", wxALIGN_LEFT, 85},
        {"File Type", wxALIGN_LEFT, 93}, {"Duration", wxALIGN_LEFT, 90},   {"Status", wxALIGN_LEFT, 110},
    };
    static_assert(sizeof(columns) / sizeof(columns[0]) == COL_COUNT, "one heading per column");
    for (unsigned i = 0; i < COL_COUNT; ++i)
    {
        const wxString heading = i == COL_STATUS ? wxString(columns[i].heading) : wxGetTranslation(columns[i].heading);
        wxDataViewRenderer* renderer;
        if (i == COL_PICTURE)
            renderer = new wxDataViewBitmapRenderer("wxBitmap", wxDATAVIEW_CELL_INERT, wxALIGN_CENTER);
        else
            renderer = new wxDataViewTextRenderer("string", wxDATAVIEW_CELL_INERT, columns[i].align);
        AppendColumn(new wxDataViewColumn(heading, renderer, i, columns[i].width,
                                          static_cast<wxAlignment>(columns[i].align), wxDATAVIEW_COL_RESIZABLE));
    }
}

wxString ListCtrl::ShownText(long index, int column) const
{
    if (index < 0 || static_cast<unsigned>(index) >= m_model->GetCount())
        return wxString();
    wxVariant value;
    m_model->GetValueByRow(value, static_cast<unsigned>(index), static_cast<unsigned>(column));
    return value.GetType() == "string" ? value.GetString() : wxString();
}

wxColour ListCtrl::ShownColour(long index) const
{
    wxDataViewItemAttr attr;
    if (index < 0 || static_cast<unsigned>(index) >= m_model->GetCount() ||
        !m_model->GetAttrByRow(static_cast<unsigned>(index), COL_NAME, attr))
        return wxNullColour;
    return attr.GetColour();
}

void ListCtrl::RowsAppended(size_t count)
{
    const Changing changing(m_changing);
    for (size_t i = 0; i < count; ++i)
        m_model->RowAppended();
}

void ListCtrl::RowRemoved(long index)
{
    const Changing changing(m_changing);
    m_model->RowDeleted(static_cast<unsigned>(index));
}

void ListCtrl::RowsCleared()
{
    const Changing changing(m_changing);
    m_model->Reset(0);
}

void ListCtrl::RowChanged(long index)
{
    m_model->RowChanged(static_cast<unsigned>(index));
}

long ListCtrl::SelectedRow() const
{
    const wxDataViewItem item = GetSelection();
    return item.IsOk() ? static_cast<long>(m_model->GetRow(item)) : -1;
}

void ListCtrl::ShowSelected(long index)
{
    const Changing changing(m_changing);
    if (index < 0 || static_cast<unsigned>(index) >= m_model->GetCount())
    {
        UnselectAll();
        return;
    }
    const wxDataViewItem item = m_model->GetItem(static_cast<unsigned>(index));
    Select(item);
    EnsureVisible(item);
}

// ------------------------------------------------------------ DropFile

DropFile::DropFile(MediaFrame* owner)
    : m_owner(owner)
{
}

bool DropFile::OnDropFiles(wxCoord, wxCoord, const wxArrayString& filenames)
{
    // Every accepted file of the drop is added, in the drop's order, and
    // every accepted file under a dropped folder; a missing file or a
    // refused kind is skipped without a word.
    wxArrayString accepted;
    bool folders = false;
    for (const wxString& name : filenames)
    {
        m_file = name;
        if (!m_file.empty() && wxDirExists(m_file))
        {
            accepted.Add(m_file);
            folders = true;
        }
        else if (!m_file.empty() && wxFileExists(m_file) && HasAcceptedExtension(m_file))
            accepted.Add(m_file);
    }
    m_file.clear();
    if (accepted.empty())
        return false;
    if (folders)
        m_owner->AddPaths(accepted); // walked a little at a time
    else
        m_owner->AddFiles(accepted, ID_ADD);
    return true;
}

// ------------------------------------------------------------ pure rules

bool HasAcceptedExtension(const wxString& path)
{
    const wxString extension = ExtensionOf(path).Lower();
    for (size_t i = 0; i < kAcceptedExtensionCount; ++i)
    {
        if (extension == kAcceptedExtensions[i])
            return true;
    }
    return false;
}

wxString SizeText(const wxString& path)
{
    const wxULongLong size = path.empty() ? wxInvalidSize : wxFileName::GetSize(path);
    if (size == wxInvalidSize || size == 0)
        return _("unavailable");
    return wxFileName::GetHumanReadableSize(size, _("unavailable"), 1,
                                            wxSIZE_CONV_TRADITIONAL);
}

wxString FolderDisplay(const wxString& folder)
{
    if (folder.length() <= 55)
        return folder;
    return folder.Left(30) + "..." + folder.Right(25);
}
