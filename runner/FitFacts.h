// What a conversion to a target size must know of its source before it
// starts: the length, and the bitrate of a sound track that is copied as it
// is. Read with FFprobe, synchronously and within a time limit: it reads the
// container's header (and, only when the header has no bitrate, the sizes of
// the sound's packets in the file's first two minutes).
#pragma once

#include <wx/string.h>

struct SourceFacts
{
    bool ok = false;
    double duration = 0;      // seconds
    double audioBitrate = 0;  // bits per second of the first sound track; 0 without one
};

// `scratchDir` takes FFprobe's report (a private folder of the run).
SourceFacts MeasureSource(const wxString& path, const wxString& scratchDir);

// A private folder (mode 0700) named after `prefix` + 6 random characters;
// empty when it could not be made.
wxString MakePrivateFolder(const wxString& prefix);
