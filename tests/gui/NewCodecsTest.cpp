// The newer codec entries of the custom settings through to real files:
// every pair of a newer video entry with an audio entry is either converted
// (and read back with FFprobe) or refused from both boxes; every newer codec
// with a quality scale, and AAC, gives three sizes at the three levels.
#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"
#include "tests/gui/SettingsDriver.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <set>

namespace
{
// The four texts below are the exact messages, line breaks included, that the settings dialog is
// expected to show on a refusal: for MP4 and WebM, one when the video entry is turned back and one
// when the audio entry is.
const char* const kMp4Video = "The audio codec you've selected is not available\nfor the MP4 video codec you've "
                              "selected. Please\nselect another video codec.";
const char* const kMp4Audio = "The audio codec you've selected is not available for\nthe MP4 video codec you've "
                              "selected. Please select\nanother audio codec.";
const char* const kWebmVideo = "The video format (WebM) you've selected is not\ncompatible with the currently "
                               "selected audio\ncodec. Please select another video or audio codec.";
const char* const kWebmAudio = "The audio codec you've selected is not\navailable for the WebM video format "
                               "you've\nselected. Please select another audio codec.";

// Every audio entry and the codec FFprobe names in the output (the source
// clip's audio is MP3).
const std::pair<const char*, const char*> kAudioEntries[] = {
    {"Same Codec", "mp3"},     {".aac", "aac"},         {".ac3", "ac3"},
    {".mka (vorbis)", "vorbis"}, {".mp3", "mp3"},       {".ogg (flac)", "flac"},
    {".ogg (vorbis)", "vorbis"}, {".wav", "adpcm_ima_wav"}, {".wma (wmav1)", "wmav1"},
    {".wma (wmav2)", "wmav2"}, {".opus", "opus"},       {".flac", "flac"},
    {".m4a (alac)", "alac"},   {"No Audio", ""},
};

// One newer video entry of the custom settings: the label chosen in the video box, what FFprobe
// should find in its output, and which audio entries it refuses with which texts.
struct VideoEntry
{
    const char* name;
    const char* label;
    const char* extension;
    const char* codec;          // as FFprobe names it
    const char* tag;            // the stream's tag, "" when not checked
    // Names from kAudioEntries; a pair in this set is never converted but driven through the
    // refusal orders instead.
    std::set<std::string> refused; // audio entries the container does not take
    // Shown when the audio was chosen first; the audio refusal is shown when the video was. Both
    // are nullptr where `refused` is empty, and are then never read.
    const char* videoRefusal;
    const char* audioRefusal;
};

// The WebM set holds "Same Codec" because the source audio is MP3; for that pair only the
// audio-first order is checked.
const VideoEntry kVideoEntries[] = {
    {"mkvH265", ".mkv (h265)", "mkv", "hevc", "", {}, nullptr, nullptr},
    {"mp4H265", ".mp4 (h265)", "mp4", "hevc", "hvc1",
     {".ogg (flac)", ".wav", ".wma (wmav1)", ".wma (wmav2)", ".flac"}, kMp4Video, kMp4Audio},
    {"webmVp9", ".webm (vp9)", "webm", "vp9", "",
     {"Same Codec", ".aac", ".ac3", ".mp3", ".ogg (flac)", ".wav", ".wma (wmav1)", ".wma (wmav2)", ".flac",
      ".m4a (alac)"},
     kWebmVideo, kWebmAudio},
    {"mkvAv1", ".mkv (av1)", "mkv", "av1", "", {}, nullptr, nullptr},
};

// Lets googletest print a failing parameter by its name instead of the struct's bytes.
void PrintTo(const VideoEntry& entry, std::ostream* out)
{
    *out << entry.name;
}

// Reads the first video stream's codec tag with FFprobe; "nw=1:nk=1" prints the bare value,
// without section wrapper or key.
std::string StreamTag(const wxString& path)
{
    std::string tag;
    RunProgram({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries", "stream=codec_tag_string", "-of",
                "default=nw=1:nk=1", std::string(path.utf8_str())},
               &tag);
    // Trim drops the trailing newline FFprobe prints, so the result compares equal to "hvc1".
    return wxString::FromUTF8(tag).Trim().ToStdString();
}
}

class NewVideoEntry : public SettingsTest, public testing::WithParamInterface<VideoEntry>
{
};

