/*
 * These tests check MapStreams, which turns a probed stream list and a target description into
 * -map and codec options plus a keepsCover flag. They also check where those options land in
 * ConversionCommand. S and T build the inputs with short defaults. Render flattens the options
 * with RenderCommand so that each case compares one whole string.
 */
#include "app/AppPaths.h"
#include "runner/CommandLines.h"
#include "runner/StreamMapping.h"

#include <gtest/gtest.h>

namespace
{
// Streams are neither default nor a cover unless the flags say so.
ProbeStream S(int index, const char* type, const char* codec, bool isDefault = false, bool attachedPic = false)
{
    ProbeStream s;
    s.index = index;
    s.type = type;
    s.codec = codec;
    s.isDefault = isDefault;
    s.attachedPic = attachedPic;
    return s;
}

// A film: video, English (default) and French audio, SubRip and PGS
// subtitles, and a data stream nobody plays.
const std::vector<ProbeStream> kFilm = {S(0, "video", "h264", true), S(1, "audio", "aac", true),
                                        S(2, "audio", "ac3"), S(3, "subtitle", "subrip"),
                                        S(4, "subtitle", "hdmv_pgs_subtitle"), S(5, "data", "bin_data")};
// The same, with the French track first and the English one marked default.
const std::vector<ProbeStream> kFrenchFirst = {S(0, "video", "h264"), S(1, "audio", "ac3"),
                                               S(2, "audio", "aac", true), S(3, "subtitle", "mov_text")};
// A song with its cover, a JPEG and a BMP cover.
const std::vector<ProbeStream> kSong = {S(0, "audio", "flac"), S(1, "video", "png", false, true)};
// The cover comes first here, and the expected maps put the audio (0:1) ahead of the cover (0:0).
const std::vector<ProbeStream> kJpegSong = {S(0, "video", "mjpeg", false, true), S(1, "audio", "mp3")};
// A BMP cover is the case that expects the cover to be re-encoded as PNG instead of copied.
const std::vector<ProbeStream> kBmpSong = {S(0, "audio", "mp3"), S(1, "video", "bmp", false, true)};

// The flags go in the order device, noVideo, noAudio, filtered, so T("mp3", false, true) is an
// audio-only target.
MappingTarget T(const char* extension, bool device = false, bool noVideo = false, bool noAudio = false,
                bool filtered = false)
{
    MappingTarget t;
    t.extension = extension;
    t.device = device;
    t.noVideo = noVideo;
    t.noAudio = noAudio;
    t.filteredVideo = filtered;
    return t;
}

// Empty options render as "", which is what the last two cases expect.
wxString Render(const StreamMapping& m)
{
    return RenderCommand(m.args);
}
}

