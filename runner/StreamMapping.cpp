#include "runner/StreamMapping.h"

#include <algorithm>

//  extension  several audio  text subtitles  picture subtitles  cover  chapters
const ContainerKeeps kContainerKeeps[] = {
    {"mkv", true, "copy", true, false, true},
    {"mka", false, nullptr, false, false, true},
    {"webm", true, "webvtt", false, false, true},
    {"mp4", true, "mov_text", false, true, true},
    {"m4a", false, nullptr, false, true, true},
    {"mov", true, "mov_text", false, false, true},
    {"3gp", true, "mov_text", false, false, true},
    {"avi", true, nullptr, false, false, false},
    {"ogg", true, nullptr, false, false, false},
    {"ogv", true, nullptr, false, false, false},
    {"oga", false, nullptr, false, false, false},
    {"opus", false, nullptr, false, false, true},
    {"flv", false, nullptr, false, false, false},
    {"wmv", false, nullptr, false, false, false},
    // FFmpeg writes a picture into WMA only as a one-frame video, which
    // players take for a film: no cover there.
    {"wma", false, nullptr, false, false, false},
    {"mp3", false, nullptr, false, true, true},
    {"flac", false, nullptr, false, true, false},
    {"aac", false, nullptr, false, false, false},
    {"ac3", false, nullptr, false, false, false},
    {"wav", false, nullptr, false, false, false},
};
const size_t kContainerKeepsCount = sizeof(kContainerKeeps) / sizeof(kContainerKeeps[0]);

namespace
{
// Subtitles made of text, which any text subtitle codec can carry.
const char* const kTextSubtitles[] = {"subrip", "srt", "ass", "ssa", "webvtt", "mov_text", "text",
                                      "microdvd", "subviewer", "subviewer1", "sami", "realtext",
                                      "jacosub", "mpl2", "pjs", "vplayer", "stl"};
// Subtitles made of pictures: they can only be copied.
const char* const kPictureSubtitles[] = {"hdmv_pgs_subtitle", "dvb_subtitle", "dvd_subtitle", "xsub"};
// Text subtitles Matroska holds as they are; others become SubRip there.
const char* const kMatroskaText[] = {"subrip", "ass", "ssa", "webvtt"};
// Cover pictures every cover-holding container takes as they are.
const char* const kCoverCodecs[] = {"png", "mjpeg"};

template <size_t N>
bool OneOf(const wxString& codec, const char* const (&names)[N])
{
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return codec == n; });
}

void Add(ArgVector& args, const wxString& option, const wxString& value)
{
    args.push_back({option, false});
    args.push_back({value, false});
}

// "?": a stream that is gone since the probe (the file was replaced) is
// left out instead of failing the conversion.
wxString StreamArg(const ProbeStream& s)
{
    return wxString::Format("0:%d?", s.index);
}

// The video to convert: the first moving picture; a file whose only picture
// is a cover gives that, as it always did (the device formats need a video).
const ProbeStream* MainVideo(const std::vector<ProbeStream>& streams)
{
    const ProbeStream* still = nullptr;
    for (const ProbeStream& s : streams)
    {
        if (s.type != "video")
            continue;
        if (!s.attachedPic)
            return &s;
        if (!still)
            still = &s;
    }
    return still;
}

const ProbeStream* Cover(const std::vector<ProbeStream>& streams)
{
    for (const ProbeStream& s : streams)
    {
        if (s.type == "video" && s.attachedPic)
            return &s;
    }
    return nullptr;
}

// The track a player starts with: the one marked default, else the first.
const ProbeStream* DefaultAudio(const std::vector<ProbeStream>& streams)
{
    const ProbeStream* first = nullptr;
    for (const ProbeStream& s : streams)
    {
        if (s.type != "audio")
            continue;
        if (s.isDefault)
            return &s;
        if (!first)
            first = &s;
    }
    return first;
}

// The codec a subtitle stream gets in the container, or empty when the
// container cannot hold it.
wxString SubtitleCodec(const ProbeStream& s, const ContainerKeeps& keeps)
{
    if (OneOf(s.codec, kTextSubtitles) && keeps.textSubtitles)
    {
        const wxString codec = keeps.textSubtitles;
        if (codec == "copy" && !OneOf(s.codec, kMatroskaText))
            return "srt";
        return codec;
    }
    if (OneOf(s.codec, kPictureSubtitles) && keeps.pictureSubtitles)
        return "copy";
    return wxString();
}
}

const ContainerKeeps* FindContainerKeeps(const wxString& extension)
{
    const wxString lower = extension.Lower();
    for (const ContainerKeeps& keeps : kContainerKeeps)
    {
        if (lower == keeps.extension)
            return &keeps;
    }
    return nullptr;
}

StreamMapping MapStreams(const std::vector<ProbeStream>& streams, const MappingTarget& target)
{
    StreamMapping mapping;
    const ContainerKeeps* keeps = FindContainerKeeps(target.extension);
    if (streams.empty() || !keeps)
        return mapping;
    ArgVector& args = mapping.args;

    bool stillVideo = false;
    if (!target.noVideo && !target.filteredVideo)
    {
        if (const ProbeStream* video = MainVideo(streams))
        {
            Add(args, "-map", StreamArg(*video));
            stillVideo = video->attachedPic;
        }
    }

    if (!target.noAudio)
    {
        const bool all = keeps->severalAudio && !target.device && !target.noVideo;
        if (all)
        {
            for (const ProbeStream& s : streams)
            {
                if (s.type == "audio")
                    Add(args, "-map", StreamArg(s));
            }
        }
        else if (const ProbeStream* audio = DefaultAudio(streams))
            Add(args, "-map", StreamArg(*audio));
    }

    // Subtitles belong to films, not to songs or to the devices' one-track files.
    ArgVector codecs;
    if (!target.noVideo && !target.device)
    {
        int n = 0;
        for (const ProbeStream& s : streams)
        {
            if (s.type != "subtitle")
                continue;
            const wxString codec = SubtitleCodec(s, *keeps);
            if (codec.empty())
                continue;
            Add(args, "-map", StreamArg(s));
            Add(codecs, wxString::Format("-c:s:%d", n++), codec);
        }
    }
    args.insert(args.end(), codecs.begin(), codecs.end());

    // A cover that becomes the film's picture is an ordinary video stream
    // there: marked as a cover, the MP4 family refuses the encoded picture,
    // and the PSP refuses the picture's own clock (90000 frames a second).
    if (stillVideo)
    {
        Add(args, "-disposition:v:0", "0");
        Add(args, "-r:v:0", "25");
    }

    const ProbeStream* cover = Cover(streams);
    if (target.noVideo && keeps->cover && cover)
    {
        Add(args, "-map", StreamArg(*cover));
        Add(args, "-c:v", OneOf(cover->codec, kCoverCodecs) ? "copy" : "png");
        Add(args, "-disposition:v:0", "attached_pic");
        mapping.keepsCover = true;
    }

    // Every tag of the file, the shooting date and place included (FFmpeg
    // leaves the date out unless told); each stream keeps its own language
    // and title by itself.
    Add(args, "-map_metadata", "0");
    Add(args, "-map_chapters", keeps->chapters ? "0" : "-1");
    return mapping;
}
