// Custom settings through to real conversions: every video codec entry with
// an audio codec it takes, every audio-only entry, sizes, aspect, channels,
// qualities and the three filters; each output read back with FFprobe and,
// for the filters, by its pixels.
#include "app/AppPaths.h"
#include "mainwin/FileList.h"
#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"
#include "tests/gui/SettingsDriver.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/progdlg.h>
#include <wx/timer.h>

#include <cmath>
#include <cstdlib>

namespace
{
// One row of the parameterised table. The fields after channels have defaults, so a short row
// leaves size, aspect, qualities and channels untouched and expects a 320 x 240 picture.
struct CustomCase
{
    const char* name;
    // Exact texts of the entries to choose. "No Video" and "No Audio" drop that kind of stream.
    const char* video;      // entries of the boxes
    const char* audio;
    const char* extension;  // of the output
    // An empty name means no stream of that kind is expected. The test checks the first character
    // to skip the size or channel checks.
    const char* videoCodec; // as FFprobe names it; "" for none
    const char* audioCodec;
    int channels;
    // The expected output size. Audio-only rows carry 0 x 0, which is never checked because their
    // video codec is empty.
    int width = 320;
    int height = 240;
    // A null entry leaves its combo at whatever the codec choice set.
    const char* size = nullptr;
    const char* aspect = nullptr;
    const char* videoQuality = nullptr;
    const char* audioQuality = nullptr;
    const char* channelChoice = nullptr;
    // Compared with FFprobe's display aspect only when set.
    const char* displayAspect = nullptr;
};

// The expected codec names are the ones FFprobe reports. For example, "wmv2" with "2x Original
// Size" expects 640 x 480 from the 320 x 240 clip, and ".wav" audio expects adpcm_ima_wav.
const CustomCase kCases[] = {
    {"mobile3gp", ".3gp (mobile)", ".aac", "3gp", "mpeg4", "aac", 2},
    // FFprobe reads H.263+ in AVI with its H.263 decoder.
    {"h263p", ".avi (H.263+)", ".mp3", "avi", "h263", "mp3", 2, 160, 120, "160x120"},
    {"msmpeg4v2", ".avi (msmpeg4v2)", ".ac3", "avi", "msmpeg4v2", "ac3", 2, 320, 240, nullptr, nullptr, "Low"},
    {"msmpeg4v3", ".avi (msmpeg4v3)", ".wma (wmav2)", "avi", "msmpeg4v3", "wmav2", 2},
    {"aviVp8", ".avi (vp8)", ".mp3", "avi", "vp8", "mp3", 2, 320, 240, nullptr, nullptr, "Medium", "Low"},
    {"xvid", ".avi (xvid/divx)", ".aac", "avi", "mpeg4", "aac", 1, 320, 240, nullptr, nullptr, nullptr, "Medium",
     "1 (mono)"},
    {"flv", ".flv (libx264/H.264)", ".mp3", "flv", "h264", "mp3", 2},
    {"mkvTheora", ".mkv (theora)", ".ogg (vorbis)", "mkv", "theora", "vorbis", 2, 320, 240, nullptr, nullptr,
     "Low", "Low"},
    {"mkvVp8", ".mkv (vp8)", ".ogg (flac)", "mkv", "vp8", "flac", 2, 800, 600, "800x600"},
    {"mp4", ".mp4 (libx264)", ".aac", "mp4", "h264", "aac", 1, 640, 480, "640x480", "16:9", "Medium", "Low",
     "1 (mono)", "16:9"},
    {"oggTheora", ".ogg (theora)", ".mka (vorbis)", "ogg", "theora", "vorbis", 2, 320, 240, nullptr, "4:3",
     "Medium", "Medium", nullptr, "4:3"},
    {"wmv1", ".wmv (wmv1)", ".wma (wmav1)", "wmv", "wmv1", "wmav1", 2},
    {"wmv2", ".wmv (wmv2)", ".wav", "wmv", "wmv2", "adpcm_ima_wav", 2, 640, 480, "2x Original Size"},
    {"mp4NoAudio", ".mp4 (libx264)", "No Audio", "mp4", "h264", "", 0, 1024, 768, "1024x768"},
    {"aac", "No Video", ".aac", "aac", "", "aac", 2},
    {"ac3", "No Video", ".ac3", "ac3", "", "ac3", 1, 0, 0, nullptr, nullptr, nullptr, nullptr, "1 (mono)"},
    {"mka", "No Video", ".mka (vorbis)", "mka", "", "vorbis", 2},
    {"mp3", "No Video", ".mp3", "mp3", "", "mp3", 2, 0, 0, nullptr, nullptr, nullptr, "Low"},
    {"oggFlac", "No Video", ".ogg (flac)", "ogg", "", "flac", 2},
    {"oggVorbis", "No Video", ".ogg (vorbis)", "ogg", "", "vorbis", 2, 0, 0, nullptr, nullptr, nullptr, "Medium"},
    {"wav", "No Video", ".wav", "wav", "", "adpcm_ima_wav", 2},
    {"wmav1", "No Video", ".wma (wmav1)", "wma", "", "wmav1", 2},
    {"wmav2", "No Video", ".wma (wmav2)", "wma", "", "wmav2", 2},
    // The newer codecs with sizes, aspects, levels and mono.
    {"mkvH265", ".mkv (h265)", ".flac", "mkv", "hevc", "flac", 1, 640, 480, "640x480", "16:9", "Medium", nullptr,
     "1 (mono)", "16:9"},
    {"mp4H265", ".mp4 (h265)", ".m4a (alac)", "mp4", "hevc", "alac", 2, 640, 480, "2x Original Size", nullptr, "Low"},
    {"webmVp9", ".webm (vp9)", ".opus", "webm", "vp9", "opus", 1, 160, 120, "160x120", "4:3", "Low", "Low",
     "1 (mono)", "4:3"},
    {"mkvAv1", ".mkv (av1)", ".mka (vorbis)", "mkv", "av1", "vorbis", 2, 800, 600, "800x600", nullptr, "Medium",
     "Medium"},
    {"opus", "No Video", ".opus", "opus", "", "opus", 1, 0, 0, nullptr, nullptr, nullptr, "Medium", "1 (mono)"},
    // The source's own audio, copied into its own container.
    {"sameAudio", "No Video", "Same Codec", "avi", "", "mp3", 1},
};

// Lets GoogleTest print a case by its name instead of by its raw bytes.
void PrintTo(const CustomCase& c, std::ostream* out)
{
    *out << c.name;
}

// One frame of a file as raw RGB.
std::string Frame(const wxString& path, int width, int height)
{
    std::string pixels;
    // The first frame is decoded to rgb24 on standard output and captured in pixels.
    RunProgram({"ffmpeg", "-v", "error", "-i", std::string(path.utf8_str()), "-frames:v", "1", "-f", "rawvideo",
                "-pix_fmt", "rgb24", "-"},
               &pixels);
    // Three bytes per pixel, so a 320 x 240 frame must give 230400 bytes.
    EXPECT_EQ(static_cast<size_t>(width * height * 3), pixels.size()) << path;
    return pixels;
}

// Mean difference per channel of two frames over a rectangle.
double Difference(const std::string& a, const std::string& b, int width, const wxRect& area)
{
    if (a.size() != b.size() || a.empty())
        return -1;
    double sum = 0;
    for (int y = area.y; y < area.GetBottom(); ++y)
        for (int x = area.x; x < area.GetRight(); ++x)
            for (int c = 0; c < 3; ++c)
            {
                // Rows are stored one after another with three bytes per pixel. For example, x 2,
                // y 1 in a 320-wide frame starts at (320 + 2) * 3 = 966.
                const size_t at = (static_cast<size_t>(y) * width + x) * 3 + c;
                sum += std::abs(static_cast<unsigned char>(a[at]) - static_cast<unsigned char>(b[at]));
            }
    // The mean of byte differences per channel, so the result lies between 0 and 255.
    return sum / (area.width * area.height * 3.0);
}

wxColour Pixel(const std::string& frame, int width, int x, int y)
{
    const size_t at = (static_cast<size_t>(y) * width + x) * 3;
    // A position whose three bytes do not all lie inside the frame yields a default wxColour
    // instead of a read.
    if (at + 2 >= frame.size())
        return wxColour();
    return wxColour(static_cast<unsigned char>(frame[at]), static_cast<unsigned char>(frame[at + 1]),
                    static_cast<unsigned char>(frame[at + 2]));
}

// A solid red square picture, for the logo.
wxString RedLogo(const TempFolder& folder)
{
    // The red picture is 100 x 100. The tests expect the logo to appear 48 pixels wide in the
    // output.
    wxImage red(100, 100);
    red.SetRGB(wxRect(0, 0, 100, 100), 255, 0, 0);
    const wxString logo = folder.Path("red.png");
    EXPECT_TRUE(red.SaveFile(logo, wxBITMAP_TYPE_PNG));
    return logo;
}

// A picture of 320 x 180 with black bars of 30 pixels above and below,
// long enough for the border measurement from second 10.
wxString BarsClip(const TempFolder& folder)
{
    const wxString clip = folder.Path("bars.avi");
    // The 320 x 180 test picture is padded to 320 x 240 with 30-pixel black bars at rows 0 to 29
    // and 210 to 239. Twelve seconds at 10 frames per second leave frames after second 10 to
    // measure. The expected crop is 320:180:0:30.
    EXPECT_EQ(0, RunProgram({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=320x180:rate=10:duration=12",
                             "-vf", "pad=320:240:0:30:black", "-c:v", "mpeg4", "-q:v", "3", "-an", "-y",
                             std::string(clip.utf8_str())}));
    return clip;
}
}

