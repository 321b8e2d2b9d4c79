// The settings dialog's rules without windows: codec choices, option
// pieces, assembly, quality rewriting and the extension of the result.
#include "settings/ChoicePieces.h"
#include "settings/CodecRules.h"
#include "settings/CropValue.h"
#include "settings/QualityRewrite.h"

#include <gtest/gtest.h>
#include <wx/msgdlg.h>

#include <string>
#include <vector>

namespace
{
// Both the video box and the audio box refuse FLV pairings with this same text. Each test puts the
// "Selection Required... | " caption before it.
const char* const kFlvRefusal =
    "FLV format is only available with AAC or MP3 audio codec.\nPlease select another video or audio codec.";

using Labels = std::vector<std::string>;

// The labels of a codec table's last `count` rows.
template <typename Row>
Labels LastLabels(const Row* rows, size_t rowCount, size_t count)
{
    Labels labels;
    // The loop starts at rowCount - count, so count must not exceed rowCount or the unsigned
    // subtraction wraps. With count 6 it reads the last six rows in table order.
    for (size_t i = rowCount - count; i < rowCount; ++i)
        labels.push_back(rows[i].label);
    return labels;
}

// An empty optional becomes "<unchanged>". The case tables turn their nullptr entries into the
// same word, so EXPECT_EQ compares plain strings.
std::string Show(const std::optional<wxString>& value)
{
    return value ? std::string(value->utf8_str()) : std::string("<unchanged>");
}

std::string Show(const std::optional<Notice>& notice)
{
    return notice ? std::string((notice->caption + " | " + notice->text).utf8_str()) : std::string("<none>");
}
}

// ---------------------------------------------------------------- video box

struct VideoCase
{
    const char* video;
    const char* audio;
    bool yes;             // answer to the 3GP question
    bool asks;            // the 3GP question is asked
    const char* videoArgs; // nullptr: unchanged
    const char* audioArgs;
    // -1 where the outcome picks no new audio entry. Otherwise it is the index the audio box moves
    // to: 1 where 3GP switches to AAC, or kNoAudioIndex where it drops audio.
    int audioSelection;
    bool disableAudio;
    bool enable;          // video options enabled (before a refusal)
    const char* notice;   // caption | text, nullptr: none
    // The expected label. Refusals and "Same Codec" video fall back to the current extension "mkv"
    // that the loop passes in, giving "mkv - Custom Setting".
    const char* label;
};