// Runs the 14 audio entries against one video entry: each pair is either converted and probed, or
// refused.
TEST_P(NewVideoEntry, ConvertsEveryPairItTakesAndRefusesTheRest)
{
    const VideoEntry& v = GetParam();
    // The checks below expect a clip of about one second and 320 pixels wide.
    const wxString clip = TestClip("sweep.avi", 1);
    const long row = AddAndSelect(clip);
    for (const auto& [audio, audioCodec] : kAudioEntries)
    {
        SCOPED_TRACE(std::string(v.label) + " with " + audio);
        // Deselecting first makes every pass start from the same fresh selection, whether or not
        // the previous pass converted.
        Deselect(row); // a conversion leaves no row selected
        Select(row);
        if (v.refused.count(audio))
        {
            // Audio first: the video entry is turned back.
            wxTEST_DIALOG(Click(m_frame, ID_ADVANCED), WithSettings([&](CustomSettings& s) {
                              // Audio before video: the video choice is the one the dialog turns
                              // back to "Same Codec".
                              Choose(s.m_audioCodecCombo, audio);
                              Choose(s.m_videoCodecCombo, v.label);
                              EXPECT_EQ("Same Codec", s.m_videoCodecCombo->GetValue());
                          }),
                          ExpectMessage("Selection Required...", v.videoRefusal, wxID_OK, wxICON_INFORMATION));
            // After the refusal the frame holds the "Same Codec" video options, not the refused
            // entry's.
            EXPECT_EQ("-c:v copy", m_frame->m_videoArgs);
            // Video first: the audio entry is turned back ("Same Codec" audio
            // is taken whatever the video, as for every container).
            if (std::string(audio) != "Same Codec")
            {
                wxTEST_DIALOG(Click(m_frame, ID_ADVANCED), WithSettings([&](CustomSettings& s) {
                                  // "No Audio" is in no refused set, so the video entry is taken
                                  // before the refused audio is chosen.
                                  Choose(s.m_audioCodecCombo, "No Audio");
                                  Choose(s.m_videoCodecCombo, v.label);
                                  Choose(s.m_audioCodecCombo, audio);
                                  EXPECT_EQ("Same Codec", s.m_audioCodecCombo->GetValue());
                              }),
                              ExpectMessage("Selection Required...", v.audioRefusal, wxID_OK, wxICON_INFORMATION));
                // The refused audio leaves the frame with the "Same Codec" audio options.
                EXPECT_EQ("-c:a copy", m_frame->m_audioArgs);
            }
            // A refused pair writes no file.
            continue;
        }

        // Accepted pairs: both boxes keep what was chosen, in the same audio-then-video order as
        // the refused case.
        Configure([&](CustomSettings& s) {
            Choose(s.m_audioCodecCombo, audio);
            Choose(s.m_videoCodecCombo, v.label);
            EXPECT_EQ(v.label, s.m_videoCodecCombo->GetValue());
            EXPECT_EQ(audio, s.m_audioCodecCombo->GetValue());
        });
        ASSERT_EQ(v.extension, m_frame->m_extension);
        // A new folder each pass, so each output is read back alone under the fixed name
        // sweep_Converted.<extension>.
        TempFolder out("sweep");
        ChooseFolder(out.Dir());
        ConvertAndWait();
        EXPECT_EQ("finished", Cell(row, 5)) << m_frame->m_videoArgs << " " << m_frame->m_audioArgs << " "
                                            << m_frame->m_extraArgs;
        const wxString output = out.Path(wxString("sweep_Converted.") + v.extension);
        const MediaInfo info = ProbeMedia(output);
        ASSERT_TRUE(info.ok) << output;
        EXPECT_EQ(v.codec, info.videoCodec);
        // "Same Codec" expects "mp3" from the MP3 source, and "No Audio" expects an empty codec.
        EXPECT_EQ(audioCodec, info.audioCodec);
        // A margin of 0.3 s around the one-second clip.
        EXPECT_NEAR(1.0, info.duration, 0.3);
        EXPECT_EQ(320, info.width);
        if (*v.tag)
        {
            EXPECT_EQ(v.tag, StreamTag(output));
        }
    }
}

// The fourth argument names each instance after the entry's `name`, which must stay a valid test
// name.
INSTANTIATE_TEST_SUITE_P(Settings, NewVideoEntry, testing::ValuesIn(kVideoEntries),
                         [](const testing::TestParamInfo<VideoEntry>& info) { return info.param.name; });

