// The settings dialog in the real main window: its initial state, the codec
// handlers with their messages, the filters, and what the advanced-settings
// command makes of the result.
#include "app/AppPaths.h"
#include "mainwin/FileList.h"
#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"
#include "settings/CodecRules.h"
#include "tests/gui/SettingsDriver.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/stattext.h>

namespace
{
// Text the video warning must match, shown after OK when a size, aspect or similar video option
// was chosen under a codec and the video box then went back to "Same Codec".
const char* const kVideoWarning = "If modifying the video with options, you'll need to manually\nselect a Video Codec "
                                  "even if it's the same one, otherwise\nchanges won't be made.";
// Matching text for the audio side, shown when a channel count was chosen under an audio codec and
// the audio box then went back to "Same Codec".
const char* const kAudioWarning = "If modifying the audio stream channels (mono/stereo),\nyou'll need to manually "
                                  "re-select the Audio Codec even\nif it's the same one, otherwise changes won't be "
                                  "made.";
// The same error text is expected in two cases: when the logo chooser is cancelled, and when the
// chosen file cannot be read as a picture.
const char* const kPictureError = "An error occured and the image could not be processed!";
// Asked after text for embedding has been entered; the answer sets whether the text scrolls.
const char* const kScrollQuestion = "Would you like the text to be scrolled ?";

// Reads every entry of a combo box in list order, so the result can be compared whole against an
// expected vector. An empty box gives an empty vector.
std::vector<wxString> Entries(wxComboBox* box)
{
    // Entries are collected by index rather than by the shown value, so disabled or unselected
    // rows still count.
    std::vector<wxString> entries;
    for (unsigned i = 0; i < box->GetCount(); ++i)
        entries.push_back(box->GetString(i));
    return entries;
}

// Which of the option controls take input.
std::string EnabledState(const CustomSettings& s)
{
    // Builds one character per control in a fixed order: size, aspect, video quality, text, logo,
    // border, channels, audio quality. For example, "11111100" means all six video controls take
    // input while channels and audio quality do not, and "11101000" means text and border are
    // locked while a logo is checked.
    std::string out;
    for (wxWindow* w : std::initializer_list<wxWindow*>{s.m_videoSizeCombo, s.m_aspectCombo, s.m_videoQualityCombo,
                                                        s.m_embedTextCheck, s.m_embedLogoCheck,
                                                        s.m_removeBorderCheck, s.m_channelsCombo,
                                                        s.m_audioQualityCombo})
        out += w->IsEnabled() ? '1' : '0';
    return out;
}

// A solid picture of a colour, for the logo.
wxString MakePicture(const TempFolder& dir, const wxString& name, int size, unsigned char r, unsigned char g,
                     unsigned char b)
{
    // A new image of the given side length. SetRGB over the full rectangle paints it one colour,
    // so the chooser gets a small, valid PNG.
    wxImage picture(size, size);
    picture.SetRGB(wxRect(0, 0, size, size), r, g, b);
    const wxString path = dir.Path(name);
    // A failed save is reported through EXPECT_TRUE, but the path is still returned, so later
    // checks fail with their own messages.
    EXPECT_TRUE(picture.SaveFile(path, wxBITMAP_TYPE_PNG));
    return path;
}
}

