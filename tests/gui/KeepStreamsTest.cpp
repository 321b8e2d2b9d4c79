// What a converted file keeps of its source, with the real tools: generated
// files with several audio tracks, subtitles (text and picture), chapters,
// tags, a cover and dates go through every ready-made format and the custom
// ones; each output is read back with FFprobe.
#include "mainwin/Presets.h"
#include "runner/MPlayer.h"
#include "runner/ProbeResult.h"
#include "tests/support/Gui.h"
#include "tests/support/Install.h"
#include "tests/support/TableRow.h"
#include "tests/support/KeepFixtures.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdio>
#include <ctime>

namespace
{
// Keeps what a probe found and how a conversion ended.
class KeepView : public RunView
{
public:
    void ShowProbe(long, const ProbeResult& result) override { probe = result; }
    void ProbeEnded(long, const wxString&) override {}
    void ShowErrorMarker(long, const ErrorMarker&) override {}
    void ShowRowState(long, RowState s) override { state = s; }
    void ShowConversionTime(long, float) override {}
    void ShowPreviewPosition(const wxString&, int) override {}
    void ReportFailure(const RunFailure& f) override { failure = f.message + "\n" + f.commandLine; }
    void RunEnded(MPlayer*) override { ++ended; }
    wxWindow* DialogParent() override { return nullptr; }