class SettingsConversion : public SettingsTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first, and each test gets a fresh output folder.
        SettingsTest::SetUp();
        m_out = std::make_unique<TempFolder>("custom");
    }

    // Converts the selected row and returns the output's path.
    wxString ConvertTo(const wxString& source, const wxString& extension)
    {
        ChooseFolder(m_out->Dir());
        ConvertAndWait();
        const wxString output =
            m_out->Path(wxFileName(source).GetName() + "_Converted." + extension);
        EXPECT_TRUE(wxFileExists(output)) << output << " from " << m_frame->m_extraArgs;
        return output;
    }

    std::unique_ptr<TempFolder> m_out;
};

class EveryCustomChoice : public SettingsConversion, public testing::WithParamInterface<CustomCase>
{
};

TEST_P(EveryCustomChoice, WritesWhatWasChosen)
{
    const CustomCase& c = GetParam();
    // Each case converts its own 2-second clip named after the case.
    const wxString clip = TestClip(wxString(c.name) + ".avi", 2);
    const long row = AddAndSelect(clip);
    Configure([&](CustomSettings& s) {
        // Audio first, so no container turns the pair back.
        Choose(s.m_audioCodecCombo, c.audio);
        Choose(s.m_videoCodecCombo, c.video);
        if (c.size)
            Choose(s.m_videoSizeCombo, c.size);
        if (c.aspect)
            Choose(s.m_aspectCombo, c.aspect);
        if (c.videoQuality)
            Choose(s.m_videoQualityCombo, c.videoQuality);
        if (c.audioQuality)
            Choose(s.m_audioQualityCombo, c.audioQuality);
        if (c.channelChoice)
            Choose(s.m_channelsCombo, c.channelChoice);
    });
    // The extension must already match the choice before anything is converted.
    ASSERT_EQ(c.extension, m_frame->m_extension);

    const wxString output = ConvertTo(clip, c.extension);
    EXPECT_EQ("finished", Cell(row, 5)) << m_frame->m_extraArgs;
    const MediaInfo info = ProbeMedia(output);
    ASSERT_TRUE(info.ok) << output;
    EXPECT_EQ(c.videoCodec, info.videoCodec);
    EXPECT_EQ(c.audioCodec, info.audioCodec);
    // The clip lasts 2 seconds, so 0.2 seconds of slack is allowed for each container's own
    // rounding.
    EXPECT_NEAR(2.0, info.duration, 0.2);
    if (*c.videoCodec)
    {
        EXPECT_EQ(c.width, info.width);
        EXPECT_EQ(c.height, info.height);
    }
    if (*c.audioCodec)
    {
        EXPECT_EQ(c.channels, info.channels);
    }
    if (c.displayAspect)
    {
        EXPECT_EQ(c.displayAspect, info.displayAspect);
    }
}