TEST(VideoCodecRules, EachChoiceAgainstTheAudioBox)
{
    const char* mp4Refusal = "Selection Required... | The audio codec you've selected is not available\nfor the MP4 "
                             "video codec you've selected. Please\nselect another video codec.";
    const char* oggRefusal = "Selection Required... | The video format (OGG) you've selected is not\ncompatible "
                             "with the currently selected audio\ncodec. Please select another video or audio codec.";
    const char* webmRefusal = "Selection Required... | The video format (WebM) you've selected is not\ncompatible "
                              "with the currently selected audio\ncodec. Please select another video or audio codec.";
    const std::string flv = std::string("Selection Required... | ") + kFlvRefusal;
    // A refused pairing leaves both argument strings unchanged, still enables the video options,
    // and keeps the current-extension label. An accepted one stores the row's video arguments and
    // names the label after the entry without its dot.
    const VideoCase cases[] = {
        {"Same Codec", ".mp3", false, false, "-c:v copy", nullptr, -1, false, false, nullptr, "mkv - Custom Setting"},
        {".avi (H.263+)", "Same Codec", false, false, "-c:v h263p", nullptr, -1, false, true, nullptr,
         "avi (H.263+) - Custom Setting"},
        {".avi (msmpeg4v2)", ".wav", false, false, "-c:v msmpeg4v2", nullptr, -1, false, true, nullptr,
         "avi (msmpeg4v2) - Custom Setting"},
        {".avi (msmpeg4v3)", ".ac3", false, false, "-c:v msmpeg4v3", nullptr, -1, false, true, nullptr,
         "avi (msmpeg4v3) - Custom Setting"},
        {".avi (vp8)", ".mp3", false, false, "-c:v libvpx", nullptr, -1, false, true, nullptr,
         "avi (vp8) - Custom Setting"},
        {".avi (xvid/divx)", "No Audio", false, false, "-c:v libxvid", nullptr, -1, false, true, nullptr,
         "avi (xvid/divx) - Custom Setting"},
        {".mkv (theora)", ".ogg (flac)", false, false, "-c:v libtheora", nullptr, -1, false, true, nullptr,
         "mkv (theora) - Custom Setting"},
        {".mkv (vp8)", ".wma (wmav1)", false, false, "-c:v libvpx", nullptr, -1, false, true, nullptr,
         "mkv (vp8) - Custom Setting"},
        {".wmv (wmv1)", ".wma (wmav2)", false, false, "-c:v wmv1", nullptr, -1, false, true, nullptr,
         "wmv (wmv1) - Custom Setting"},
        {".wmv (wmv2)", ".aac", false, false, "-c:v wmv2", nullptr, -1, false, true, nullptr,
         "wmv (wmv2) - Custom Setting"},
        // 3GP: AAC or no audio pass silently; anything else asks.
        {".3gp (mobile)", ".aac", false, false, "-c:v mpeg4", nullptr, -1, false, true, nullptr,
         "3gp (mobile) - Custom Setting"},
        {".3gp (mobile)", "No Audio", false, false, "-c:v mpeg4", nullptr, -1, false, true, nullptr,
         "3gp (mobile) - Custom Setting"},
        {".3gp (mobile)", ".mp3", true, true, "-c:v mpeg4", "-c:a aac -strict -2", 1, false, true, nullptr,
         "3gp (mobile) - Custom Setting"},
        {".3gp (mobile)", ".mp3", false, true, "-c:v mpeg4", "-an", kNoAudioIndex, true, true, nullptr,
         "3gp (mobile) - Custom Setting"},
        {".3gp (mobile)", "Same Codec", true, true, "-c:v mpeg4", "-c:a aac -strict -2", 1, false, true, nullptr,
         "3gp (mobile) - Custom Setting"},
        // FLV: AAC, MP3 or nothing.
        {".flv (libx264/H.264)", ".aac", false, false, "-c:v libx264", nullptr, -1, false, true, nullptr,
         "flv (libx264/H.264) - Custom Setting"},
        {".flv (libx264/H.264)", "No Audio", false, false, "-c:v libx264", nullptr, -1, false, true, nullptr,
         "flv (libx264/H.264) - Custom Setting"},
        {".flv (libx264/H.264)", "Same Codec", false, false, nullptr, nullptr, -1, false, true, flv.c_str(),
         "mkv - Custom Setting"},
        {".flv (libx264/H.264)", ".ac3", false, false, nullptr, nullptr, -1, false, true, flv.c_str(),
         "mkv - Custom Setting"},
        // MP4: everything but WAV, FLAC and WMA.
        {".mp4 (libx264)", "Same Codec", false, false, "-c:v libx264", nullptr, -1, false, true, nullptr,
         "mp4 (libx264) - Custom Setting"},
        {".mp4 (libx264)", "No Audio", false, false, "-c:v libx264", nullptr, -1, false, true, nullptr,
         "mp4 (libx264) - Custom Setting"},
        {".mp4 (libx264)", ".ac3", false, false, "-c:v libx264", nullptr, -1, false, true, nullptr,
         "mp4 (libx264) - Custom Setting"},
        {".mp4 (libx264)", ".wav", false, false, nullptr, nullptr, -1, false, true, mp4Refusal,
         "mkv - Custom Setting"},
        {".mp4 (libx264)", ".ogg (flac)", false, false, nullptr, nullptr, -1, false, true, mp4Refusal,
         "mkv - Custom Setting"},
        {".mp4 (libx264)", ".wma (wmav1)", false, false, nullptr, nullptr, -1, false, true, mp4Refusal,
         "mkv - Custom Setting"},
        {".mp4 (libx264)", ".wma (wmav2)", false, false, nullptr, nullptr, -1, false, true, mp4Refusal,
         "mkv - Custom Setting"},
        // OGG: Vorbis or FLAC only, not even "Same Codec" or none.
        {".ogg (theora)", ".ogg (vorbis)", false, false, "-c:v libtheora", nullptr, -1, false, true, nullptr,
         "ogg (theora) - Custom Setting"},
        {".ogg (theora)", ".mka (vorbis)", false, false, "-c:v libtheora", nullptr, -1, false, true, nullptr,
         "ogg (theora) - Custom Setting"},
        {".ogg (theora)", ".ogg (flac)", false, false, "-c:v libtheora", nullptr, -1, false, true, nullptr,
         "ogg (theora) - Custom Setting"},
        {".ogg (theora)", "Same Codec", false, false, nullptr, nullptr, -1, false, true, oggRefusal,
         "mkv - Custom Setting"},
        {".ogg (theora)", "No Audio", false, false, nullptr, nullptr, -1, false, true, oggRefusal,
         "mkv - Custom Setting"},
        // The newer codecs: H.265 in MP4 follows the MP4 rule, WebM takes
        // Opus, Vorbis or nothing, the two Matroska entries take everything.
        {".mkv (h265)", ".wma (wmav1)", false, false, "-c:v libx265", nullptr, -1, false, true, nullptr,
         "mkv (h265) - Custom Setting"},
        {".mkv (av1)", ".m4a (alac)", false, false, "-c:v libsvtav1", nullptr, -1, false, true, nullptr,
         "mkv (av1) - Custom Setting"},
        {".mkv (av1)", "Same Codec", false, false, "-c:v libsvtav1", nullptr, -1, false, true, nullptr,
         "mkv (av1) - Custom Setting"},
        {".mp4 (h265)", ".opus", false, false, "-c:v libx265 -tag:v hvc1", nullptr, -1, false, true, nullptr,
         "mp4 (h265) - Custom Setting"},
        {".mp4 (h265)", ".m4a (alac)", false, false, "-c:v libx265 -tag:v hvc1", nullptr, -1, false, true, nullptr,
         "mp4 (h265) - Custom Setting"},
        {".mp4 (h265)", ".flac", false, false, nullptr, nullptr, -1, false, true, mp4Refusal, "mkv - Custom Setting"},
        {".mp4 (h265)", ".wav", false, false, nullptr, nullptr, -1, false, true, mp4Refusal, "mkv - Custom Setting"},
        {".mp4 (libx264)", ".flac", false, false, nullptr, nullptr, -1, false, true, mp4Refusal,
         "mkv - Custom Setting"},
        {".webm (vp9)", ".opus", false, false, "-c:v libvpx-vp9", nullptr, -1, false, true, nullptr,
         "webm (vp9) - Custom Setting"},
        {".webm (vp9)", ".ogg (vorbis)", false, false, "-c:v libvpx-vp9", nullptr, -1, false, true, nullptr,
         "webm (vp9) - Custom Setting"},
        {".webm (vp9)", "No Audio", false, false, "-c:v libvpx-vp9", nullptr, -1, false, true, nullptr,
         "webm (vp9) - Custom Setting"},
        {".webm (vp9)", "Same Codec", false, false, nullptr, nullptr, -1, false, true, webmRefusal,
         "mkv - Custom Setting"},
        {".webm (vp9)", ".ogg (flac)", false, false, nullptr, nullptr, -1, false, true, webmRefusal,
         "mkv - Custom Setting"},
        {".webm (vp9)", ".aac", false, false, nullptr, nullptr, -1, false, true, webmRefusal, "mkv - Custom Setting"},
        {".3gp (mobile)", ".opus", false, true, "-c:v mpeg4", "-an", kNoAudioIndex, true, true, nullptr,
         "3gp (mobile) - Custom Setting"},
        {".flv (libx264/H.264)", ".m4a (alac)", false, false, nullptr, nullptr, -1, false, true, flv.c_str(),
         "mkv - Custom Setting"},
        {".ogg (theora)", ".opus", false, false, nullptr, nullptr, -1, false, true, oggRefusal,
         "mkv - Custom Setting"},
        // No video: the label follows the audio box.
        {"No Video", "No Audio", false, false, "-vn", nullptr, -1, false, false, nullptr, "not chosen"},
        {"No Video", "Same Codec", false, false, "-vn", nullptr, -1, false, false, nullptr,
         "Same Audio Codec - Custom Setting"},
        {"No Video", ".wma (wmav2)", false, false, "-vn", nullptr, -1, false, false, nullptr,
         "wma (wmav2) - Custom Setting"},
        {"No Video", ".mp3", false, false, "-vn", nullptr, -1, false, false, nullptr, "mp3 - Custom Setting"},
    };
    for (const VideoCase& c : cases)
    {
        // The trace names the pair, and whether the 3GP question was answered yes, so a failing
        // row in this long table can be found.
        SCOPED_TRACE(std::string(c.video) + " with " + c.audio + (c.yes ? " (yes)" : ""));
        EXPECT_EQ(c.asks, AsksThreeGpQuestion(c.video, c.audio));
        // "mkv" plays the current extension. It shows up in the label only for "Same Codec" video
        // or a refusal.
        const VideoOutcome out = DecideVideoCodec(c.video, c.audio, "mkv", c.yes);
        EXPECT_EQ(c.videoArgs ? c.videoArgs : "<unchanged>", Show(out.videoArgs));
        // Audio arguments change only in the 3GP rows that ask. A yes stores the AAC arguments,
        // while a no stores "-an" and disables the audio options.
        EXPECT_EQ(c.audioArgs ? c.audioArgs : "<unchanged>", Show(out.audioArgs));
        EXPECT_EQ(c.audioSelection, out.audioSelection);
        EXPECT_EQ(c.disableAudio, out.disableAudioOptions);
        EXPECT_EQ(c.enable, out.enableVideoOptions);
        // In this table a notice appears exactly when the pairing is refused. The 3GP question
        // comes from ThreeGpQuestion, not from the outcome's notice.
        EXPECT_EQ(c.notice != nullptr, out.refused);
        EXPECT_EQ(c.notice ? c.notice : "<none>", Show(out.notice));
        EXPECT_EQ(c.label, out.label);
    }
}

