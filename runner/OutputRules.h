// What the program reads in the tools' output: a fixed set of markers, each
// with its effect. Pure text work, free of windows.
#pragma once

#include <wx/string.h>

struct ErrorMarker
{
    const char* marker;     // found anywhere in an error-output line
    const char* message;    // written in place of the file name
    bool dashType;          // "File Type" becomes "   ----   "
    bool dashDuration;      // "Duration" becomes "   ----"
    bool removesOutput;     // the run's output file is removed
};

extern const ErrorMarker kErrorMarkers[];
extern const size_t kErrorMarkerCount;
extern const char* const kTypeDashes;     // "   ----   "
extern const char* const kDurationDashes; // "   ----"

// The part of a tool's error-output line in which the error markers are
// looked for: nothing of the input and output descriptions FFmpeg prints
// (their headers and their indented lines, which echo file names, stream
// details and tags), and never the run's own file names (`paths`), which
// may contain any words.
wxString MarkerText(const wxString& line, const wxString* paths, size_t pathCount);

// MPlayer status line: the number after the first ":" in the text before
// the first "V"; a video-only status line ("V:  12.3 ...") gives the number
// after its "V:". Empty when the line holds no position.
wxString PreviewPositionText(const wxString& line);
// That text as whole seconds (0 when it holds no number).
int PreviewPositionSeconds(const wxString& positionText);

// FFmpeg progress: a line with "size= " gives the text between "time=" and
// " bitrate". False for other lines.
bool ParseProgressTime(const wxString& line, wxString* value);

// The progress dialog's percentage of `seconds` within `span` (0 when the
// span is not positive), and the bar value, which stays within 0..99.
int ProgressPercent(float seconds, float span);
int ProgressBarValue(int percent);

// The last line of an error output that says something to a user: not a
// progress line, not blank, not FFmpeg's closing "Conversion failed!". A line
// that names a failure wins over statistics printed after it.
wxString LastMeaningfulLine(const wxString& errorTail);

// FFmpeg could not write its output (a full disk, a size limit). FFmpeg may
// still exit with status 0 after these lines, leaving a broken file.
bool IsWriteFailure(const wxString& line);