TEST(StreamMapping, WhatEachTargetKeeps)
{
    struct Case
    {
        const char* what;
        const std::vector<ProbeStream>& streams;
        MappingTarget target;
        const char* args;
        bool keepsCover;
    };
    // The trailing ? on every map makes each map optional to FFmpeg. The data stream 0:5 never
    // appears. The subtitle codec options are numbered per output subtitle, so mkv names two and
    // mp4, having dropped the picture subtitle 0:4, names one. Containers without chapters get
    // -map_chapters -1. A device keeps the marked audio track: 0:1 in kFilm and 0:2 in
    // kFrenchFirst. A filtered target leaves out the video map. Song covers take attached_pic, and
    // keepsCover is true only for those.
    const Case cases[] = {
        {"matroska keeps every track, text as it is, pictures copied", kFilm, T("mkv"),
         "-map 0:0? -map 0:1? -map 0:2? -map 0:3? -map 0:4? -c:s:0 copy -c:s:1 copy -map_metadata 0 -map_chapters 0",
         false},
        {"the extension's case does not matter", kFilm, T("MKV"),
         "-map 0:0? -map 0:1? -map 0:2? -map 0:3? -map 0:4? -c:s:0 copy -c:s:1 copy -map_metadata 0 -map_chapters 0",
         false},
        {"mp4: every track, text as MP4 text, no picture subtitles", kFilm, T("mp4"),
         "-map 0:0? -map 0:1? -map 0:2? -map 0:3? -c:s:0 mov_text -map_metadata 0 -map_chapters 0", false},
        {"mov", kFilm, T("mov"), "-map 0:0? -map 0:1? -map 0:2? -map 0:3? -c:s:0 mov_text -map_metadata 0 -map_chapters 0",
         false},
        {"3gp made in the settings", kFilm, T("3gp"),
         "-map 0:0? -map 0:1? -map 0:2? -map 0:3? -c:s:0 mov_text -map_metadata 0 -map_chapters 0", false},
        {"webm: WebVTT", kFilm, T("webm"),
         "-map 0:0? -map 0:1? -map 0:2? -map 0:3? -c:s:0 webvtt -map_metadata 0 -map_chapters 0", false},
        {"avi: every track, no subtitles, no chapters", kFilm, T("avi"),
         "-map 0:0? -map 0:1? -map 0:2? -map_metadata 0 -map_chapters -1", false},
        {"ogg video: every track", kFilm, T("ogg"), "-map 0:0? -map 0:1? -map 0:2? -map_metadata 0 -map_chapters -1",
         false},
        {"flv holds one track: the default", kFilm, T("flv"), "-map 0:0? -map 0:1? -map_metadata 0 -map_chapters -1",
         false},
        {"wmv holds one track", kFilm, T("wmv"), "-map 0:0? -map 0:1? -map_metadata 0 -map_chapters -1", false},
        {"a device takes the default track and no subtitles", kFilm, T("mp4", true),
         "-map 0:0? -map 0:1? -map_metadata 0 -map_chapters 0", false},
        {"the default track is the marked one, not the first", kFrenchFirst, T("3gp", true),
         "-map 0:0? -map 0:2? -map_metadata 0 -map_chapters 0", false},
        {"matroska turns MP4 text into SubRip", kFrenchFirst, T("mkv"),
         "-map 0:0? -map 0:1? -map 0:2? -map 0:3? -c:s:0 srt -map_metadata 0 -map_chapters 0", false},
        {"audio only: the default track, no subtitles", kFrenchFirst, T("mp3", false, true),
         "-map 0:2? -map_metadata 0 -map_chapters 0", false},
        {"no audio: the video and the subtitles", kFilm, T("mkv", false, false, true),
         "-map 0:0? -map 0:3? -map 0:4? -c:s:0 copy -c:s:1 copy -map_metadata 0 -map_chapters 0", false},
        {"a filter graph gives the video itself", kFilm, T("mp4", false, false, false, true),
         "-map 0:1? -map 0:2? -map 0:3? -c:s:0 mov_text -map_metadata 0 -map_chapters 0", false},
        {"mp3 keeps the cover", kSong, T("mp3", false, true),
         "-map 0:0? -map 0:1? -c:v copy -disposition:v:0 attached_pic -map_metadata 0 -map_chapters 0", true},
        {"flac keeps the cover", kJpegSong, T("flac", false, true),
         "-map 0:1? -map 0:0? -c:v copy -disposition:v:0 attached_pic -map_metadata 0 -map_chapters -1", true},
        {"m4a keeps the cover", kSong, T("m4a", false, true),
         "-map 0:0? -map 0:1? -c:v copy -disposition:v:0 attached_pic -map_metadata 0 -map_chapters 0", true},
        {"mp4 audio keeps the cover", kSong, T("mp4", false, true),
         "-map 0:0? -map 0:1? -c:v copy -disposition:v:0 attached_pic -map_metadata 0 -map_chapters 0", true},
        {"wma holds no cover", kSong, T("wma", false, true), "-map 0:0? -map_metadata 0 -map_chapters -1", false},
        {"a cover no container takes as it is becomes PNG", kBmpSong, T("mp3", false, true),
         "-map 0:0? -map 0:1? -c:v png -disposition:v:0 attached_pic -map_metadata 0 -map_chapters 0", true},
        {"ogg vorbis cannot hold a cover", kSong, T("ogg", false, true), "-map 0:0? -map_metadata 0 -map_chapters -1",
         false},
        {"opus neither", kSong, T("opus", false, true), "-map 0:0? -map_metadata 0 -map_chapters 0", false},
        {"aac has no tags or chapters to hold, the track all the same", kSong, T("aac", false, true),
         "-map 0:0? -map_metadata 0 -map_chapters -1", false},
        {"a song into a video format: its cover is the picture, as before", kSong, T("mp4", true),
         "-map 0:1? -map 0:0? -disposition:v:0 0 -r:v:0 25 -map_metadata 0 -map_chapters 0", false},
        {"a moving video wins over a cover", {S(0, "video", "png", false, true), S(1, "video", "h264"),
                                              S(2, "audio", "aac")},
         T("mkv"), "-map 0:1? -map 0:2? -map_metadata 0 -map_chapters 0", false},
        {"nothing known: FFmpeg chooses", {}, T("mkv"), "", false},
        {"a container outside the table: FFmpeg chooses", kFilm, T("ts"), "", false},
    };
    // Each case is independent, and its description names it in any failure.
    for (const Case& c : cases)
    {
        const StreamMapping m = MapStreams(c.streams, c.target);
        EXPECT_EQ(c.args, Render(m)) << c.what;
        EXPECT_EQ(c.keepsCover, m.keepsCover) << c.what;
    }
}