// Opens the dialog on a freshly added clip and checks its layout, the reset codec strings, the
// combo contents, the disabled controls and the default button. It then checks that Cancel leaves
// no format and that Convert refuses to run.
TEST_F(SettingsTest, OpensWithItsDefaultsAndResetsThePreset)
{
    // The row is kept so that it can be selected again before Convert is clicked at the end.
    const long row = AddAndSelect(TestClip("defaults.avi", 1));
    // Setting a non-copy video string first makes the reset to "-c:v copy" inside the dialog
    // visible.
    Click(m_frame, 2006); // the MP4 preset, which the dialog replaces
    EXPECT_EQ("-c:v libx264", m_frame->m_videoArgs);

    // Configure runs the callback while the dialog is open and then closes it with the given
    // button, here Cancel.
    Configure(
        [&](CustomSettings& s) {
            EXPECT_EQ("Conversion settings for: defaults.avi", s.GetTitle());
            // The dialog has a fixed size and cannot be resized by the user.
            EXPECT_EQ(wxSize(540, 260), s.GetSize());
            EXPECT_FALSE(s.HasFlag(wxRESIZE_BORDER));
            // The strings have already been reset by the time the dialog is shown: both streams
            // are copied, there are no extra arguments, and the format text is the source
            // extension plus " - Custom Setting".
            EXPECT_EQ("-c:v copy", m_frame->m_videoArgs);
            EXPECT_EQ("-c:a copy", m_frame->m_audioArgs);
            EXPECT_EQ("", m_frame->m_extraArgs);
            EXPECT_EQ("avi - Custom Setting", m_frame->m_formatText->GetValue());

            // The boxes show the codec tables, row by row.
            std::vector<wxString> videoLabels, audioLabels;
            // The combo rows must match the codec tables entry for entry and in the same order,
            // because a row is identified by its position in the table.
            for (size_t i = 0; i < kVideoCodecCount; ++i)
                videoLabels.push_back(kVideoCodecs[i].label);
            for (size_t i = 0; i < kAudioCodecCount; ++i)
                audioLabels.push_back(kAudioCodecs[i].label);
            EXPECT_EQ(videoLabels, Entries(s.m_videoCodecCombo));
            EXPECT_EQ(audioLabels, Entries(s.m_audioCodecCombo));
            EXPECT_EQ((std::vector<wxString>{"Same Size", "160x120", "320x240", "640x480", "800x600", "1024x768",
                                             "2x Original Size"}),
                      Entries(s.m_videoSizeCombo));
            EXPECT_EQ((std::vector<wxString>{"Channels", "2 (stereo)", "1 (mono)"}), Entries(s.m_channelsCombo));
            const std::pair<wxComboBox*, const char*> shown[] = {
                {s.m_videoCodecCombo, "Same Codec"},       {s.m_videoSizeCombo, "Same Size"},
                {s.m_aspectCombo, "Aspect (As-Is)"},       {s.m_videoQualityCombo, "Preserve Quality"},
                {s.m_audioCodecCombo, "Same Codec"},       {s.m_channelsCombo, "Channels"},
                {s.m_audioQualityCombo, "Preserve Quality"},
            };
            for (const auto& [box, text] : shown)
                EXPECT_EQ(text, box->GetValue());
            EXPECT_EQ("Embed  Logo", s.m_embedLogoCheck->GetLabel());
            EXPECT_EQ("Embed Text", s.m_embedTextCheck->GetLabel());
            EXPECT_EQ("Remove Border", s.m_removeBorderCheck->GetLabel());
            // Looking each control up by its window id must return the same pointer the dialog
            // exposes as a member.
            EXPECT_EQ(s.m_embedTextCheck, s.FindWindow(4005));
            EXPECT_EQ(s.m_embedLogoCheck, s.FindWindow(4012));
            EXPECT_EQ(s.m_channelsCombo, s.FindWindow(4010));
            for (wxCheckBox* box : {s.m_embedTextCheck, s.m_embedLogoCheck, s.m_removeBorderCheck})
                EXPECT_FALSE(box->IsChecked());
            // Only the codec boxes and the buttons take input.
            EXPECT_EQ("00000000", EnabledState(s));
            // The two codec boxes stay enabled even though every option control is locked, so the
            // user can still pick a codec.
            EXPECT_TRUE(s.m_videoCodecCombo->IsEnabled());
            EXPECT_TRUE(s.m_audioCodecCombo->IsEnabled());
            EXPECT_TRUE(s.FindWindow(wxID_OK)->IsEnabled());
            EXPECT_TRUE(s.FindWindow(wxID_CANCEL)->IsEnabled());
            // OK is both the default button and the affirmative id, so Enter confirms the dialog.
            EXPECT_EQ(s.FindWindow(wxID_OK), s.GetDefaultItem());
            EXPECT_EQ(wxID_OK, s.GetAffirmativeId());
        },
        wxID_CANCEL);

    // Cancel: no format, and Convert says so.
    EXPECT_EQ("not chosen", m_frame->m_formatText->GetValue());
    // After Cancel the extension is "not chosen", yet the extra arguments have still been
    // assembled from the default qualities and two channels.
    EXPECT_EQ("not chosen", m_frame->m_extension);
    EXPECT_EQ(" -q:v 1 -q:a 1 -ac 2", m_frame->m_extraArgs);
    // An output folder is set and the row selected so that the only reason left for Convert to
    // refuse is the missing format.
    TempFolder out("out");
    ChooseFolder(out.Dir());
    Select(row);
    wxTEST_DIALOG(Click(m_frame, ID_CONVERT),
                  ExpectMessage("Selection required", "You haven't selected a conversion format"));
}

// With a clip added but no row selected, Advanced only shows the warning. The one expected dialog
// in the list is that message, so the settings dialog must not open.
TEST_F(SettingsTest, WithoutASelectedRowOnlyWarns)
{
    AddClip(TestClip("nosel.avi", 1));
    // A selected row of -1 means nothing is selected. The assertion stops the test if adding the
    // clip already selected it.
    ASSERT_EQ(-1, m_frame->m_selectedRow);
    wxTEST_DIALOG(Click(m_frame, ID_ADVANCED),
                  ExpectMessage("Warning...",
                                "You need to select a file before setting\nadvanced conversion options.", wxID_OK,
                                wxICON_EXCLAMATION));
}