// The last argument names each instance by its case, so output shows for example
// Settings/EveryCustomChoice/WritesWhatWasChosen/mp4.
INSTANTIATE_TEST_SUITE_P(Settings, EveryCustomChoice, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CustomCase>& info) { return info.param.name; });

TEST_F(SettingsConversion, EmbeddedTextIsDrawnInTheCorner)
{
    const wxString clip = TestClip("texted.avi", 1);
    AddAndSelect(clip);
    // The three expectations answer, in order: the settings dialog, the prompt for the text, and
    // the scroll question, which is declined.
    wxTEST_DIALOG(Click(m_frame, ID_ADVANCED), WithSettings([](CustomSettings& s) {
                      Choose(s.m_videoCodecCombo, ".mkv (vp8)");
                      Tick(s.m_embedTextCheck);
                  }),
                  ExpectText(wxString::FromUTF8("Grüße: it's \"50%\", [a];b\\c")),
                  ExpectMessage("Scroll Text ?", "Would you like the text to be scrolled ?", wxID_NO));
    const wxString output = ConvertTo(clip, "mkv");
    const MediaInfo info = ProbeMedia(output);
    EXPECT_EQ("vp8", info.videoCodec);

    const std::string source = Frame(clip, 320, 240);
    const std::string converted = Frame(output, 320, 240);
    // In the 320 x 240 frame the corner box spans x 120 to 314 and y 215 to 236, while the
    // comparison area covers the top 180 rows. The text must change the corner by more than 15 on
    // average, and the rest by less than 8.
    const double corner = Difference(source, converted, 320, wxRect(120, 215, 195, 22));
    const double elsewhere = Difference(source, converted, 320, wxRect(0, 0, 320, 180));
    EXPECT_GT(corner, 15.0) << "no text in the lower right corner";
    EXPECT_LT(elsewhere, 8.0) << "the picture changed outside the text";
}