    ProbeResult probe;
    RowState state = RowState::Converting;
    wxString failure;
    int ended = 0;
};

// A target and what each fixture's output holds through it.
struct Target
{
    const char* name;
    int preset;          // a format button, or 0 for the custom strings below
    const char* extension;
    const char* video;
    const char* audio;
    int filmAudio;       // audio tracks of the film kept
    const char* filmSubtitles; // the codec its subtitles become; "" none
    bool pictureSubtitles; // the DVD subtitle kept
    bool chapters;       // the film's two chapters
    bool cover;          // the song's cover, as a cover
    bool songTags;       // the song's title, artist and album
    bool date;           // the phone video's shooting date
    bool place;          // the phone video's place
    const char* filmTracks; // where both tracks are kept: language/title of each
};

// clang-format off
const Target kTargets[] = {
    // name            preset ext     video               audio                 film sub       pic    chap   cover  tags   date   place  tracks
    {"AVI",             2004, "avi",  nullptr,            nullptr,                 2, "",         false, false, false, true,  false, false, "/English,/French"},
    {"Flash",           2005, "flv",  nullptr,            nullptr,                 1, "",         false, false, false, true,  true,  true,  nullptr},
    {"MP4",             2006, "mp4",  nullptr,            nullptr,                 2, "mov_text", false, true,  false, true,  true,  true,  "eng/,fre/"},
    {"AMV",             2007, "avi",  nullptr,            nullptr,                 1, "",         false, false, false, true,  false, false, nullptr},
    {"WMV",             2008, "wmv",  nullptr,            nullptr,                 1, "",         false, false, false, true,  false, true,  nullptr},
    {"Xvid",            2009, "avi",  nullptr,            nullptr,                 2, "",         false, false, false, true,  false, false, "/English,/French"},
    {"AAC",             2010, "aac",  nullptr,            nullptr,                 1, "",         false, false, false, false, false, false, nullptr},
    {"PSP",             2011, "mp4",  nullptr,            nullptr,                 1, "",         false, false, false, false, true,  false, nullptr},
    {"iPod",            2012, "mp4",  nullptr,            nullptr,                 1, "",         false, true,  false, true,  true,  true,  nullptr},
    {"3GP",             2013, "3gp",  nullptr,            nullptr,                 1, "",         false, true,  false, false, true,  true,  nullptr},
    {"WMA",             2014, "wma",  nullptr,            nullptr,                 1, "",         false, false, false, true,  false, true,  nullptr},
    {"MP3",             2015, "mp3",  nullptr,            nullptr,                 1, "",         false, true,  true,  true,  true,  true,  nullptr},
    {"Vorbis",          2016, "ogg",  nullptr,            nullptr,                 1, "",         false, false, false, true,  true,  true,  nullptr},
    {"MKV (H.265)",     0,    "mkv",  "-c:v libx265",     "-c:a copy",             2, "subrip",   true,  true,  false, true,  true,  true,  "eng/English,fre/French"},
    {"MP4 (H.264)",     0,    "mp4",  "-c:v libx264",     "-c:a aac -strict -2",   2, "mov_text", false, true,  false, true,  true,  true,  "eng/,fre/"},
    {"WebM (VP9)",      0,    "webm", "-c:v libvpx-vp9",  "-c:a libopus",          2, "webvtt",   false, true,  false, true,  true,  true,  "eng/English,fre/French"},
    {".3gp (mobile)",   0,    "3gp",  "-c:v mpeg4",       "-c:a aac -strict -2",   2, "mov_text", false, true,  false, false, true,  true,  "eng/,fre/"},
    {".aac",            0,    "aac",  "-vn",              "-c:a aac -strict -2",   1, "",         false, false, false, false, false, false, nullptr},
    {".ac3",            0,    "ac3",  "-vn",              "-c:a ac3",              1, "",         false, false, false, false, false, false, nullptr},
    {".mka (vorbis)",   0,    "mka",  "-vn",              "-c:a libvorbis",        1, "",         false, true,  false, true,  true,  true,  nullptr},
    {".mp3",            0,    "mp3",  "-vn",              "-c:a libmp3lame",       1, "",         false, true,  true,  true,  true,  true,  nullptr},
    {".ogg (flac)",     0,    "ogg",  "-vn",              "-c:a flac",             1, "",         false, false, false, true,  true,  true,  nullptr},
    {".ogg (vorbis)",   0,    "ogg",  "-vn",              "-c:a libvorbis",        1, "",         false, false, false, true,  true,  true,  nullptr},
    {".wav",            0,    "wav",  "-vn",              "-c:a adpcm_ima_wav",    1, "",         false, false, false, true,  false, false, nullptr},
    {".wma (wmav1)",    0,    "wma",  "-vn",              "-c:a wmav1",            1, "",         false, false, false, true,  false, true,  nullptr},
    {".wma (wmav2)",    0,    "wma",  "-vn",              "-c:a wmav2",            1, "",         false, false, false, true,  false, true,  nullptr},
    {".opus",           0,    "opus", "-vn",              "-c:a libopus",          1, "",         false, true,  false, true,  true,  true,  nullptr},
    {".flac",           0,    "flac", "-vn",              "-c:a flac",             1, "",         false, false, true,  true,  true,  true,  nullptr},
    {".m4a (alac)",     0,    "m4a",  "-vn",              "-c:a alac",             1, "",         false, true,  true,  true,  true,  true,  nullptr},
};
// clang-format on

class KeepStreamsTest : public testing::Test
{
protected:
    // Probes `source` as adding it does, converts it to `target` as Convert
    // does, and reads the output back. Empty content when it failed.
    KeptContent Convert(const wxString& source, const Target& target, bool keepDates = true, int startSec = 0,
                        float spanSec = 0)
    {
        KeepView view;
        MPlayer* probe = new MPlayer(&view, source);
        probe->SetRowId(1);
        EXPECT_TRUE(probe->Run(RUN_PROBE, wxString()));
        EXPECT_TRUE(WaitFor([&] { return view.ended == 1 && MPlayer::LiveCount() == 0; }, 30000));

        ConversionJob job;
        job.extension = target.extension;
        if (const Preset* preset = FindPreset(target.preset))
        {
            job.videoArgs = preset->videoArgs;
            job.audioArgs = preset->audioArgs;
            job.extraArgs = preset->extraArgs;
            job.deviceFormat = preset->device;
        }
        else
        {
            job.videoArgs = target.video;
            job.audioArgs = target.audio;
        }
        job.streams = view.probe.streams;
        job.streams.insert(job.streams.end(), m_goneStreams.begin(), m_goneStreams.end());
        job.keepDates = keepDates;
        job.startSec = startSec;
        job.spanSec = spanSec;

        MPlayer* run = new MPlayer(&view, source);
        run->SetRowId(1);
        run->SetJob(job);
        run->SetOwnProgressDialog(false);
        const wxString folder = m_out.Path(wxString::Format("%d", ++m_count));
        wxMkdir(folder);
        EXPECT_TRUE(run->Run(RUN_CONVERT, folder));
        EXPECT_TRUE(WaitFor([&] { return view.ended == 2 && MPlayer::LiveCount() == 0; }, 120000));
        EXPECT_EQ(RowState::Finished, view.state) << target.name << ": " << view.failure;

        wxString name;
        wxDir(folder).GetFirst(&name);
        KeptContent kept = ReadBack(folder + "/" + name);
        printf("KEEP %s -> %s: %s\n", wxFileName(source).GetFullName().utf8_str().data(), target.name,
               kept.Summary().utf8_str().data());
        return kept;
    }

    // Streams the probe saw that the file no longer holds.
    std::vector<ProbeStream> m_goneStreams;
    TestInstall m_install;
    TempFolder m_out{"kept"};
    int m_count = 0;
};
}