// Walks through codec pairings inside one dialog. The expected messages are listed in the order
// the refusals occur, and each one must appear in that order.
TEST_F(SettingsTest, CodecChoicesSetTheStringsAndTurnBackWhatDoesNotPair)
{
    AddAndSelect(TestClip("pairs.mkv", 1));
    wxTEST_DIALOG(
        Click(m_frame, ID_ADVANCED),
        WithSettings([&](CustomSettings& s) {
            // OGG video against "Same Codec" audio: turned back.
            Choose(s.m_videoCodecCombo, ".ogg (theora)");
            // A refused choice puts the box back to "Same Codec" and leaves both the string and
            // the format text as they were.
            EXPECT_EQ("Same Codec", s.m_videoCodecCombo->GetValue());
            EXPECT_EQ("-c:v copy", m_frame->m_videoArgs);
            EXPECT_EQ("mkv - Custom Setting", m_frame->m_formatText->GetValue());
            // Both streams are copied, so every option control stays locked.
            EXPECT_EQ("00000000", EnabledState(s));

            // vp8, then MP4 against WAV audio: refused, the vp8 string stays.
            Choose(s.m_videoCodecCombo, ".avi (vp8)");
            // An accepted codec changes the video string and rewrites the format text from the
            // entry's label.
            EXPECT_EQ("-c:v libvpx", m_frame->m_videoArgs);
            EXPECT_EQ("avi (vp8) - Custom Setting", m_frame->m_formatText->GetValue());
            EXPECT_EQ("11111100", EnabledState(s));
            Choose(s.m_audioCodecCombo, ".wav");
            EXPECT_EQ("11111110", EnabledState(s)); // no quality scale for WAV
            // MP4 paired with WAV is refused: the box goes back to "Same Codec", but m_videoArgs
            // still holds libvpx, so the box and the string now disagree.
            Choose(s.m_videoCodecCombo, ".mp4 (libx264)");
            EXPECT_EQ("Same Codec", s.m_videoCodecCombo->GetValue());
            EXPECT_EQ("-c:v libvpx", m_frame->m_videoArgs);

            // MP4 with AAC, then WAV again: the audio side is turned back.
            Choose(s.m_audioCodecCombo, ".aac");
            Choose(s.m_videoCodecCombo, ".mp4 (libx264)");
            EXPECT_EQ("-c:v libx264", m_frame->m_videoArgs);
            EXPECT_EQ("11111111", EnabledState(s));
            Choose(s.m_audioCodecCombo, ".wav");
            EXPECT_EQ("Same Codec", s.m_audioCodecCombo->GetValue());
            EXPECT_EQ("-c:a aac -strict -2", m_frame->m_audioArgs);
            EXPECT_EQ("11111100", EnabledState(s));

            // FLV refuses WAV by dropping the audio.
            Choose(s.m_audioCodecCombo, ".mp3");
            // FLV handles WAV differently from MP4: instead of turning the box back, it switches
            // to "No Audio" and "-an", and keeps FLV as the format.
            Choose(s.m_videoCodecCombo, ".flv (libx264/H.264)");
            Choose(s.m_audioCodecCombo, ".wav");
            EXPECT_EQ("No Audio", s.m_audioCodecCombo->GetValue());
            EXPECT_EQ("-an", m_frame->m_audioArgs);
            EXPECT_EQ("flv (libx264/H.264) - Custom Setting", m_frame->m_formatText->GetValue());

            // No video and no audio: nothing to convert.
            Choose(s.m_videoCodecCombo, "No Video");
            EXPECT_EQ("-vn", m_frame->m_videoArgs);
            EXPECT_EQ("not chosen", m_frame->m_formatText->GetValue());
            EXPECT_EQ("00000000", EnabledState(s));
            // A real audio codec alone is enough to bring a format back, and that format is taken
            // from the audio entry.
            Choose(s.m_audioCodecCombo, ".mka (vorbis)");
            EXPECT_EQ("mka (vorbis) - Custom Setting", m_frame->m_formatText->GetValue());
        }),
        ExpectMessage("Selection Required...",
                      "The video format (OGG) you've selected is not\ncompatible with the currently selected "
                      "audio\ncodec. Please select another video or audio codec.",
                      wxID_OK, wxICON_INFORMATION),
        ExpectMessage("Selection Required...",
                      "The audio codec you've selected is not available\nfor the MP4 video codec you've selected. "
                      "Please\nselect another video codec."),
        ExpectMessage("Selection Required...",
                      "The audio codec you've selected is not available for\nthe MP4 video codec you've "
                      "selected. Please select\nanother audio codec."),
        ExpectMessage("Selection Required...", "FLV format is only available with AAC or MP3 audio codec.\nPlease "
                                               "select another video or audio codec."));
    // Audio only: the extension comes from the audio entry.
    EXPECT_EQ("mka", m_frame->m_extension);
    // No video quality piece appears after OK, because the video stream is dropped. Vorbis at best
    // quality contributes "-q:a 10".
    EXPECT_EQ("-c:a libvorbis", m_frame->m_audioArgs);
    EXPECT_EQ("  -q:a 10 -ac 2", m_frame->m_extraArgs);
}