TEST_F(SettingsConversion, LogoSitsInTheCornerOfTheDoubledPicture)
{
    TempFolder pictures("logo");
    const wxString logo = RedLogo(pictures);

    const wxString clip = TestClip("logoed.avi", 1);
    AddAndSelect(clip);
    wxTEST_DIALOG(Click(m_frame, ID_ADVANCED), WithSettings([](CustomSettings& s) {
                      Choose(s.m_audioCodecCombo, ".aac");
                      Choose(s.m_videoCodecCombo, ".mp4 (libx264)");
                      Choose(s.m_videoSizeCombo, "2x Original Size");
                      Tick(s.m_embedLogoCheck);
                  }),
                  ExpectLogo(logo));
    const wxString output = ConvertTo(clip, "mp4");
    const MediaInfo info = ProbeMedia(output);
    EXPECT_EQ("h264", info.videoCodec);
    EXPECT_EQ("aac", info.audioCodec);
    // Doubling the 320 x 240 source gives 640 x 480.
    ASSERT_EQ(640, info.width);
    ASSERT_EQ(480, info.height);

    // The 48 x 48 logo sits 10 pixels from the corner, then the picture doubles.
    const std::string frame = Frame(output, 640, 480);
    // A 48 x 48 logo 10 pixels from the corner of 320 x 240 spans x 262 to 309 and y 182 to 229.
    // Doubled, that is x 524 to 619 and y 364 to 459, so these three points lie inside and the
    // three below lie just outside.
    for (const wxPoint& inside : {wxPoint(572, 412), wxPoint(530, 370), wxPoint(615, 455)})
    {
        const wxColour c = Pixel(frame, 640, inside.x, inside.y);
        EXPECT_TRUE(c.Red() > 200 && c.Green() < 60 && c.Blue() < 60)
            << inside.x << "," << inside.y << " is " << c.GetAsString(wxC2S_HTML_SYNTAX);
    }
    for (const wxPoint& outside : {wxPoint(630, 470), wxPoint(510, 412), wxPoint(572, 350)})
    {
        const wxColour c = Pixel(frame, 640, outside.x, outside.y);
        EXPECT_FALSE(c.Red() > 200 && c.Green() < 60 && c.Blue() < 60)
            << outside.x << "," << outside.y << " is " << c.GetAsString(wxC2S_HTML_SYNTAX);
    }
}