// Audio-only entries: each picks its own container extension and writes one mono stream of its
// codec.
TEST_F(SettingsTest, NewAudioEntriesWriteTheirOwnContainers)
{
    const wxString clip = TestClip("sound.avi", 1);
    const long row = AddAndSelect(clip);
    const struct
    {
        const char* audio;
        const char* extension;
        const char* codec;
    } cases[] = {{".opus", "opus", "opus"}, {".flac", "flac", "flac"}, {".m4a (alac)", "m4a", "alac"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.audio);
        Deselect(row);
        Select(row);
        Configure([&](CustomSettings& s) {
            Choose(s.m_videoCodecCombo, "No Video");
            Choose(s.m_audioCodecCombo, c.audio);
            // Only Opus takes a quality level.
            EXPECT_EQ(std::string(c.audio) == ".opus", s.m_audioQualityCombo->IsEnabled());
            EXPECT_TRUE(s.m_channelsCombo->IsEnabled());
            Choose(s.m_channelsCombo, "1 (mono)");
        });
        ASSERT_EQ(c.extension, m_frame->m_extension);
        TempFolder out("audio");
        ChooseFolder(out.Dir());
        ConvertAndWait();
        EXPECT_EQ("finished", Cell(row, 5));
        const MediaInfo info = ProbeMedia(out.Path(wxString("sound_Converted.") + c.extension));
        ASSERT_TRUE(info.ok);
        EXPECT_EQ("", info.videoCodec);
        EXPECT_EQ(c.codec, info.audioCodec);
        EXPECT_EQ(1, info.channels);
    }
}

// ---------------------------------------------------------------- quality levels

namespace
{
// One codec whose quality level is checked to change the file size.
struct QualityCase
{
    const char* name;
    const char* video;
    const char* audio;
    const char* extension;
    // True puts the level in the audio quality box, false in the video one.
    bool audioQuality; // the level is chosen in the audio box
};

// aacWithVideo sets the AAC level in the audio box while an H.264 video is written alongside.
const QualityCase kQualityCases[] = {
    // Audio is kept at its best for the video cases, so only the picture differs.
    {"x265", ".mkv (h265)", ".opus", "mkv", false},
    {"x265InMp4", ".mp4 (h265)", ".aac", "mp4", false},
    {"vp9", ".webm (vp9)", ".opus", "webm", false},
    {"av1", ".mkv (av1)", ".opus", "mkv", false},
    {"opus", "No Video", ".opus", "opus", true},
    {"aac", "No Video", ".aac", "aac", true},
    {"aacWithVideo", ".mp4 (libx264)", ".aac", "mp4", true},
};

void PrintTo(const QualityCase& c, std::ostream* out)
{
    *out << c.name;
}
}

class QualityLevels : public SettingsTest, public testing::WithParamInterface<QualityCase>
{
};

// Converts the same clip at three levels and expects each level's file to be strictly smaller than
// the one before.
TEST_P(QualityLevels, GiveThreeDifferentSizes)
{
    const QualityCase& c = GetParam();
    const wxString clip = TestClip("levels.avi", 3);
    const long row = AddAndSelect(clip);
    // Filled in level order: Preserve Quality, Medium, Low.
    std::vector<wxULongLong> sizes;
    for (const char* level : {"Preserve Quality", "Medium", "Low"})
    {
        SCOPED_TRACE(level);
        Deselect(row);
        Select(row);
        Configure([&](CustomSettings& s) {
            Choose(s.m_audioCodecCombo, c.audio);
            Choose(s.m_videoCodecCombo, c.video);
            // The level goes into whichever box the case names; the other box keeps its default.
            Choose(c.audioQuality ? s.m_audioQualityCombo : s.m_videoQualityCombo, level);
        });
        ASSERT_EQ(c.extension, m_frame->m_extension);
        TempFolder out("levels");
        ChooseFolder(out.Dir());
        ConvertAndWait();
        EXPECT_EQ("finished", Cell(row, 5)) << m_frame->m_extraArgs;
        const wxString output = out.Path(wxString("levels_Converted.") + c.extension);
        // Probed first so that the size read next comes from a readable file.
        ASSERT_TRUE(ProbeMedia(output).ok) << output;
        sizes.push_back(wxFileName::GetSize(output));
        // The extra options are printed with each size, so the log shows what each level added.
        std::cout << c.name << " " << level << ": " << sizes.back().ToString() << " bytes (" << m_frame->m_extraArgs
                  << ")\n";
    }
    // Strict order: sizes of 900, 600 and 400 bytes pass; two equal sizes fail.
    ASSERT_EQ(3u, sizes.size());
    EXPECT_GT(sizes[0], sizes[1]) << "Preserve Quality is not larger than Medium";
    EXPECT_GT(sizes[1], sizes[2]) << "Medium is not larger than Low";
}

INSTANTIATE_TEST_SUITE_P(Settings, QualityLevels, testing::ValuesIn(kQualityCases),
                         [](const testing::TestParamInfo<QualityCase>& info) { return info.param.name; });
