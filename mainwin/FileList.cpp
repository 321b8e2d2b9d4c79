#include "mainwin/FileList.h"

#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"
#include "settings/QualityRewrite.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>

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

ListCtrl::ListCtrl(wxWindow* parent, const wxSize& size, long style)
    : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, size, style)
{
}

namespace
{
const StatusLook kStatusLooks[] = {
    {RowStatus::Ready, "ready", -1, true, false},
    {RowStatus::Error, "error", 0, true, true},
    {RowStatus::Converting, "converting", -1, false, false},
    {RowStatus::Finished, "finished", 1, true, false},
    {RowStatus::Failed, "failed", 0, true, true},
    {RowStatus::Cancelled, "cancelled", 0, true, true},
};
}

void ListCtrl::ShowStatus(long row, RowStatus status)
{
    for (const StatusLook& look : kStatusLooks)
    {
        if (look.status != status)
            continue;
        if (look.recolour)
            SetItemTextColour(row, look.red ? RedText() : GreyText());
        if (look.picture >= 0)
            SetItem(row, COL_PICTURE, wxEmptyString, look.picture);
        SetItem(row, COL_STATUS, look.word, -1);
    }
}

void ListCtrl::InsertColumns()
{
    struct Column
    {
        const char* heading;
        int format;
        int width;
    };
    static const Column columns[] = {
        {"", wxLIST_FORMAT_CENTRE, 21},          {"File Name", wxLIST_FORMAT_LEFT, 342},
        {"Size", wxLIST_FORMAT_LEFT, 85},        {"File Type", wxLIST_FORMAT_LEFT, 93},
        {"Duration", wxLIST_FORMAT_LEFT, 90},    {"Status", wxLIST_FORMAT_LEFT, 85},
    };
    for (size_t i = 0; i < sizeof(columns) / sizeof(columns[0]); ++i)
    {
        const wxString heading = i == COL_STATUS ? wxString(columns[i].heading) : wxGetTranslation(columns[i].heading);
        InsertColumn(i, heading, columns[i].format, columns[i].width);
    }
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