// 3GP accepts only AAC. One question is asked inside the dialog when 3GP is chosen, and a second,
// differently worded one after OK if another audio codec was picked later.
TEST_F(SettingsTest, ThreeGpAsksForAacInTheDialogAndAgainAfterIt)
{
    AddAndSelect(TestClip("mobile.avi", 1));
    // The in-dialog question; its title text differs from the one used by the other refusals.
    const char* question = "Only AAC audio codec is available for the 3GP format.\nWould you like to switch to AAC "
                           "audio format,\notherwise the conversion will be with no audio.";
    const char* after = "Only 'aac' audio codec is available for the 3gp format.\nWould you like to switch to 'aac' "
                        "audio format,\notherwise the conversion will be with no audio.";
    // "Same Codec" audio: Yes shows AAC but leaves the audio options as they were.
    wxTEST_DIALOG(Click(m_frame, ID_ADVANCED), WithSettings([&](CustomSettings& s) {
                      Choose(s.m_videoCodecCombo, ".3gp (mobile)");
                      EXPECT_EQ(".aac", s.m_audioCodecCombo->GetValue());
                      EXPECT_EQ("-c:a aac -strict -2", m_frame->m_audioArgs);
                      EXPECT_EQ("-c:v mpeg4", m_frame->m_videoArgs);
                      EXPECT_EQ("11111100", EnabledState(s));
                      EXPECT_EQ("3gp (mobile) - Custom Setting", m_frame->m_formatText->GetValue());
                  }),
                  ExpectMessage("Seletion Required...", question, wxID_YES, wxICON_INFORMATION));
    // The extension comes from the 3GP video entry.
    EXPECT_EQ("3gp", m_frame->m_extension);

    // MP3: No drops the audio; MP3 picked again afterwards is caught after OK.
    for (int answer : {wxID_YES, wxID_NO})
    {
        // Answering No inside the dialog drops the audio. MP3 picked again afterwards is accepted
        // while the dialog is open, and is caught by the second question after OK.
        wxTEST_DIALOG(Click(m_frame, ID_ADVANCED), WithSettings([&](CustomSettings& s) {
                          Choose(s.m_audioCodecCombo, ".mp3");
                          Choose(s.m_videoCodecCombo, ".3gp (mobile)");
                          EXPECT_EQ("No Audio", s.m_audioCodecCombo->GetValue());
                          EXPECT_EQ("-an", m_frame->m_audioArgs);
                          EXPECT_EQ("11111100", EnabledState(s));
                          Choose(s.m_audioCodecCombo, ".mp3");
                          EXPECT_EQ("-c:a libmp3lame", m_frame->m_audioArgs);
                      }),
                      ExpectMessage("Seletion Required...", question, wxID_NO),
                      ExpectMessage("Seletion Needed...", after, answer, wxICON_EXCLAMATION));
        // The second answer decides the final audio string: Yes switches to AAC and No drops the
        // audio, while the extension stays 3gp either way.
        EXPECT_EQ(answer == wxID_YES ? "-c:a aac -strict -2" : "-an", m_frame->m_audioArgs);
        EXPECT_EQ("3gp", m_frame->m_extension);
    }
}

// Checks the extra-argument string assembled after OK for several quality, size, aspect and
// channel choices.
TEST_F(SettingsTest, QualityAndFormatRulesAfterOk)
{
    AddAndSelect(TestClip("rules.avi", 1));
    // FLV with MP3 at the best quality gets 44.1 kHz.
    Configure([](CustomSettings& s) {
        Choose(s.m_audioCodecCombo, ".mp3");
        Choose(s.m_videoCodecCombo, ".flv (libx264/H.264)");
    });
    EXPECT_EQ("flv", m_frame->m_extension);
    // FLV with MP3 at the default best quality gives "-crf 10" and "-q:a 0", and the FLV rule
    // appends "-ar 44100" after the channels.
    EXPECT_EQ("  -crf 10  -q:a 0 -ac 2 -ar 44100", m_frame->m_extraArgs);

    // Medium video, low audio, a size, an aspect, mono.
    Configure([](CustomSettings& s) {
        Choose(s.m_audioCodecCombo, ".aac");
        Choose(s.m_videoCodecCombo, ".flv (libx264/H.264)");
        Choose(s.m_videoQualityCombo, "Medium");
        Choose(s.m_audioQualityCombo, "Low");
        Choose(s.m_videoSizeCombo, "640x480");
        // Only the last size counts: 640x480 is replaced, not added.
        Choose(s.m_videoSizeCombo, "800x600");
        Choose(s.m_aspectCombo, "4:3");
        Choose(s.m_channelsCombo, "1 (mono)");
    });
    // Pieces appear in this order: size, aspect, video quality, audio quality, channels. Medium
    // becomes "-crf 25", Low AAC becomes "-b:a 64k", and mono becomes "-ac 1".
    EXPECT_EQ(" -s 800x600 -aspect 4:3   -crf 25  -b:a 64k -ac 1", m_frame->m_extraArgs);

    // Theora keeps its quoted expression; no audio leaves -q:v 1 at the end alone for x264.
    Configure([](CustomSettings& s) {
        Choose(s.m_audioCodecCombo, ".mka (vorbis)");
        Choose(s.m_videoCodecCombo, ".mkv (theora)");
    });
    // The theora quality expression keeps its embedded double quotes, and vorbis at best quality
    // gives "-q:a 10".
    EXPECT_EQ("  -flags:v qscale -global_quality:v \"10*QP2LAMBDA\"  -q:a 10 -ac 2", m_frame->m_extraArgs);
    Configure([](CustomSettings& s) {
        Choose(s.m_audioCodecCombo, "No Audio");
        Choose(s.m_videoCodecCombo, ".mp4 (libx264)");
    });
    // With no audio, the channel piece "-ac" is left out as well as the audio quality.
    EXPECT_EQ(" -q:v 1", m_frame->m_extraArgs);
    EXPECT_EQ("mp4", m_frame->m_extension);
}