TEST_F(SettingsConversion, BlackBordersAreMeasuredAndCropped)
{
    TempFolder media("bars");
    const wxString clip = BarsClip(media);
    AddAndSelect(clip);
    wxTEST_DIALOG(Click(m_frame, ID_ADVANCED), WithSettings([](CustomSettings& s) {
        Choose(s.m_videoCodecCombo, ".avi (xvid/divx)");
        Tick(s.m_removeBorderCheck);
        // The crop reads width:height:x:y, which keeps 320 x 180 starting 30 rows down.
        EXPECT_EQ(" -vf crop=320:180:0:30", s.m_cropArgs);
        // The flags follow the order size, aspect, video quality, text, logo, border, channels,
        // audio quality. With the border ticked for this entry, text, logo, channels and audio
        // quality are disabled.
        EXPECT_EQ("11100100", std::string() + (s.m_videoSizeCombo->IsEnabled() ? '1' : '0') +
                                  (s.m_aspectCombo->IsEnabled() ? '1' : '0') +
                                  (s.m_videoQualityCombo->IsEnabled() ? '1' : '0') +
                                  (s.m_embedTextCheck->IsEnabled() ? '1' : '0') +
                                  (s.m_embedLogoCheck->IsEnabled() ? '1' : '0') +
                                  (s.m_removeBorderCheck->IsEnabled() ? '1' : '0') +
                                  (s.m_channelsCombo->IsEnabled() ? '1' : '0') +
                                  (s.m_audioQualityCombo->IsEnabled() ? '1' : '0'));
        // The measuring picture is gone once read.
        EXPECT_FALSE(wxFileExists(AppPaths::TempFile("~temp.jpg")));
    }));
    EXPECT_TRUE(m_frame->m_extraArgs.Contains(" -vf crop=320:180:0:30")) << m_frame->m_extraArgs;
    const wxString output = ConvertTo(clip, "avi");
    const MediaInfo info = ProbeMedia(output);
    EXPECT_EQ("mpeg4", info.videoCodec);
    EXPECT_EQ(320, info.width);
    EXPECT_EQ(180, info.height);
    // No black rows left at the top.
    const std::string frame = Frame(output, 320, 180);
    int dark = 0;
    for (int x = 0; x < 320; ++x)
    {
        const wxColour c = Pixel(frame, 320, x, 1);
        // Counts pixels in row 1 whose channel sum is below 40. Fewer than 200 of the 320 may be
        // that dark.
        dark += (c.Red() + c.Green() + c.Blue()) < 40;
    }
    EXPECT_LT(dark, 200) << "the top row is still black";
}