TEST(VideoCodecRules, TheThreeGpQuestionAndTheMessagesStyles)
{
    const Notice q = ThreeGpQuestion();
    EXPECT_EQ("Seletion Required...", q.caption);
    EXPECT_EQ("Only AAC audio codec is available for the 3GP format.\nWould you like to switch to AAC audio "
              "format,\notherwise the conversion will be with no audio.",
              q.text);
    // The 3GP question asks yes or no, while a refusal only informs with an OK button.
    EXPECT_EQ(wxYES_NO | wxICON_INFORMATION, q.style);
    // OGG with MP3 is refused whatever extension is current, and the refusal's notice carries the
    // OK style.
    const VideoOutcome refused = DecideVideoCodec(".ogg (theora)", ".mp3", "avi", false);
    ASSERT_TRUE(refused.notice);
    EXPECT_EQ(wxOK | wxICON_INFORMATION, refused.notice->style);
}

TEST(VideoCodecRules, UnknownTextsCountAsTheLastRow)
{
    // A text matching no row is read as the table's last row: "No Video" with "-vn" and "No Audio"
    // with "-an".
    EXPECT_STREQ("-vn", FindVideoCodec("mpeg2").args);
    EXPECT_STREQ("-an", FindAudioCodec(".amr").args);
    EXPECT_STREQ("No Video", kVideoCodecs[kVideoCodecCount - 1].label);
    EXPECT_STREQ("No Audio", kAudioCodecs[kNoAudioIndex].label);
    EXPECT_STREQ("Same Codec", kVideoCodecs[kSameCodecIndex].label);
    // "Same Codec" sits at the same index, kSameCodecIndex, in both tables.
    EXPECT_STREQ("Same Codec", kAudioCodecs[kSameCodecIndex].label);
    EXPECT_STREQ(".aac", kAudioCodecs[kAacIndex].label);
    // The newer entries stand just before "No Video" and "No Audio".
    EXPECT_EQ((Labels{".wmv (wmv2)", ".mkv (h265)", ".mp4 (h265)", ".webm (vp9)", ".mkv (av1)", "No Video"}),
              LastLabels(kVideoCodecs, kVideoCodecCount, 6));
    // The audio table ends with "No Audio", which makes kNoAudioIndex its last row.
    EXPECT_EQ((Labels{".wma (wmav2)", ".opus", ".flac", ".m4a (alac)", "No Audio"}),
              LastLabels(kAudioCodecs, kAudioCodecCount, 5));
}