// Options chosen under a codec survive when the codec box returns to copying; the dialog warns
// about them after OK instead of clearing them.
TEST_F(SettingsTest, OptionsOnCopiedStreamsAreCaught)
{
    AddAndSelect(TestClip("copied.avi", 1));
    // A size filter chosen under a codec, then the codec set back to copy.
    wxTEST_DIALOG(Click(m_frame, ID_ADVANCED), WithSettings([](CustomSettings& s) {
                      // The size box locks when the codec goes back to "Same Codec" but still
                      // shows its value.
                      Choose(s.m_videoCodecCombo, ".wmv (wmv2)");
                      Choose(s.m_videoSizeCombo, "2x Original Size");
                      Choose(s.m_videoCodecCombo, "Same Codec");
                      EXPECT_FALSE(s.m_videoSizeCombo->IsEnabled());
                      EXPECT_EQ("2x Original Size", s.m_videoSizeCombo->GetValue());
                  }),
                  ExpectMessage("Selection Required...", kVideoWarning, wxID_OK, wxICON_EXCLAMATION));
    // After the video warning with both boxes on "Same Codec", no format is left and the extension
    // is "not chosen".
    EXPECT_EQ("not chosen", m_frame->m_formatText->GetValue());
    EXPECT_EQ("not chosen", m_frame->m_extension);

    // Mono chosen under a codec, then the audio set back to copy: warned, kept.
    wxTEST_DIALOG(Click(m_frame, ID_ADVANCED), WithSettings([](CustomSettings& s) {
                      // On the audio side the video codec stays xvid, so the format survives the
                      // warning.
                      Choose(s.m_videoCodecCombo, ".avi (xvid/divx)");
                      Choose(s.m_audioCodecCombo, ".ac3");
                      Choose(s.m_channelsCombo, "1 (mono)");
                      Choose(s.m_audioCodecCombo, "Same Codec");
                  }),
                  ExpectMessage("Selection Required...", kAudioWarning, wxID_OK, wxICON_EXCLAMATION));
    // The extension comes from the xvid entry, and the mono choice still reaches the string as
    // "-ac 1" although the audio is copied.
    EXPECT_EQ("avi", m_frame->m_extension);
    EXPECT_EQ(" -q:v 1 -q:a 1 -ac 1", m_frame->m_extraArgs);
}

// For a source with only audio, choosing "No Video" keeps the source's audio codec, and the
// extension comes from the source file's name.
TEST_F(SettingsTest, SameAudioCodecWithoutVideoKeepsTheSourceExtension)
{
    AddAndSelect(TestClip("song.flac", 1, false, true));
    Configure([&](CustomSettings& s) {
        Choose(s.m_videoCodecCombo, "No Video");
        EXPECT_EQ("Same Audio Codec - Custom Setting", m_frame->m_formatText->GetValue());
    });
    // The extension is read from the clip's own name, because no codec entry was chosen.
    EXPECT_EQ("flac", m_frame->m_extension);
    EXPECT_EQ(" -q:a 1 -ac 2", m_frame->m_extraArgs);
}