// A clip too short to be measured from second 10, whose title tag looks like
// a measurement: no crop, and the user is told.
TEST_F(SettingsConversion, ACropValueInATagIsNoMeasurement)
{
    TempFolder media("tagged");
    const wxString clip = media.Path("tagged.avi");
    // A 2-second clip cannot be measured from second 10. Its title is written in crop syntax to
    // show that the tag is never read as a result.
    ASSERT_EQ(0, RunProgram({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=10:duration=2",
                             "-metadata", "title=crop=16:16:0:0", "-c:v", "mpeg4", "-y", std::string(clip.utf8_str())}));
    AddAndSelect(clip);
    wxTEST_DIALOG(Click(m_frame, ID_ADVANCED), WithSettings([](CustomSettings& s) {
        Choose(s.m_videoCodecCombo, ".avi (xvid/divx)");
        // The error message is expected while still inside the settings dialog, so its
        // wxTEST_DIALOG is nested in the outer one.
        wxTEST_DIALOG(Tick(s.m_removeBorderCheck),
                      ExpectMessage("Error...", "Unable to get border info.", wxID_OK, wxICON_ERROR));
        EXPECT_EQ("", s.m_cropArgs);
    }));
    EXPECT_FALSE(m_frame->m_extraArgs.Contains("crop=")) << m_frame->m_extraArgs;
}

namespace
{
// Presses the Stop button of the first progress dialog that shows, as a user
// does while the measurement runs.
class PressStopWhenShown : public wxTimer
{
public:
    // Polls every 50 ms until the timer is destroyed.
    PressStopWhenShown() { Start(50); }
    void Notify() override
    {
        for (wxWindow* window : wxTopLevelWindows)
        {
            wxProgressDialog* dialog = dynamic_cast<wxProgressDialog*>(window);
            // pressed makes sure only the first shown progress dialog is pressed, and only once.
            if (!dialog || !dialog->IsShown() || pressed)
                continue;
            pressed = true;
            // A button event with wxID_CANCEL sent to the dialog's handler, as a click on Stop
            // would send.
            wxCommandEvent stop(wxEVT_BUTTON, wxID_CANCEL);
            stop.SetEventObject(dialog);
            dialog->GetEventHandler()->ProcessEvent(stop);
        }
    }
    bool pressed = false;
};
}

// The border measurement runs without blocking the window: it can be
// stopped, which leaves no crop and frees the other two filters, and it is
// ended at its time limit, which is reported like a failed measurement.
TEST_F(SettingsConversion, TheBorderMeasurementCanBeStoppedAndHasALimit)
{
    // A measurement that would take long.
    m_install->FakeTool("conv/ffmpeg", "exec sleep 20");
    AddAndSelect(TestClip("still.avi", 1));
    wxTEST_DIALOG(Click(m_frame, ID_ADVANCED), WithSettings([](CustomSettings& s) {
        Choose(s.m_videoCodecCombo, ".avi (xvid/divx)");
        {
            // The timer lives only in this block. The check after Tick shows that Stop was pressed
            // before Tick returned.
            PressStopWhenShown stop;
            Tick(s.m_removeBorderCheck);
            EXPECT_TRUE(stop.pressed);
        }
        // Stopping unticks the box, re-enables text and logo, leaves no crop and ends the child
        // within 2 seconds.
        EXPECT_FALSE(s.m_removeBorderCheck->IsChecked());
        EXPECT_TRUE(s.m_embedTextCheck->IsEnabled());
        EXPECT_TRUE(s.m_embedLogoCheck->IsEnabled());
        EXPECT_EQ("", s.m_cropArgs);
        EXPECT_TRUE(WaitFor([] { return LiveChildCount() == 0; }, 2000)) << "the measurement still runs";

        // With a 1-second limit the measurement is ended and reported as an error, yet the box
        // stays ticked and no crop is set.
        s.m_borderTimeLimitMs = 1000;
        wxTEST_DIALOG(Tick(s.m_removeBorderCheck),
                      ExpectMessage("Error...", "Unable to get border info.", wxID_OK, wxICON_ERROR));
        EXPECT_TRUE(s.m_removeBorderCheck->IsChecked());
        EXPECT_EQ("", s.m_cropArgs);
        EXPECT_TRUE(WaitFor([] { return LiveChildCount() == 0; }, 2000)) << "the measurement still runs";
    }));
}

