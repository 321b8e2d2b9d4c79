// The border measurement: FFmpeg's crop detection, run without blocking the
// window. While it runs, a small dialog with a Cancel button shows and keeps
// the window drawn; a run that takes longer than its limit is ended.
#pragma once

#include "runner/ArgVector.h"

#include <vector>

class wxWindow;

enum class BorderRunEnd
{
    Ended,     // FFmpeg ended by itself; its error output is in the lines
    Stopped,   // the user pressed Cancel
    TimedOut,  // still running at the limit
    NotStarted // FFmpeg could not be started
};

// Runs `argv` and collects the lines FFmpeg writes on its error output.
BorderRunEnd RunBorderDetection(wxWindow* parent, const ArgVector& argv, int limitMs,
                                std::vector<wxString>* errorLines);