TEST_F(KeepStreamsTest, AFilmKeepsItsTracksSubtitlesAndChapters)
{
    const wxString film = KeepFixture("film.mkv");
    for (const Target& t : kTargets)
    {
        const KeptContent kept = Convert(film, t);
        ASSERT_TRUE(kept.ok) << t.name;
        EXPECT_EQ(t.filmAudio, kept.Count("audio")) << t.name;
        EXPECT_EQ(wxString(t.filmSubtitles), kept.CodecOf("subtitle")) << t.name;
        EXPECT_EQ(t.chapters ? 2 : 0, kept.probe.chapterCount) << t.name;
        // The tracks keep their order, languages and titles.
        const std::vector<ProbeStream>& s = kept.probe.streams;
        std::vector<wxString> languages;
        for (const ProbeStream& stream : s)
        {
            if (stream.type == "audio")
                languages.push_back(stream.language + "/" + stream.title);
        }
        if (t.filmTracks)
        {
            EXPECT_EQ(wxString(t.filmTracks), wxJoin(wxArrayString(languages.size(), languages.data()), ',')) << t.name;
        }
    }
}

TEST_F(KeepStreamsTest, ASongKeepsItsTagsAndCover)
{
    const wxString song = KeepFixture("song.flac");
    for (const Target& t : kTargets)
    {
        const KeptContent kept = Convert(song, t);
        ASSERT_TRUE(kept.ok) << t.name;
        EXPECT_EQ(1, kept.Count("audio")) << t.name;
        EXPECT_EQ(t.cover, kept.HasCover()) << t.name;
        EXPECT_EQ(t.songTags ? "Song title" : "", kept.Tag("title")) << t.name;
        EXPECT_EQ(t.songTags ? "The Artist" : "", kept.Tag("artist")) << t.name;
    }
}

TEST_F(KeepStreamsTest, APhoneVideoKeepsItsDatesAndPlace)
{
    const wxString phone = KeepFixture("phone.mp4");
    for (const Target& t : kTargets)
    {
        const KeptContent kept = Convert(phone, t);
        ASSERT_TRUE(kept.ok) << t.name;
        EXPECT_EQ(kPhoneMtime, kept.mtime) << t.name;
        EXPECT_EQ(t.date ? "2015-06-01T10:20:30.000000Z" : "", kept.Tag("creation_time")) << t.name;
        EXPECT_EQ(t.place ? "+48.8577+002.2950/" : "", kept.Tag("location")) << t.name;
    }

    // Without "Keep original dates" the file is dated when it was made.
    const time_t before = time(nullptr);
    const KeptContent today = Convert(phone, RowNamed(kTargets, "MP4"), false);
    EXPECT_GE(today.mtime, before - 1);
}

TEST_F(KeepStreamsTest, PictureSubtitlesGoOnlyIntoMatroska)
{
    const wxString film = KeepFixture("picsub.mkv");
    for (const Target& t : kTargets)
    {
        const KeptContent kept = Convert(film, t);
        ASSERT_TRUE(kept.ok) << t.name;
        EXPECT_EQ(wxString(t.pictureSubtitles ? "dvd_subtitle" : ""), kept.CodecOf("subtitle")) << t.name;
    }
}

// A trim cuts the chapters to the part converted: the first second holds
// only the first chapter.
TEST_F(KeepStreamsTest, ATrimCutsTheChapters)
{
    const KeptContent kept = Convert(KeepFixture("film.mkv"), RowNamed(kTargets, "MKV (H.265)"), true, 0, 1);
    ASSERT_TRUE(kept.ok);
    EXPECT_EQ(1, kept.probe.chapterCount);
    EXPECT_EQ(2, kept.Count("audio"));
}

// A file replaced since it was probed: a stream that is gone is left out,
// the conversion does not fail for it.
TEST_F(KeepStreamsTest, AStreamGoneSinceTheProbeIsLeftOut)
{
    ProbeStream gone;
    gone.index = 9;
    gone.type = "audio";
    gone.codec = "aac";
    m_goneStreams = {gone};
    gone.index = 10;
    gone.type = "subtitle";
    gone.codec = "subrip";
    m_goneStreams.push_back(gone);
    const KeptContent kept = Convert(KeepFixture("film.mkv"), RowNamed(kTargets, "MKV (H.265)"));
    ASSERT_TRUE(kept.ok);
    EXPECT_EQ(2, kept.Count("audio"));
    EXPECT_EQ("subrip", kept.CodecOf("subtitle"));
}