// The mapping goes between the format's own options and the trim; where the
// cover is kept, "-vn" gives way to the maps.
TEST(StreamMapping, GoesIntoTheConversionCommand)
{
    // Only the tail of each command is checked, so the install folder just needs a fixed value.
    AppPaths::SetInstallDir("/opt/tw");
    ConversionJob job;
    job.source = "/m/song.flac";
    job.extension = "mp3";
    job.videoArgs = "-vn";
    job.audioArgs = "-c:a libmp3lame";
    job.extraArgs = "-q:a 1 -ac 2";
    job.startSec = 1;
    job.spanSec = 2;
    job.streams = kSong;
    const wxString song = RenderCommand(ConversionCommand(job, "/o/song_Converted.mp3"));
    // The order is input, extra options, audio options, maps, trim and output. The trim prints six
    // decimals: startSec 1 gives -ss 1.000000 and spanSec 2 gives -t 2.000000.
    EXPECT_TRUE(song.EndsWith(" -i \"/m/song.flac\" -q:a 1 -ac 2 -c:a libmp3lame -map 0:0? -map 0:1? -c:v copy "
                              "-disposition:v:0 attached_pic -map_metadata 0 -map_chapters 0 -ss 1.000000 "
                              "-t 2.000000 -y \"/o/song_Converted.mp3\""))
        << song;

    // Without a cover "-vn" stays where the format put it.
    job.streams = {S(0, "audio", "flac")};
    // With no cover stream keepsCover is false, so "-vn" stays and only the audio is mapped.
    const wxString bare = RenderCommand(ConversionCommand(job, "/o/song_Converted.mp3"));
    EXPECT_NE(wxNOT_FOUND, bare.Find(" -c:a libmp3lame -vn -map 0:0? -map_metadata 0")) << bare;

    // A device format: the default track only.
    job.extension = "mp4";
    job.videoArgs = "-c:v libx264";
    job.audioArgs = "-c:a aac -strict -2";
    job.extraArgs = "-s 480x272";
    job.deviceFormat = true;
    job.streams = kFilm;
    const wxString psp = RenderCommand(ConversionCommand(job, "/o/film_Converted.mp4"));
    // For a device, only video 0:0 and the default audio 0:1 are mapped. The subtitles are
    // dropped, and the maps follow the video options.
    EXPECT_NE(wxNOT_FOUND, psp.Find(" -c:v libx264 -map 0:0? -map 0:1? -map_metadata 0 -map_chapters 0 -ss ")) << psp;
}
