// Which of a source's streams a conversion keeps, and how: every audio track
// where the target holds several, subtitles in a form the target can carry,
// chapters, tags, the cover picture of a song. One pure function of the
// probed streams and the target; its arguments go into the FFmpeg command
// between the format's own options and the trim.
#pragma once

#include "runner/ArgVector.h"
#include "runner/ProbeResult.h"

#include <vector>

struct MappingTarget
{
    wxString extension;        // the output's extension, which names its container
    bool device = false;       // a device format: one video, the default audio track
    bool noVideo = false;      // the format drops the video ("-vn"): audio only
    bool noAudio = false;      // the format drops the audio ("-an")
    bool filteredVideo = false; // the video comes out of a filter graph ("-filter_complex")
};

// What a container can hold, beyond one video and one audio stream.
struct ContainerKeeps
{
    const char* extension;
    bool severalAudio;          // more than one audio track
    const char* textSubtitles;  // FFmpeg's codec for text subtitles, "copy", or nullptr: none
    bool pictureSubtitles;      // picture subtitles (PGS, DVB, VobSub), copied
    bool cover;                 // a cover picture, for audio-only files
    bool chapters;
};
extern const ContainerKeeps kContainerKeeps[];
extern const size_t kContainerKeepsCount;
// The row of an extension (any case), or nullptr for a container not in the table.
const ContainerKeeps* FindContainerKeeps(const wxString& extension);

struct StreamMapping
{
    ArgVector args;
    // The song's cover is mapped: the format's "-vn" must go, or it would drop
    // the cover too; the maps already leave the moving video out.
    bool keepsCover = false;
};

// No streams known (an unprobed file) or a container outside the table: no
// mapping, FFmpeg chooses as it always did.
StreamMapping MapStreams(const std::vector<ProbeStream>& streams, const MappingTarget& target);