// The text, logo and border filters lock one another out while one is checked. A cancelled or
// failed entry leaves its box unchecked and frees the others again.
TEST_F(SettingsTest, TheFiltersExcludeEachOther)
{
    AddAndSelect(TestClip("filters.avi", 1));
    TempFolder pictures("pictures");
    // A 100 x 100 red PNG that is scaled down when it is used as a logo.
    const wxString logo = MakePicture(pictures, "logo.png", 100, 255, 0, 0);
    wxTEST_DIALOG(
        Click(m_frame, ID_ADVANCED),
        WithSettings([&](CustomSettings& s) {
            Choose(s.m_videoCodecCombo, ".avi (msmpeg4v2)");
            // Text entry cancelled: unchecked, all three free again.
            Tick(s.m_embedTextCheck);
            // Cancelling the text entry unchecks the box again, so nothing is locked by it.
            EXPECT_FALSE(s.m_embedTextCheck->IsChecked());
            EXPECT_EQ("11111100", EnabledState(s));
            // Text typed, no scrolling.
            Tick(s.m_embedTextCheck);
            EXPECT_EQ("Hello", s.m_embedText);
            EXPECT_FALSE(s.m_scrollText);
            // With text checked, the logo and border boxes lock, as do the audio controls, because
            // the audio is copied.
            EXPECT_EQ("11110000", EnabledState(s));
            Tick(s.m_embedTextCheck, false);
            EXPECT_EQ("11111100", EnabledState(s));
            // Picture chooser cancelled: the error, nothing checked.
            Tick(s.m_embedLogoCheck);
            EXPECT_FALSE(s.m_embedLogoCheck->IsChecked());
            // After a cancelled logo chooser no overlay arguments are left behind.
            EXPECT_EQ("", s.m_logoArgs);
            EXPECT_EQ("11111100", EnabledState(s));
        }),
        ExpectText("", wxID_CANCEL), ExpectText("Hello"),
        ExpectMessage("Scroll Text ?", kScrollQuestion, wxID_NO, wxICON_INFORMATION), ExpectLogo(logo, wxID_CANCEL),
        ExpectMessage("Error...", kPictureError, wxID_OK, wxICON_EXCLAMATION));
    // An unchecked text box contributes nothing.
    EXPECT_EQ(" -q:v 1 -q:a 1 -ac 2", m_frame->m_extraArgs);

    // The second dialog checks what is produced when a logo and text are actually chosen.
    wxTEST_DIALOG(
        Click(m_frame, ID_ADVANCED),
        WithSettings([&](CustomSettings& s) {
            Choose(s.m_videoCodecCombo, ".avi (msmpeg4v2)");
            // A picture: scaled to 48 x 48 in the run's temporary folder.
            Tick(s.m_embedLogoCheck);
            // The scaled copy of the logo goes into the run's temporary folder under a fixed name,
            // and the overlay reads it as a second input.
            const wxString scaled = AppPaths::TempFile("~tempImage.png");
            // The overlay expression places the logo 10 pixels in from the right and bottom edges
            // of the main video.
            EXPECT_EQ("-i \"" + scaled + "\" -filter_complex \"overlay=main_w-overlay_w-10:main_h-overlay_h-10\"",
                      s.m_logoArgs);
            wxImage made(scaled);
            EXPECT_EQ(wxSize(48, 48), made.GetSize());
            // A checked logo locks text and border but leaves size, aspect and quality free.
            EXPECT_EQ("11101000", EnabledState(s));
            // A codec choice frees the other boxes, the logo stays checked;
            // text is checked as well.
            Choose(s.m_videoCodecCombo, "Same Codec");
            EXPECT_TRUE(s.m_embedLogoCheck->IsChecked());
            // Any codec choice re-enables every video option, even while the logo stays checked,
            // so text can be added alongside it.
            Choose(s.m_videoCodecCombo, ".avi (msmpeg4v3)");
            EXPECT_EQ("11111100", EnabledState(s));
            EXPECT_TRUE(s.m_embedLogoCheck->IsChecked());
            Tick(s.m_embedTextCheck);
            EXPECT_TRUE(s.m_scrollText);
        }),
        ExpectLogo(logo), ExpectText("Both"), ExpectMessage("Scroll Text ?", kScrollQuestion, wxID_YES));
    // Both filters reach the string: overlay first, the text after the qualities.
    const wxString& extra = m_frame->m_extraArgs;
    // The logo input and filter lead the string, and the scrolling text comes last, just before
    // "-ac 2". The text's x position falls by 25 pixels a second.
    EXPECT_TRUE(extra.StartsWith("-i \"" + AppPaths::TempFile("~tempImage.png") + "\" -filter_complex")) << extra;
    EXPECT_TRUE(extra.EndsWith("text='Both':x=(-25*t)+text_w+400:y=h-5-line_h\" -ac 2")) << extra;
}

// A file that cannot be decoded as a picture gets the same error as a cancelled chooser, and
// leaves the box unchecked and the string unchanged.
TEST_F(SettingsTest, AnUnreadablePictureIsReported)
{
    AddAndSelect(TestClip("badlogo.avi", 1));
    TempFolder pictures("pictures");
    const wxString fake = pictures.Path("fake.png");
    // The file gets a picture's extension but contains plain text, so only its contents make it
    // unreadable.
    wxFFile(fake, "w").Write(wxString("not a picture"));
    wxTEST_DIALOG(Click(m_frame, ID_ADVANCED), WithSettings([&](CustomSettings& s) {
                      Choose(s.m_videoCodecCombo, ".wmv (wmv1)");
                      Tick(s.m_embedLogoCheck);
                      EXPECT_FALSE(s.m_embedLogoCheck->IsChecked());
                      EXPECT_EQ("11111100", EnabledState(s));
                  }),
                  ExpectLogo(fake), ExpectMessage("Error...", kPictureError));
    EXPECT_EQ(" -q:v 1 -q:a 1 -ac 2", m_frame->m_extraArgs);
}

// Border detection on an audio-only file: FFmpeg runs but finds no crop values. The box stays
// checked with empty crop arguments, and the text and logo boxes stay locked.
TEST_F(SettingsTest, BorderDetectionOnAFileWithoutPicture)
{
    // FFmpeg runs and ends well, but measures nothing.
    AddAndSelect(TestClip("tone.mp3", 2, false, true));
    wxTEST_DIALOG(Click(m_frame, ID_ADVANCED), WithSettings([&](CustomSettings& s) {
                      Choose(s.m_videoCodecCombo, ".mkv (vp8)");
                      Tick(s.m_removeBorderCheck);
                      EXPECT_TRUE(s.m_removeBorderCheck->IsChecked());
                      EXPECT_EQ("", s.m_cropArgs);
                      EXPECT_EQ("11100100", EnabledState(s));
                      // No frame grab is left in the temporary folder after detection that finds
                      // nothing.
                      EXPECT_FALSE(wxFileExists(AppPaths::TempFile("~temp.jpg")));
                  }),
                  ExpectMessage("Error...", "Unable to get border info.", wxID_OK, wxICON_ERROR));
    // vp8 at best quality contributes "-crf 4", and the empty crop adds nothing.
    EXPECT_EQ("  -crf 4 -q:a 1 -ac 2", m_frame->m_extraArgs);
}