TEST_F(SettingsConversion, AFourLetterSourceExtensionStaysWhole)
{
    // The picture (here: none) kept as it is: the output keeps the source's
    // container, named by its whole extension.
    const wxString clip = TestClip("tone.flac", 1, false, true);
    AddAndSelect(clip);
    Configure([&](CustomSettings& s) {
        Choose(s.m_audioCodecCombo, ".ogg (flac)");
        EXPECT_EQ("flac - Custom Setting", m_frame->m_formatText->GetValue());
    });
    EXPECT_EQ("flac", m_frame->m_extension);
    const MediaInfo info = ProbeMedia(ConvertTo(clip, "flac"));
    EXPECT_EQ("flac", info.audioCodec);
    EXPECT_EQ(2, info.channels);
}

// A source without an extension, in a folder whose name has a dot, keeps its
// audio as it is: the output lands in the output folder as a Matroska audio
// file, which holds whatever codec the source had.
TEST_F(SettingsConversion, SameAudioCodecOfASourceWithoutExtensionBecomesMatroskaAudio)
{
    TempFolder in("in");
    ASSERT_TRUE(wxMkdir(in.Path("music.d")));
    // The source has no extension, and its folder "music.d" holds a dot, which must not be taken
    // as the file's extension.
    const wxString source = in.Path("music.d/song");
    ASSERT_TRUE(wxCopyFile(TestClip("song.mp3", 1, false, true), source));
    const long row = AddAndSelect(source);
    Configure([&](CustomSettings& s) { Choose(s.m_videoCodecCombo, "No Video"); });
    EXPECT_EQ("Same Audio Codec - Custom Setting", m_frame->m_formatText->GetValue());
    EXPECT_EQ("mka", m_frame->m_extension);
    const MediaInfo info = ProbeMedia(ConvertTo(source, "mka"));
    EXPECT_EQ("finished", Cell(row, 5));
    EXPECT_EQ("mp3", info.audioCodec);
    EXPECT_EQ("", info.videoCodec);
    wxArrayString everything;
    // Hidden files and folders are counted too, so the converted file must be the only thing left
    // in the output folder.
    wxDir::GetAllFiles(m_out->Dir(), &everything, "", wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    EXPECT_EQ(1u, everything.size());
}

TEST_F(SettingsConversion, AnAudioCodecTheKeptContainerCannotHoldIsReported)
{
    // The picture kept means the source's container (MP4 here), which
    // cannot hold IMA ADPCM: FFmpeg refuses, and the user is told.
    const wxString clip = TestClip("kept.mp4", 1);
    const long row = AddAndSelect(clip);
    Configure([](CustomSettings& s) { Choose(s.m_audioCodecCombo, ".wav"); });
    // Keeping the picture keeps the MP4 container, and the dialog then expects FFmpeg's refusal.
    EXPECT_EQ("mp4", m_frame->m_extension);
    ChooseFolder(m_out->Dir());
    wxTEST_DIALOG(ConvertAndWait(), ExpectDialog("Conversion Error..."));
    EXPECT_NE("finished", Cell(row, 5));
}

TEST_F(SettingsConversion, TheFiltersWorkWithTheNewerVideoCodecs)
{
    TempFolder media("newer");
    const wxString logo = RedLogo(media);
    const wxString bars = BarsClip(media);
    const wxString clip = TestClip("newer.avi", 1);
    const std::string source = Frame(clip, 320, 240);

    // Each entry pairs a newer video codec with an audio codec, and the loop applies text, logo
    // and crop to each pair in turn.
    const struct
    {
        const char* video;
        const char* audio;
        const char* extension;
        const char* codec;
    } entries[] = {{".mkv (h265)", ".flac", "mkv", "hevc"},
                   {".mp4 (h265)", ".aac", "mp4", "hevc"},
                   {".webm (vp9)", ".opus", "webm", "vp9"},
                   {".mkv (av1)", ".m4a (alac)", "mkv", "av1"}};
    for (const auto& e : entries)
    {
        SCOPED_TRACE(e.video);
        const auto pick = [&](CustomSettings& s) {
            Choose(s.m_audioCodecCombo, e.audio);
            Choose(s.m_videoCodecCombo, e.video);
        };
        // Text and logo both convert the same clip to the same output name, so each step writes
        // into its own TempFolder.
        const auto convert = [&](const wxString& from, const TempFolder& out) {
            ChooseFolder(out.Dir());
            ConvertAndWait();
            const wxString output = out.Path(wxFileName(from).GetName() + "_Converted." + e.extension);
            EXPECT_EQ(e.codec, ProbeMedia(output).videoCodec) << m_frame->m_extraArgs;
            return output;
        };

        // Text in the lower right corner, nothing else changed.
        AddAndSelect(clip);
        wxTEST_DIALOG(Click(m_frame, ID_ADVANCED), WithSettings([&](CustomSettings& s) {
                          pick(s);
                          Tick(s.m_embedTextCheck);
                      }),
                      ExpectText("Tarnwick: newer codecs [ok]"),
                      ExpectMessage("Scroll Text ?", "Would you like the text to be scrolled ?", wxID_NO));
        TempFolder texted("texted");
        const std::string withText = Frame(convert(clip, texted), 320, 240);
        EXPECT_GT(Difference(source, withText, 320, wxRect(120, 215, 195, 22)), 15.0) << "no text in the corner";
        EXPECT_LT(Difference(source, withText, 320, wxRect(0, 0, 320, 180)), 8.0) << "changed outside the text";

        // The logo, 48 pixels wide, 10 pixels from the lower right corner.
        AddAndSelect(clip);
        wxTEST_DIALOG(Click(m_frame, ID_ADVANCED), WithSettings([&](CustomSettings& s) {
                          pick(s);
                          Tick(s.m_embedLogoCheck);
                      }),
                      ExpectLogo(logo));
        TempFolder logoed("logoed");
        const std::string withLogo = Frame(convert(clip, logoed), 320, 240);
        // At 320 x 240 the logo spans x 262 to 309 and y 182 to 229, so (286, 206) is its centre
        // and (200, 120) lies well outside it.
        const wxColour inside = Pixel(withLogo, 320, 286, 206);
        const wxColour outside = Pixel(withLogo, 320, 200, 120);
        EXPECT_TRUE(inside.Red() > 200 && inside.Green() < 60 && inside.Blue() < 60)
            << inside.GetAsString(wxC2S_HTML_SYNTAX);
        EXPECT_FALSE(outside.Red() > 200 && outside.Green() < 60 && outside.Blue() < 60);

        // The black bars measured and cut away.
        AddAndSelect(bars);
        Configure([&](CustomSettings& s) {
            pick(s);
            Tick(s.m_removeBorderCheck);
            // The same measurement as for xvid: 320 x 180 starting 30 rows down.
            EXPECT_EQ(" -vf crop=320:180:0:30", s.m_cropArgs);
        });
        TempFolder cropped("cropped");
        const MediaInfo info = ProbeMedia(convert(bars, cropped));
        EXPECT_EQ(320, info.width);
        EXPECT_EQ(180, info.height);
    }
}