// Every real codec row must name, in its label, the container that ExtensionFromLabel later
// derives from the label DecideVideoCodec or DecideAudioCodec builds. The two special rows have an
// empty container.
TEST(CodecTables, EachEntryWritesTheContainerItsRowNames)
{
    for (size_t i = 0; i < kVideoCodecCount; ++i)
    {
        const VideoCodecRow& row = kVideoCodecs[i];
        const wxString label = row.label;
        if (label == kSameCodec || label == kNoVideo)
        {
            EXPECT_STREQ("", row.container) << label;
            continue;
        }
        // The entry reads as the container it makes, and the conversion writes it.
        EXPECT_TRUE(label.StartsWith(wxString(".") + row.container + " ")) << label;
        // OGG-rule rows refuse "No Audio", so they are paired with Vorbis. Every other rule in the
        // video table accepts "No Audio".
        const char* audio = row.rule == Pairing::Ogg ? ".ogg (vorbis)" : "No Audio";
        // Passing yes answers the 3GP question. The current extension "avi" must never reach the
        // result, because no row here is refused.
        const VideoOutcome out = DecideVideoCodec(label, audio, "avi", true);
        ASSERT_FALSE(out.refused) << label;
        // For example, ".mp4 (libx264)" builds "mp4 (libx264) - Custom Setting", which must give
        // back "mp4".
        EXPECT_EQ(row.container, ExtensionFromLabel(out.label, "/m/a.avi")) << label;
    }
    for (size_t i = 0; i < kAudioCodecCount; ++i)
    {
        const AudioCodecRow& row = kAudioCodecs[i];
        const wxString label = row.label;
        if (label == kSameCodec || label == kNoAudio)
        {
            EXPECT_STREQ("", row.container) << label;
            continue;
        }
        // No trailing blank is required, because audio labels such as ".opus" have no codec in
        // brackets.
        EXPECT_TRUE(label.StartsWith(wxString(".") + row.container)) << label;
        // With "No Video" the audio entry itself names the label, and out.label must be set.
        const AudioOutcome out = DecideAudioCodec(label, kNoVideo, "avi");
        ASSERT_TRUE(out.label) << label;
        EXPECT_EQ(row.container, ExtensionFromLabel(*out.label, "/m/a.avi")) << label;
    }
}

// ---------------------------------------------------------------- audio box

struct AudioCase
{
    const char* audio;
    const char* video;
    bool enable;
    // Whether the audio quality box is enabled. In the table this holds for MP3, AAC, Vorbis and
    // Opus, and not for lossless or fixed-scale codecs.
    bool quality;
    const char* audioArgs; // nullptr: unchanged
    int selection;
    bool disable;
    const char* notice;
    // The expected label. nullptr means the audio choice leaves the label alone, which happens
    // whenever a real video codec is chosen.
    const char* label;     // nullptr: unchanged
};