// With the FFmpeg tool removed from the installation, detection reports the same error and sets no
// crop arguments.
TEST_F(SettingsTest, BorderDetectionWithoutFfmpeg)
{
    AddAndSelect(TestClip("noffmpeg.avi", 1));
    m_install->RemoveTool("conv/ffmpeg");
    wxTEST_DIALOG(Click(m_frame, ID_ADVANCED), WithSettings([&](CustomSettings& s) {
                      Choose(s.m_videoCodecCombo, ".mkv (vp8)");
                      Tick(s.m_removeBorderCheck);
                      EXPECT_EQ("", s.m_cropArgs);
                  }),
                  ExpectMessage("Error...", "Unable to get border info."));
}

// Pieces built by an option box stay in the string after the box is locked. A later choice of "No
// Video" drops the video pieces.
TEST_F(SettingsTest, PiecesOutliveTheirDisabledBoxesButNotALostStream)
{
    AddAndSelect(TestClip("pieces.avi", 1));
    Configure(
        [](CustomSettings& s) {
            Choose(s.m_audioCodecCombo, ".mp3");
            // Low under MP3 stores " -q:a 30". Switching to AC3 locks the box but keeps that
            // piece.
            Choose(s.m_audioQualityCombo, "Low");
            Choose(s.m_audioCodecCombo, ".ac3");
            EXPECT_FALSE(s.m_audioQualityCombo->IsEnabled());
            EXPECT_EQ(" -q:a 30", s.m_audioQualityArgs);
            Choose(s.m_videoCodecCombo, ".wmv (wmv1)");
            Choose(s.m_videoSizeCombo, "800x600");
            Choose(s.m_aspectCombo, "16:9");
            // Choosing "Aspect (As-Is)" clears the aspect piece rather than leaving "16:9".
            Choose(s.m_aspectCombo, "Aspect (As-Is)");
            Choose(s.m_videoCodecCombo, "Same Codec");
            EXPECT_FALSE(s.m_videoSizeCombo->IsEnabled());
            EXPECT_EQ(" -s 800x600", s.m_sizeArgs);
            EXPECT_EQ("", s.m_aspectArgs);
        },
        wxID_CANCEL);
    // Cancelled, but assembled all the same.
    EXPECT_EQ(" -s 800x600 -q:v 1 -q:a 30 -ac 2", m_frame->m_extraArgs);
    EXPECT_EQ("not chosen", m_frame->m_extension);

    // Without video, sizes and filters chosen before are dropped.
    wxTEST_DIALOG(Click(m_frame, ID_ADVANCED), WithSettings([](CustomSettings& s) {
                      Choose(s.m_videoCodecCombo, ".mkv (theora)");
                      Choose(s.m_videoSizeCombo, "2x Original Size");
                      Tick(s.m_embedTextCheck);
                      Choose(s.m_videoCodecCombo, "No Video");
                      Choose(s.m_audioCodecCombo, ".mp3");
                  }),
                  ExpectText("gone"), ExpectMessage("Scroll Text ?", kScrollQuestion, wxID_NO));
    // Without video, the earlier size and text are gone from the string, and MP3 supplies both the
    // extension and its default quality.
    EXPECT_EQ("mp3", m_frame->m_extension);
    EXPECT_EQ("  -q:a 0 -ac 2", m_frame->m_extraArgs);
}

// For a source whose name has no extension, the title shows the bare name and the format falls
// back to Matroska.
TEST_F(SettingsTest, AFileNameWithoutExtension)
{
    TempFolder dir("plain");
    const wxString plain = dir.Path("recording");
    ASSERT_TRUE(wxCopyFile(TestClip("plain.avi", 1), plain));
    AddAndSelect(plain);
    Configure(
        [&](CustomSettings& s) {
            EXPECT_EQ("Conversion settings for: recording", s.GetTitle());
            // No extension to keep: the kept picture goes into Matroska.
            EXPECT_EQ("mkv - Custom Setting", m_frame->m_formatText->GetValue());
        },
        wxID_CANCEL);
}

// Opens the codec lists as a user does: the lists grab the display, so the
// test runs on a display of its own.
class SettingsGrabbing : public SettingsTest
{
};

