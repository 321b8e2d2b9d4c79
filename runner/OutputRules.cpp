/*
 * Holds the table of error markers FFmpeg prints, with what each does to a row, and the stateless
 * text helpers that read tool output lines. Given one line or one block, they find the part of a
 * line where markers are searched, the playback position in an MPlayer status line, the time in an
 * FFmpeg progress line, the dialog percentage and bar value, the line to show a user when a run
 * fails, and whether a line reports a failed write.
 */
#include "runner/OutputRules.h"

#include "runner/TimeText.h"

#include <wx/tokenzr.h>

#include <climits>

const ErrorMarker kErrorMarkers[] = {
    {": No such file or directory", "Cannot convert (file doesn't exist).", false, true, false},
    {": Invalid data", "Cannot convert (file contains corrupted or invalid data).", true, true, false},
    {"PSP mode need one video and one audio stream",
     "Can't convert file to PSP because both, Audio & Video, streams are required.", true, true, true},
    {" Invalid Data ", "Cannot convert (invalid data was encountered).", false, false, true},
};
// Derived from the array's size, so an entry added to the table is counted without further change.
const size_t kErrorMarkerCount = sizeof(kErrorMarkers) / sizeof(kErrorMarkers[0]);
const char* const kTypeDashes = "   ----   ";
const char* const kDurationDashes = "   ----";

wxString MarkerText(const wxString& line, const wxString* paths, size_t pathCount)
{
    // Empty and indented lines give empty text, so FFmpeg's stream and tag details can never match
    // a marker.
    if (line.empty() || line[0] == ' ' || line[0] == '\t')
        return wxString();
    static const char* const headers[] = {"Input #", "Output #", "Stream mapping:", "Metadata:", "Duration:"};
    for (const char* header : headers)
    {
        if (line.StartsWith(header))
            return wxString();
    }
    wxString text = line;
    // The run's own paths are cut out first, so a file named, say, "Invalid data.mp4" cannot set
    // off a marker.
    for (size_t i = 0; i < pathCount; ++i)
    {
        if (!paths[i].empty())
            text.Replace(paths[i], "");
    }
    return text;
}

wxString PreviewPositionText(const wxString& line)
{
    const wxString text = wxString(line).Trim(false);
    // A file without sound shows only the video clock.
    if (text.StartsWith("V:"))
        return wxString(text.Mid(2)).Trim(false).BeforeFirst(' ');
    // For "A:  12.3 V:  12.4 ..." this yields "  12.3 "; the leading blanks are left for
    // PreviewPositionSeconds to skip.
    const wxString beforeV = text.BeforeFirst('V');
    if (beforeV.Find(':') == wxNOT_FOUND)
        return wxString();
    return beforeV.AfterFirst(':');
}

int PreviewPositionSeconds(const wxString& positionText)
{
    size_t i = 0;
    while (i < positionText.length() && (positionText[i] == ' ' || positionText[i] == '\t'))
        ++i;
    long long value = 0;
    // Stops at the first non-digit, so "12.3" gives 12, and also once one more digit could
    // overflow an int, leaving the value of the leading digits.
    while (i < positionText.length() && positionText[i] >= '0' && positionText[i] <= '9' &&
           value < INT_MAX / 10)
    {
        value = value * 10 + (positionText[i] - '0');
        ++i;
    }
    return static_cast<int>(value);
}

bool ParseProgressTime(const wxString& line, wxString* value)
{
    // A line with "size= " but no "time=" still counts as a progress line and yields empty text.
    if (line.Find("size= ") == wxNOT_FOUND)
        return false;
    const int at = line.Find("time=");
    if (at == wxNOT_FOUND)
    {
        value->clear();
        return true;
    }
    // Skips the five characters of "time=": "size= 1024kB time=00:01:02.50 bitrate=..." gives
    // "00:01:02.50".
    wxString rest = line.Mid(at + 5);
    const int end = rest.Find(" bitrate");
    *value = end == wxNOT_FOUND ? rest : rest.Left(end);
    return true;
}

int ProgressPercent(float seconds, float span)
{
    if (span <= 0)
        return 0;
    // 30 seconds of a 120-second span gives 25; the cap keeps the cast within int when seconds far
    // exceed a tiny span.
    const double percent = seconds / span * 100.0;
    if (percent > INT_MAX / 2)
        return INT_MAX / 2;
    return static_cast<int>(percent);
}

int ProgressBarValue(int percent)
{
    // Shifts 1..100 down to 0..99 and clamps anything else: 25 gives 24, 0 gives 0, 150 gives 99.
    const int value = percent - 1;
    return value < 0 ? 0 : (value > 99 ? 99 : value);
}

namespace
{
// Words with which FFmpeg says what went wrong. Encoder statistics and
// stream descriptions, which it prints after an error, carry none of them.
bool NamesAFailure(const wxString& line)
{
    // Most fragments drop their first letter so that "Error" and "error", "Invalid" and "invalid"
    // both match.
    static const char* const words[] = {"rror",    "failed", "nvalid",    "denied",     "No such",
                                        "not ",    "nknown", "nable to",  "annot ",     "ould not",
                                        "too large", "No space", "nsupported"};
    for (const char* word : words)
    {
        if (line.Find(word) != wxNOT_FOUND)
            return true;
    }
    return false;
}
}

wxString LastMeaningfulLine(const wxString& errorTail)
{
    wxStringTokenizer lines(errorTail, "\r\n", wxTOKEN_STRTOK);
    wxString last;
    wxString lastFailure;
    while (lines.HasMoreTokens())
    {
        wxString line = lines.GetNextToken();
        line.Trim().Trim(false);
        // Progress lines are recognised by "size=" anywhere in them.
        if (line.empty() || line == "Conversion failed!" || line.StartsWith("Exiting normally") ||
            line.Find("size=") != wxNOT_FOUND)
            continue;
        last = line;
        if (NamesAFailure(line))
            lastFailure = line;
    }
    // With "Error opening output" followed by encoder statistics, the error line is returned; the
    // last kept line is used only when none names a failure.
    return lastFailure.empty() ? last : lastFailure;
}

bool IsWriteFailure(const wxString& line)
{
    const wxString text = wxString(line).Trim(false);
    return text.StartsWith("Error writing trailer of ") || text.StartsWith("Error closing file ") ||
           text.StartsWith("av_interleaved_write_frame(): ") || text.Find("No space left on device") != wxNOT_FOUND;
}
