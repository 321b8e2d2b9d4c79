/*
 * Keeps the file list's rows in a vector, with a hash map from each row's id to its index, so
 * lookups by id take constant time. LookOf turns a status into its word, picture and colour
 * through one table, and CellText builds each cell's text from a row. Every setter finds its row
 * by id and returns false once the row is gone. SetType and SetError end by calling SetStatus, so
 * their picture and colour changes come from the same table. Removing a row rewrites the map
 * entries of the rows after it.
 */
#include "mainwin/RowModel.h"

#include "runner/OutputRules.h"
#include "runner/TimeText.h"

#include <wx/intl.h>

#include <algorithm>

namespace
{
// One entry per RowStatus. Probing and Converting leave the picture and colour as they are. For
// example, Failed sets the error picture and red text.
const StatusLook kStatusLooks[] = {
    {RowStatus::Probing, "", PICTURE_NONE, false, RowTint::Default},
    {RowStatus::Ready, "ready", PICTURE_NONE, true, RowTint::Grey},
    {RowStatus::Error, "error", PICTURE_ERROR, true, RowTint::Red},
    {RowStatus::Converting, "converting", PICTURE_NONE, false, RowTint::Default},
    {RowStatus::Finished, "finished", PICTURE_OK, true, RowTint::Grey},
    {RowStatus::Failed, "failed", PICTURE_ERROR, true, RowTint::Red},
    {RowStatus::Cancelled, "cancelled", PICTURE_ERROR, true, RowTint::Red},
};
}

const StatusLook& LookOf(RowStatus status)
{
    for (const StatusLook& look : kStatusLooks)
    {
        if (look.status == status)
            return look;
    }
    // A status with no entry gets the first entry's look: an empty word and no change.
    return kStatusLooks[0];
}

wxString CellText(const FileRow& row, int column)
{
    switch (column)
    {
    // Once an error text is set, it is shown in place of the path.
    case COL_NAME: return row.errorText.empty() ? row.path : row.errorText;
    case COL_SIZE: return row.sizeText;
    case COL_TYPE: return row.typeDashes ? wxString(kTypeDashes) : row.type;
    case COL_DURATION:
        if (row.durationDashes)
            return kDurationDashes;
        // An unknown duration (below 0) leaves the cell empty; 0 is still formatted.
        return row.seconds >= 0 ? FormatSeconds(row.seconds) : wxString();
    case COL_STATUS:
    {
        // For example, a converting row at 42 shows "converting 42%"; at -1 it shows only the
        // word.
        const wxString word = LookOf(row.status).word;
        // A running conversion says how far it is once FFmpeg has told.
        if (row.status == RowStatus::Converting && row.percent >= 0)
            return wxString::Format("%s %d%%", word, row.percent);
        return word;
    }
    default: return wxString();
    }
}

long RowModel::Append(const wxString& path, const wxString& sizeText)
{
    FileRow row;
    // Ids start at 1 and only grow, and Clear does not reset the counter, so an id is never given
    // twice.
    row.id = m_nextId++;
    row.path = path;
    row.sizeText = sizeText;
    if (path.empty())
        row.picture = PICTURE_ERROR;
    // Recorded before push_back, so the index is the new row's position.
    m_index[row.id] = m_rows.size();
    m_rows.push_back(row);
    return m_rows.back().id;
}

bool RowModel::RemoveAt(long index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_rows.size())
        return false;
    m_index.erase(m_rows[index].id);
    m_rows.erase(m_rows.begin() + index);
    // The erase shifts the later rows down by one. Removing index 2 of 5 moves rows 3 and 4 to 2
    // and 3, and their map entries are rewritten here.
    Reindex(index);
    return true;
}

void RowModel::Clear()
{
    m_rows.clear();
    m_index.clear();
}

void RowModel::Reindex(size_t from)
{
    for (size_t i = from; i < m_rows.size(); ++i)
        m_index[m_rows[i].id] = i;
}

long RowModel::IndexOf(long id) const
{
    const auto found = m_index.find(id);
    return found == m_index.end() ? -1 : static_cast<long>(found->second);
}

FileRow* RowModel::Find(long id)
{
    const long index = IndexOf(id);
    // The pointer points into the vector, so an Append or RemoveAt can invalidate it.
    return index < 0 ? nullptr : &m_rows[index];
}

const FileRow* RowModel::Find(long id) const
{
    const long index = IndexOf(id);
    return index < 0 ? nullptr : &m_rows[index];
}

FileRow* RowModel::At(long index)
{
    return index >= 0 && static_cast<size_t>(index) < m_rows.size() ? &m_rows[index] : nullptr;
}

const FileRow* RowModel::At(long index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_rows.size() ? &m_rows[index] : nullptr;
}

long RowModel::IdAt(long index) const
{
    const FileRow* row = At(index);
    return row ? row->id : -1;
}

bool RowModel::SetStatus(long id, RowStatus status)
{
    FileRow* row = Find(id);
    if (!row)
        return false;
    const StatusLook& look = LookOf(status);
    row->status = status;
    // For example, Ready keeps the current picture but turns the text grey.
    if (look.picture != PICTURE_NONE)
        row->picture = look.picture;
    if (look.recolour)
        row->tint = look.tint;
    if (status == RowStatus::Converting)
    {
        // A new try: the old progress and failure are history.
        row->percent = -1;
        row->failed = false;
        row->failure = RunFailure();
    }
    return true;
}

bool RowModel::SetType(long id, const wxString& type)
{
    FileRow* row = Find(id);
    if (!row)
        return false;
    row->type = type;
    // A known type clears dashes left by an earlier error.
    row->typeDashes = false;
    return SetStatus(id, RowStatus::Ready);
}

bool RowModel::SetDuration(long id, double seconds)
{
    FileRow* row = Find(id);
    if (!row)
        return false;
    row->seconds = seconds;
    row->durationDashes = false;
    return true;
}

bool RowModel::SetError(long id, const wxString& text, bool typeDashes, bool durationDashes)
{
    FileRow* row = Find(id);
    if (!row)
        return false;
    row->errorText = text;
    // Dashes stay once set: a later call with false does not clear them.
    row->typeDashes = row->typeDashes || typeDashes;
    row->durationDashes = row->durationDashes || durationDashes;
    return SetStatus(id, RowStatus::Error);
}

bool RowModel::SetConversionTime(long id, float seconds)
{
    FileRow* row = Find(id);
    // Only a converting row with a known span gets a percentage.
    if (!row || row->status != RowStatus::Converting || row->spanSec <= 0)
        return false;
    // 100 is for the finished file: a running conversion says 99 at most,
    // as its dialog's bar does.
    const int percent = std::max(0, std::min(99, ProgressPercent(seconds, row->spanSec)));
    // An unchanged percentage returns false, so the caller can skip redrawing the row.
    if (percent == row->percent)
        return false;
    row->percent = percent;
    return true;
}

bool RowModel::SetFailure(long id, const RunFailure& failure)
{
    FileRow* row = Find(id);
    if (!row)
        return false;
    // The status is not changed here; the caller sets Failed separately.
    row->failed = true;
    row->failure = failure;
    return true;
}