// Uses PickFromList, which opens a codec list and picks from it as a user would. Picking the entry
// a box already shows still runs that entry's rule.
TEST_F(SettingsGrabbing, PickingTheShownEntryAgainRunsItsRule)
{
    AddAndSelect(TestClip("repick.avi", 1));
    const char* question = "Only AAC audio codec is available for the 3GP format.\nWould you like to switch to AAC "
                           "audio format,\notherwise the conversion will be with no audio.";
    // After the 3GP question's Yes the audio box shows ".aac" with its
    // options still off; picking ".aac" from the list turns them on.
    wxTEST_DIALOG(Click(m_frame, ID_ADVANCED), WithSettings([&](CustomSettings& s) {
                      ShowOnScreen(s);
                      int audioPicks = 0;
                      // Counts the combo events the audio box receives. Skip lets each event go on
                      // to the dialog's own handling, so the counter observes without taking the
                      // pick.
                      s.m_audioCodecCombo->Bind(wxEVT_COMBOBOX, [&](wxCommandEvent& e) {
                          ++audioPicks;
                          e.Skip();
                      });
                      PickFromList(s.m_videoCodecCombo, ".3gp (mobile)");
                      // The 3GP Yes changed the audio box without raising a combo event, so the
                      // count is still zero here.
                      EXPECT_EQ(".aac", s.m_audioCodecCombo->GetValue());
                      EXPECT_EQ("11111100", EnabledState(s));
                      // Picking the shown ".aac" raises exactly one event, and its rule unlocks
                      // the audio controls.
                      PickFromList(s.m_audioCodecCombo, ".aac");
                      EXPECT_EQ(1, audioPicks);
                      EXPECT_EQ("11111111", EnabledState(s));
                      EXPECT_EQ("-c:a aac -strict -2", m_frame->m_audioArgs);
                      // Another entry is still reported once, not twice.
                      PickFromList(s.m_audioCodecCombo, "No Audio");
                      EXPECT_EQ(2, audioPicks);
                      EXPECT_EQ("-an", m_frame->m_audioArgs);
                      EXPECT_EQ("11111100", EnabledState(s));
                  }),
                  ExpectMessage("Seletion Required...", question, wxID_YES, wxICON_INFORMATION));
    EXPECT_EQ("-an", m_frame->m_audioArgs);

    // A refusal turns the video box back to "Same Codec" while the string
    // keeps the earlier codec; picking "Same Codec" from the list copies.
    const char* mp4Video = "The audio codec you've selected is not available\nfor the MP4 video codec you've "
                           "selected. Please\nselect another video codec.";
    // A refused MP4 choice leaves the video box on "Same Codec" while m_videoArgs still holds
    // libvpx. Only the channels are free, because the video options are locked and WAV has no
    // quality scale.
    wxTEST_DIALOG(Click(m_frame, ID_ADVANCED), WithSettings([&](CustomSettings& s) {
                      ShowOnScreen(s);
                      PickFromList(s.m_videoCodecCombo, ".avi (vp8)");
                      PickFromList(s.m_audioCodecCombo, ".wav");
                      PickFromList(s.m_videoCodecCombo, ".mp4 (libx264)");
                      EXPECT_EQ("Same Codec", s.m_videoCodecCombo->GetValue());
                      EXPECT_EQ("-c:v libvpx", m_frame->m_videoArgs);
                      EXPECT_EQ("00000010", EnabledState(s)); // only the channels
                      // Picking "Same Codec" from the list, even though the box already shows it,
                      // brings the string back to copy and the format back to the source's.
                      PickFromList(s.m_videoCodecCombo, "Same Codec");
                      EXPECT_EQ("-c:v copy", m_frame->m_videoArgs);
                      EXPECT_EQ("avi - Custom Setting", m_frame->m_formatText->GetValue());
                  }),
                  ExpectMessage("Selection Required...", mp4Video));
    // After OK, the video is copied and the WAV audio string is kept, with the extension taken
    // from the source.
    EXPECT_EQ("-c:v copy", m_frame->m_videoArgs);
    EXPECT_EQ("-c:a adpcm_ima_wav", m_frame->m_audioArgs);
    EXPECT_EQ("avi", m_frame->m_extension);
}

// After OK, the codec strings are set from what the boxes show, not from the last choice that was
// accepted.
TEST_F(SettingsTest, OkGivesTheCodecsTheBoxesShow)
{
    AddAndSelect(TestClip("shown.avi", 1));
    // Refused on both sides and confirmed without picking again: the
    // strings follow the boxes, not the last accepted choice.
    const char* mp4Video = "The audio codec you've selected is not available\nfor the MP4 video codec you've "
                           "selected. Please\nselect another video codec.";
    const char* mp4Audio = "The audio codec you've selected is not available for\nthe MP4 video codec you've "
                           "selected. Please select\nanother audio codec.";
    wxTEST_DIALOG(Click(m_frame, ID_ADVANCED), WithSettings([&](CustomSettings& s) {
                      Choose(s.m_videoCodecCombo, ".avi (vp8)");
                      Choose(s.m_audioCodecCombo, ".wav");
                      Choose(s.m_videoCodecCombo, ".mp4 (libx264)");
                      // While the dialog is open the string still holds vp8. After OK it becomes
                      // "-c:v copy", because the box shows "Same Codec".
                      EXPECT_EQ("-c:v libvpx", m_frame->m_videoArgs);
                  }),
                  ExpectMessage("Selection Required...", mp4Video));
    EXPECT_EQ("-c:v copy", m_frame->m_videoArgs);
    EXPECT_EQ("-c:a adpcm_ima_wav", m_frame->m_audioArgs);

    wxTEST_DIALOG(Click(m_frame, ID_ADVANCED), WithSettings([&](CustomSettings& s) {
                      Choose(s.m_audioCodecCombo, ".aac");
                      Choose(s.m_videoCodecCombo, ".mp4 (h265)");
                      Choose(s.m_audioCodecCombo, ".flac");
                      EXPECT_EQ("Same Codec", s.m_audioCodecCombo->GetValue());
                      // Inside the dialog the audio string keeps AAC. After OK it becomes "-c:a
                      // copy", while the accepted h265 choice keeps its tag and the mp4 extension.
                      EXPECT_EQ("-c:a aac -strict -2", m_frame->m_audioArgs);
                  }),
                  ExpectMessage("Selection Required...", mp4Audio));
    EXPECT_EQ("-c:v libx265 -tag:v hvc1", m_frame->m_videoArgs);
    EXPECT_EQ("-c:a copy", m_frame->m_audioArgs);
    EXPECT_EQ("mp4", m_frame->m_extension);
}