TEST(AudioCodecRules, EachChoiceAgainstTheVideoBox)
{
    const char* mp4 = "Selection Required... | The audio codec you've selected is not available for\nthe MP4 video "
                      "codec you've selected. Please select\nanother audio codec.";
    const char* ogg = "Selection Required... | The audio codec you've selected is not\navailable for the OGG video "
                      "format you've\nselected. Please select another audio codec.";
    const char* webm = "Selection Required... | The audio codec you've selected is not\navailable for the WebM "
                       "video format you've\nselected. Please select another audio codec.";
    const std::string flv = std::string("Selection Required... | ") + kFlvRefusal;
    // The current extension is "avi", so "Same Codec" video keeps "avi - Custom Setting". A
    // refusal never sets a label. MP4 leaves the arguments unchanged, OGG and WebM store "-c:a
    // copy", and FLV stores "-an". The MP4, OGG and WebM refusals all move the selection to 0.
    const AudioCase cases[] = {
        // A fresh dialog: video "Same Codec" keeps the file's own label.
        {".mp3", "Same Codec", true, true, "-c:a libmp3lame", -1, false, nullptr, "avi - Custom Setting"},
        {".aac", "Same Codec", true, true, "-c:a aac -strict -2", -1, false, nullptr, "avi - Custom Setting"},
        {"Same Codec", "Same Codec", false, false, "-c:a copy", -1, false, nullptr, "avi - Custom Setting"},
        // Codecs without a quality scale.
        {".ac3", ".wmv (wmv2)", true, false, "-c:a ac3", -1, false, nullptr, nullptr},
        {".ogg (flac)", ".mkv (vp8)", true, false, "-c:a flac", -1, false, nullptr, nullptr},
        {".wav", ".avi (H.263+)", true, false, "-c:a adpcm_ima_wav", -1, false, nullptr, nullptr},
        {".wma (wmav1)", ".wmv (wmv1)", true, false, "-c:a wmav1", -1, false, nullptr, nullptr},
        {".wma (wmav2)", ".wmv (wmv2)", true, false, "-c:a wmav2", -1, false, nullptr, nullptr},
        {".mka (vorbis)", ".mkv (theora)", true, true, "-c:a libvorbis", -1, false, nullptr, nullptr},
        {".ogg (vorbis)", ".3gp (mobile)", true, true, "-c:a libvorbis", -1, false, nullptr, nullptr},
        {"No Audio", ".avi (vp8)", false, false, "-an", -1, false, nullptr, nullptr},
        // MP4 refuses before storing: the string stays.
        {".wav", ".mp4 (libx264)", true, false, nullptr, 0, true, mp4, nullptr},
        {".ogg (flac)", ".mp4 (libx264)", true, false, nullptr, 0, true, mp4, nullptr},
        {".wma (wmav2)", ".mp4 (libx264)", true, false, nullptr, 0, true, mp4, nullptr},
        {".ac3", ".mp4 (libx264)", true, false, "-c:a ac3", -1, false, nullptr, nullptr},
        {"No Audio", ".mp4 (libx264)", false, false, "-an", -1, false, nullptr, nullptr},
        // OGG refuses after storing and falls back to copy.
        {".ac3", ".ogg (theora)", true, false, "-c:a copy", 0, true, ogg, nullptr},
        {"No Audio", ".ogg (theora)", false, false, "-c:a copy", 0, true, ogg, nullptr},
        {"Same Codec", ".ogg (theora)", false, false, "-c:a copy", -1, false, nullptr, nullptr},
        {".ogg (flac)", ".ogg (theora)", true, false, "-c:a flac", -1, false, nullptr, nullptr},
        // FLV turns a refused codec into no audio.
        {".wav", ".flv (libx264/H.264)", true, false, "-an", kNoAudioIndex, true, flv.c_str(), nullptr},
        {".opus", ".flv (libx264/H.264)", true, true, "-an", kNoAudioIndex, true, flv.c_str(), nullptr},
        {".mp3", ".flv (libx264/H.264)", true, true, "-c:a libmp3lame", -1, false, nullptr, nullptr},
        {"No Audio", ".flv (libx264/H.264)", false, false, "-an", -1, false, nullptr, nullptr},
        {"Same Codec", ".flv (libx264/H.264)", false, false, "-c:a copy", -1, false, nullptr, nullptr},
        // The newer audio entries: only Opus takes a quality level.
        {".opus", "Same Codec", true, true, "-c:a libopus", -1, false, nullptr, "avi - Custom Setting"},
        {".flac", ".mkv (h265)", true, false, "-c:a flac", -1, false, nullptr, nullptr},
        {".m4a (alac)", ".mkv (av1)", true, false, "-c:a alac", -1, false, nullptr, nullptr},
        {".m4a (alac)", ".mp4 (h265)", true, false, "-c:a alac", -1, false, nullptr, nullptr},
        {".opus", ".mp4 (libx264)", true, true, "-c:a libopus", -1, false, nullptr, nullptr},
        {".flac", ".mp4 (h265)", true, false, nullptr, 0, true, mp4, nullptr},
        {".opus", ".ogg (theora)", true, true, "-c:a copy", 0, true, ogg, nullptr},
        // WebM refuses like OGG, but takes Opus and no audio.
        {".opus", ".webm (vp9)", true, true, "-c:a libopus", -1, false, nullptr, nullptr},
        {".mka (vorbis)", ".webm (vp9)", true, true, "-c:a libvorbis", -1, false, nullptr, nullptr},
        {"No Audio", ".webm (vp9)", false, false, "-an", -1, false, nullptr, nullptr},
        {".flac", ".webm (vp9)", true, false, "-c:a copy", 0, true, webm, nullptr},
        {".aac", ".webm (vp9)", true, true, "-c:a copy", 0, true, webm, nullptr},
        {".opus", "No Video", true, true, "-c:a libopus", -1, false, nullptr, "opus - Custom Setting"},
        {".flac", "No Video", true, false, "-c:a flac", -1, false, nullptr, "flac - Custom Setting"},
        {".m4a (alac)", "No Video", true, false, "-c:a alac", -1, false, nullptr, "m4a (alac) - Custom Setting"},
        // No video: the audio entry names the container.
        {"No Audio", "No Video", false, false, "-an", -1, false, nullptr, "not chosen"},
        {".mka (vorbis)", "No Video", true, true, "-c:a libvorbis", -1, false, nullptr, "mka (vorbis) - Custom Setting"},
        {".ogg (vorbis)", "No Video", true, true, "-c:a libvorbis", -1, false, nullptr, "ogg (vorbis) - Custom Setting"},
        {"Same Codec", "No Video", false, false, "-c:a copy", -1, false, nullptr, "Same Audio Codec - Custom Setting"},
    };
    for (const AudioCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.audio) + " with " + c.video);
        // "avi" is the current extension, which appears only in the labels for "Same Codec" video.
        const AudioOutcome out = DecideAudioCodec(c.audio, c.video, "avi");
        EXPECT_EQ(c.enable, out.enableAudioOptions);
        EXPECT_EQ(c.quality, out.enableAudioQuality);
        EXPECT_EQ(c.audioArgs ? c.audioArgs : "<unchanged>", Show(out.audioArgs));
        EXPECT_EQ(c.selection, out.audioSelection);
        EXPECT_EQ(c.disable, out.disableAudioOptions);
        EXPECT_EQ(c.notice ? c.notice : "<none>", Show(out.notice));
        // Both sides of each comparison go through the same "<unchanged>" word, so a missing label
        // and a nullptr expectation agree.
        EXPECT_EQ(c.label ? c.label : "<unchanged>", Show(out.label));
    }
}

// ---------------------------------------------------------------- pieces and assembly

TEST(SettingsPieces, EachBoxEntryGivesItsPiece)
{
    // Each piece starts with a blank so that pieces can be joined end to end. "Same Size" adds
    // nothing, a WxH entry adds -s, and doubling uses a scale filter on the input's width and
    // height.
    const std::pair<const char*, const char*> sizes[] = {
        {"Same Size", ""},           {"160x120", " -s 160x120"}, {"1024x768", " -s 1024x768"},
        {"2x Original Size", " -vf scale=2*iw:2*ih"},
    };
    for (const auto& [choice, piece] : sizes)
        EXPECT_EQ(piece, SizePiece(choice)) << choice;
    EXPECT_EQ("", AspectPiece("Aspect (As-Is)"));
    // The aspect piece also ends with a blank, which leaves a double blank after it once the video
    // quality piece follows.
    EXPECT_EQ(" -aspect 4:3 ", AspectPiece("4:3"));
    EXPECT_EQ(" -aspect 16:9 ", AspectPiece("16:9"));
    // Preserve Quality, Medium and Low map to levels 1, 15 and 30 for video and for audio alike.
    // RewriteVideoQuality and RewriteAudioQuality later turn these levels into each codec's own
    // scale.
    EXPECT_EQ(" -q:v 1", VideoQualityPiece("Preserve Quality"));
    EXPECT_EQ(" -q:v 15", VideoQualityPiece("Medium"));
    EXPECT_EQ(" -q:v 30", VideoQualityPiece("Low"));
    EXPECT_EQ(" -q:a 1", AudioQualityPiece("Preserve Quality"));
    EXPECT_EQ(" -q:a 15", AudioQualityPiece("Medium"));
    EXPECT_EQ(" -q:a 30", AudioQualityPiece("Low"));
    // The box's heading "Channels" counts as stereo.
    EXPECT_EQ(" -ac 2", ChannelPiece("Channels"));
    EXPECT_EQ(" -ac 2", ChannelPiece("2 (stereo)"));
    EXPECT_EQ(" -ac 1", ChannelPiece("1 (mono)"));
}

