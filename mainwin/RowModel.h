// The rows of the file list as data: one record per source file, what the
// tools found out about it and how its conversion stands. The list on screen
// only shows these records; every command and every tool report reads and
// writes them here. Free of windows, so it is tested on its own.
//
// Each row has a stable id, given when it is added: a run finds its row again
// by that id in constant time, also after other rows were deleted.
#pragma once

#include "runner/ProbeResult.h"
#include "runner/RunView.h"

#include <wx/string.h>

#include <unordered_map>
#include <vector>

// The list's columns.
enum FileColumn
{
    COL_PICTURE = 0, // the picture: images/error.png (0) or images/ok.png (1)
    COL_NAME,        // the full path, or the error text shown in its place
    COL_SIZE,
    COL_TYPE,
    COL_DURATION,
    COL_STATUS,
    COL_COUNT
};

// How a row stands. Probing: added, the probe has not ended yet.
enum class RowStatus
{
    Probing,
    Ready,
    Error,
    Converting,
    Finished,
    Failed,
    Cancelled
};

// The colour of a row's text.
enum class RowTint
{
    Default,
    Grey, // (50, 50, 50)
    Red   // (220, 0, 0)
};

// Picture indexes: the list's two pictures.
enum RowPicture
{
    PICTURE_NONE = -1,
    PICTURE_ERROR = 0,
    PICTURE_OK = 1
};

struct FileRow
{
    long id = -1;
    wxString path;       // the file, exactly as the file system names it
    wxString sizeText;   // "unavailable", "1023 B", "1.5 KB", ...
    wxString type;       // the container format; empty until the probe says
    double seconds = -1; // the duration; below 0 while unknown
    RowStatus status = RowStatus::Probing;
    wxString errorText;  // why the file cannot be used; shown in place of the path
    bool typeDashes = false;     // an error left no type: "   ----   "
    bool durationDashes = false; // an error left no duration: "   ----"
    int percent = -1;            // a converting row's progress, 0..99; -1 while unknown
    float spanSec = 0;           // what its running conversion covers, in seconds (0: unknown)
    bool failed = false;         // `failure` holds why its last conversion failed
    RunFailure failure;
    wxString subFolder;          // its output's folder below the output folder; empty: the folder itself
    std::vector<ProbeStream> streams; // what the probe found in the file; empty while unknown
    int picture = PICTURE_NONE;
    RowTint tint = RowTint::Default;
};

// What a status looks like: its word, and the picture and colour set with it.
struct StatusLook
{
    RowStatus status;
    const char* word;
    int picture;   // PICTURE_NONE: the picture stays as it is
    bool recolour; // false: the row keeps its colour
    RowTint tint;
};
const StatusLook& LookOf(RowStatus status);

// The text of one cell, as the list shows it.
wxString CellText(const FileRow& row, int column);

class RowModel
{
public:
    // Appends a row for this file and returns its id. A path the file system
    // cannot name (empty) gets the error picture from the start.
    long Append(const wxString& path, const wxString& sizeText);
    // Removes the row at this index; false when there is none.
    bool RemoveAt(long index);
    void Clear();

    size_t Count() const { return m_rows.size(); }
    // Constant time: the row of this id, or nullptr once it is gone.
    FileRow* Find(long id);
    const FileRow* Find(long id) const;
    // Constant time: the index of this id, or -1.
    long IndexOf(long id) const;
    // The row at this index (0 <= index < Count()), or nullptr.
    FileRow* At(long index);
    const FileRow* At(long index) const;
    // The id of the row at this index, or -1.
    long IdAt(long index) const;

    // Every change of status goes through here: its picture and colour
    // follow (see LookOf). A new conversion forgets the old progress and
    // failure. Returns false when the row is gone.
    bool SetStatus(long id, RowStatus status);
    // A probe's findings. A type makes the row "ready"; an error marker
    // makes it "error" with the marker's text in place of the path.
    bool SetType(long id, const wxString& type);
    bool SetDuration(long id, double seconds);
    bool SetError(long id, const wxString& text, bool typeDashes, bool durationDashes);
    // A conversion reached `seconds` of its span: the row's percentage.
    // Returns true when the shown percentage changed.
    bool SetConversionTime(long id, float seconds);
    bool SetFailure(long id, const RunFailure& failure);

private:
    void Reindex(size_t from);

    std::vector<FileRow> m_rows;
    std::unordered_map<long, size_t> m_index; // id -> index in m_rows
    long m_nextId = 1;
};