// AssembleExtraArgs takes the pieces followed by the no-video and no-audio flags, as the cases
// below show.
TEST(SettingsAssembly, JoinsThePiecesInTheirOrderAndDropsAMissingStream)
{
    SettingsPieces defaults;
    defaults.videoQuality = " -q:v 1";
    defaults.audioQuality = " -q:a 1";
    defaults.channels = " -ac 2";
    // With neither stream missing, the three default pieces join in order: video quality, audio
    // quality, channels.
    EXPECT_EQ(" -q:v 1 -q:a 1 -ac 2", AssembleExtraArgs(defaults, false, false));
    // With both streams missing, every piece is dropped and the result is empty.
    EXPECT_EQ("", AssembleExtraArgs(defaults, true, true));

    SettingsPieces all;
    // The logo piece has no leading blank, because it comes first and the size piece brings its
    // own.
    all.logo = "-i \"/t/~tempImage.png\" -filter_complex \"overlay=main_w-overlay_w-10:main_h-overlay_h-10\"";
    all.size = " -vf scale=2*iw:2*ih";
    all.aspect = " -aspect 16:9 ";
    all.videoQuality = " -q:v 15";
    all.audioQuality = " -q:a 30";
    all.text = " -vf drawtext=\"x\"";
    all.crop = " -vf crop=320:200:0:20";
    all.channels = " -ac 1";
    // The order is logo, size, aspect, video quality, audio quality, text, crop, channels. The
    // double blank before -q:v 15 comes from the aspect piece's trailing blank.
    EXPECT_EQ(all.logo + " -vf scale=2*iw:2*ih -aspect 16:9  -q:v 15 -q:a 30 -vf drawtext=\"x\" -vf "
                         "crop=320:200:0:20 -ac 1",
              AssembleExtraArgs(all, false, false));
    // No video drops every video piece, the filters too.
    EXPECT_EQ(" -q:a 30 -ac 1", AssembleExtraArgs(all, true, false));
    // No audio with a logo: overlay, size, aspect and video quality.
    EXPECT_EQ(all.logo + " -vf scale=2*iw:2*ih -aspect 16:9  -q:v 15 -vf drawtext=\"x\" -vf crop=320:200:0:20",
              AssembleExtraArgs(all, false, true));
}

// ---------------------------------------------------------------- after the dialog

TEST(SettingsResult, ExtensionComesFromTheLabel)
{
    // The label's first word is the extension, except that "Same Audio Codec" takes the source's
    // extension. A source with none gives "mka": no dot, a dot only in a directory, a leading dot
    // or a trailing dot. A kept extension keeps its case. "not chosen" comes back as it is.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"mp4 (libx264) - Custom Setting", "/m/a.avi", "mp4"},
        {"Same Audio Codec - Custom Setting", "/m/song.flac", "flac"},
        // A source without an extension: Matroska audio holds any codec.
        {"Same Audio Codec - Custom Setting", "/m/noext", "mka"},
        {"Same Audio Codec - Custom Setting", "/home/u/music.d/song", "mka"},
        {"Same Audio Codec - Custom Setting", "/m/.hidden", "mka"},
        {"Same Audio Codec - Custom Setting", "/m/song.", "mka"},
        {"Same Audio Codec - Custom Setting", "/m.d/a.b/song.Opus", "Opus"},
        {"not chosen", "/m/a.avi", "not chosen"},
        // The source's own extension after "Same Codec" video, whatever its length.
        {"webm - Custom Setting", "/m/a.webm", "webm"},
        {"ts - Custom Setting", "/m/a.ts", "ts"},
        {"3gp (mobile) - Custom Setting", "/m/a.avi", "3gp"},
    };
    for (const auto& [label, path, extension] : cases)
        EXPECT_EQ(extension, ExtensionFromLabel(label, path)) << label;
}

// Video is rewritten before audio. Each codec maps levels 1/15/30 onto its own scale: libx264
// gives crf 10/25/40, libvpx 4/35/60, libx265 18/28/38, libvpx-vp9 15/35/55 plus -b:v 0, libsvtav1
// 20/35/50. For audio, AAC gives 192k/128k/64k and Opus 160k/96k/48k.
TEST(SettingsResult, QualityOptionsBecomeTheCodecsOwnScale)
{
    struct Case
    {
        const char* extra;
        const char* video;
        const char* audio;
        const char* expected;
    };
    // The double blank before -crf and the double blank before the audio option come from each
    // replaced option keeping its own blanks around the new text. FLAC, ALAC and copy audio keep "
    // -q:a 1" as it was.
    const Case cases[] = {
        // The defaults with libx264 and AAC.
        {" -q:v 1 -q:a 1 -ac 2", "-c:v libx264", "-c:a aac -strict -2", "  -crf 10  -b:a 192k -ac 2"},
        {" -q:v 15 -q:a 15 -ac 2", "-c:v libx264", "-c:a libmp3lame", "  -crf 25  -q:a 4 -ac 2"},
        {" -q:v 30 -q:a 30 -ac 1", "-c:v libvpx", "-c:a libvorbis", "  -crf 60  -q:a 1 -ac 1"},
        {" -q:v 1 -q:a 30 -ac 2", "-c:v libvpx", "-c:a aac -strict -2", "  -crf 4  -b:a 64k -ac 2"},
        {" -q:v 15 -q:a 1 -ac 2", "-c:v libvpx", "-c:a libvorbis", "  -crf 35  -q:a 10 -ac 2"},
        {" -q:v 1 -q:a 1 -ac 2", "-c:v libtheora", "-c:a libmp3lame",
         "  -flags:v qscale -global_quality:v \"10*QP2LAMBDA\"  -q:a 0 -ac 2"},
        {" -q:v 15", "-c:v libtheora", "-an", "  -flags:v qscale -global_quality:v \"6*QP2LAMBDA\""},
        {" -q:v 30 -ac 2", "-c:v libtheora", "-c:a copy", "  -flags:v qscale -global_quality:v \"2*QP2LAMBDA\" -ac 2"},
        {" -q:v 30 -q:a 15 -ac 2", "-c:v libx264", "-c:a aac -strict -2", "  -crf 40  -b:a 128k -ac 2"},
        // The newer codecs, measured to give three distinct sizes.
        {" -q:v 1 -q:a 1 -ac 2", "-c:v libx265", "-c:a libopus", "  -crf 18  -b:a 160k -ac 2"},
        {" -q:v 15 -q:a 15 -ac 2", "-c:v libx265 -tag:v hvc1", "-c:a libopus", "  -crf 28  -b:a 96k -ac 2"},
        {" -q:v 30 -q:a 30 -ac 2", "-c:v libx265", "-c:a libopus", "  -crf 38  -b:a 48k -ac 2"},
        {" -q:v 1 -q:a 1 -ac 2", "-c:v libvpx-vp9", "-c:a flac", "  -crf 15 -b:v 0 -q:a 1 -ac 2"},
        {" -q:v 15 -ac 2", "-c:v libvpx-vp9", "-an", "  -crf 35 -b:v 0 -ac 2"},
        {" -q:v 30 -ac 2", "-c:v libvpx-vp9", "-c:a alac", "  -crf 55 -b:v 0 -ac 2"},
        {" -q:v 1 -q:a 1 -ac 2", "-c:v libsvtav1", "-c:a alac", "  -crf 20 -q:a 1 -ac 2"},
        {" -q:v 15 -q:a 1 -ac 2", "-c:v libsvtav1", "-c:a copy", "  -crf 35 -q:a 1 -ac 2"},
        {" -q:v 30 -q:a 1 -ac 2", "-c:v libsvtav1", "-c:a copy", "  -crf 50 -q:a 1 -ac 2"},
        // No blank after the last option: level 1 is not recognised.
        {" -q:v 1", "-c:v libx264", "-an", " -q:v 1"},
        // Codecs with their own -q scale keep it.
        {" -q:v 1 -q:a 1 -ac 2", "-c:v mpeg4", "-c:a ac3", " -q:v 1 -q:a 1 -ac 2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.video) + " / " + c.audio + ": " + c.extra);
        // The audio rewrite sees the already rewritten video options, so the two must not match
        // each other's output.
        EXPECT_EQ(c.expected, RewriteAudioQuality(RewriteVideoQuality(c.extra, c.video), c.audio));
    }
}

TEST(SettingsResult, FormatRules)
{
    // In these cases the FLV sample rate is needed only with an FLV label and a -q:a of 0, which
    // is what MP3 at level 1 becomes. Another -q:a value or another container gives false.
    EXPECT_TRUE(NeedsFlvSampleRate("flv (libx264/H.264) - Custom Setting", "  -crf 10  -q:a 0 -ac 2"));
    EXPECT_FALSE(NeedsFlvSampleRate("flv (libx264/H.264) - Custom Setting", "  -crf 10  -q:a 600 -ac 2"));
    EXPECT_FALSE(NeedsFlvSampleRate("mp4 (libx264) - Custom Setting", "  -crf 10  -q:a 0 -ac 2"));

    // A 3GP label with neither AAC nor "-an" audio asks the question.
    EXPECT_TRUE(NeedsThreeGpAudioQuestion("3gp (mobile) - Custom Setting", "-c:a libmp3lame"));
    EXPECT_FALSE(NeedsThreeGpAudioQuestion("3gp (mobile) - Custom Setting", "-an"));
    EXPECT_FALSE(NeedsThreeGpAudioQuestion("3gp (mobile) - Custom Setting", "-c:a aac -strict -2"));
    // A 3GP source whose video is kept: the label starts with the file's extension.
    EXPECT_TRUE(NeedsThreeGpAudioQuestion("3gp - Custom Setting", "-c:a copy"));

    // Copied video with a -vf or -filter_complex filter is flagged. A plain -s size, or video that
    // is re-encoded, is not.
    EXPECT_TRUE(FiltersOnCopiedVideo("-c:v copy", " -vf scale=2*iw:2*ih -q:v 1"));
    EXPECT_TRUE(FiltersOnCopiedVideo("-c:v copy", "-i \"x.png\" -filter_complex \"overlay\" -q:v 1"));
    EXPECT_FALSE(FiltersOnCopiedVideo("-c:v copy", " -s 640x480 -q:v 1"));
    EXPECT_FALSE(FiltersOnCopiedVideo("-c:v libx264", " -vf scale=2*iw:2*ih"));

    // Copied audio is flagged only when the channels piece asks for mono. The stereo default " -ac
    // 2" and re-encoded audio pass.
    EXPECT_TRUE(ChannelsOnCopiedAudio("-c:a copy", " -q:v 1 -q:a 1 -ac 1"));
    EXPECT_FALSE(ChannelsOnCopiedAudio("-c:a copy", " -q:v 1 -q:a 1 -ac 2"));
    EXPECT_FALSE(ChannelsOnCopiedAudio("-c:a libmp3lame", " -ac 1"));
}

// ---------------------------------------------------------------- crop detection output

TEST(CropDetection, TheLastCropLineCountsNotTheLastEqualsSign)
{
    wxArrayString lines;
    lines.Add("Input #0, matroska,webm, from 'clip.mkv':");
    lines.Add("[Parsed_cropdetect_1 @ 0x55] x1:0 x2:639 y1:64 y2:415 w:640 h:352 x:0 y:64 pts:0 t:0.000000 "
              "crop=640:352:0:64");
    lines.Add("[Parsed_cropdetect_1 @ 0x55] x1:0 x2:639 y1:62 y2:417 w:640 h:352 x:0 y:64 pts:25 t:1.000000 "
              "crop=640:354:0:62");
    lines.Add("frame=    1 fps=0.0 q=8.5 Lsize=N/A time=00:00:01.00 bitrate=N/A speed=10.3x");
    lines.Add("video:12kB audio:0kB subtitle:0kB other streams:0kB global headers:0kB muxing overhead: unknown");
    // Two detector lines give different values, and the later line's crop=640:354:0:62 is
    // returned. The frame and summary lines after it hold '=' signs but no detector tag.
    EXPECT_EQ("640:354:0:62", CropValueFromLines(lines));
}

// A value in a name or a tag, which FFmpeg echoes in its descriptions, is no
// measurement.
TEST(CropDetection, OnlyTheDetectorsOwnLinesCount)
{
    wxArrayString lines;
    lines.Add("Input #0, wav, from '/m/crop=16:16:0:0.avi':");
    lines.Add("  Metadata:");
    lines.Add("    title           : crop=16:16:0:0");
    lines.Add("                    : [Parsed_cropdetect_1 @ 0x1] crop=8:8:0:0");
    lines.Add("Output #0, image2, to '/tmp/crop=32:32:0:0.jpg':");
    lines.Add("[mjpeg @ 0x2] crop=24:24:0:0");
    // None of these lines starts with the detector's tag. The crop text sits in a file name, a
    // metadata value, after leading blanks and a colon, or behind another filter's tag, so nothing
    // is found.
    EXPECT_EQ("", CropValueFromLines(lines));
    lines.Add("[Parsed_cropdetect_1 @ 0x55] x1:0 x2:319 y1:30 y2:209 w:320 h:180 x:0 y:30 pts:0 t:0.0 crop=320:180:0:30");
    lines.Add("    comment         : crop=16:16:0:0");
    // A crop text in metadata after the detector's line does not replace the value that line gave.
    EXPECT_EQ("320:180:0:30", CropValueFromLines(lines));
}

TEST(CropDetection, NothingUsableGivesNothing)
{
    wxArrayString none;
    none.Add("frame=    0 fps=0.0 q=0.0 Lsize=N/A time=00:00:00.00 bitrate=N/A speed=   0x");
    none.Add("Output file is empty, nothing was encoded");
    EXPECT_EQ("", CropValueFromLines(none));
    // Lines without a detector tag, and an empty list, both give an empty value.
    EXPECT_EQ("", CropValueFromLines(wxArrayString()));

    // A frame that is black all over measures a negative size.
    wxArrayString black;
    black.Add("[Parsed_cropdetect_1 @ 0x5] x1:319 x2:0 y1:239 y2:0 w:-318 h:-238 x:318 y:238 pts:0 t:0.0 "
              "crop=-318:-238:318:238");
    black.Add("[Parsed_cropdetect_1 @ 0x5] crop=320:abc:0:0");
    // Neither the negative size nor the non-numeric height passes, so the result is empty rather
    // than either value.
    EXPECT_EQ("", CropValueFromLines(black));
}

TEST(CropDetection, OnlyFourPlainWholeNumbersCount)
{
    // The value must have exactly four fields of digits only, with nothing after them. Leading
    // zeros are kept as written. Any sign is refused, even on a zero offset. Width and height must
    // not be zero, while x and y may be. A field too large to hold is refused.
    const std::pair<const char*, const char*> cases[] = {
        {"crop=640:352:0:64", "640:352:0:64"},
        {"crop=0640:0352:00:064", "0640:0352:00:064"},
        {"crop=640:352:0", ""},
        {"crop=640:352:0:64:1", ""},
        {"crop=640::0:64", ""},
        {"crop=:352:0:64", ""},
        {"crop=640:352:0:", ""},
        {"crop=+640:352:0:64", ""},
        {"crop=640:-352:0:64", ""},
        {"crop=640:352:-0:64", ""},
        {"crop=0:352:0:64", ""},
        {"crop=640:0:0:64", ""},
        {"crop=640:352:0:64x", ""},
        {"crop=99999999999999999999:352:0:64", ""},
    };
    for (const auto& [line, value] : cases)
    {
        wxArrayString lines;
        // Each value is placed behind the detector's tag, so only the value rules decide the
        // result.
        lines.Add(wxString("[Parsed_cropdetect_1 @ 0x5] ") + line);
        EXPECT_EQ(value, CropValueFromLines(lines)) << line;
    }
}
