// Converting with the format buttons, as a user does: real FFmpeg, real
// progress dialog, outputs checked with FFprobe.
#include "mainwin/FileList.h"
#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"
#include "mainwin/Presets.h"
#include "runner/MPlayer.h"
#include "runner/OutputFile.h"
#include "tests/support/PrivateOutput.h"
#include "runner/MProcess.h"
#include "tests/support/FrameTest.h"

#include <wx/dir.h>
#include <wx/filefn.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <ostream>

namespace
{
// Describes what converting with one preset button must produce: the preset id, the output
// extension, the codecs FFprobe reports and, when nonzero, the output width.
struct PresetCase
{
    int id;
    const char* extension;
    const char* video; // "" when the preset drops the picture
    const char* audio;
    int width;         // 0: keep the source's
};

// Holds one case per preset; CoverEveryPreset checks that each entry of kPresets has a case here
// with the same extension. An empty video codec marks an audio-only preset, which is also run on a
// sound-only clip.
const PresetCase kPresetCases[] = {
    {2004, "avi", "msmpeg4v2", "mp3", 0},   {2005, "flv", "h264", "mp3", 0},
    {2006, "mp4", "h264", "aac", 0},        {2007, "avi", "amv", "mp3", 160},
    {2008, "wmv", "wmv2", "wmav2", 0},      {2009, "avi", "mpeg4", "mp3", 0},
    {2010, "aac", "", "aac", 0},            {2011, "mp4", "h264", "aac", 480},
    {2012, "mp4", "mpeg4", "aac", 320},     {2013, "3gp", "mpeg4", "aac", 160},
    {2014, "wma", "", "wmav2", 0},          {2015, "mp3", "", "mp3", 0},
    {2016, "ogg", "", "vorbis", 0},
};

// Google Test prints a parameter through this overload, so a failing case shows as e.g. "2015
// (mp3)".
void PrintTo(const PresetCase& c, std::ostream* os)
{
    *os << c.id << " (" << c.extension << ")";
}

// The files a folder holds.
wxArrayString FilesIn(const wxString& dir)
{
    wxArrayString files;
    // Without wxDIR_DIRS the listing stays in the folder itself. wxDIR_HIDDEN makes hidden files
    // count, so a leftover temporary would show in the count.
    wxDir::GetAllFiles(dir, &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    return files;
}
}

class ConvertTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // A fresh output folder for each test means file counts there see only that test's
        // outputs.
        m_out = std::make_unique<TempFolder>("out");
    }

    // Adds, selects, picks the format and the folder.
    long Prepare(const wxString& clip, int format)
    {
        const long row = AddClip(clip);
        // A row that is not "ready" after probing would be refused by Convert, so the later steps
        // would test nothing.
        EXPECT_EQ("ready", Cell(row, 5)) << clip;
        Select(row);
        Click(m_frame, format);
        ChooseFolder(m_out->Dir());
        return row;
    }

    wxProgressDialog* ProgressDialog() const
    {
        // m_conversion is null while no conversion runs, so this returns null both before Convert
        // and after the conversion has ended.
        return m_frame->m_conversion ? m_frame->m_conversion->GetProgressDialog() : nullptr;
    }

    std::unique_ptr<TempFolder> m_out;
};

class PresetConversion : public ConvertTest, public testing::WithParamInterface<PresetCase>
{
};

TEST_P(PresetConversion, WritesTheFormatItNames)
{
    const PresetCase& c = GetParam();
    // The source lasts two seconds, so every output must last 2 s within 0.15 s.
    const long row = Prepare(TestClip("preset.mkv", 2), c.id);
    ConvertAndWait();

    EXPECT_EQ("finished", Cell(row, 5));
    EXPECT_EQ(1, Image(row));
    EXPECT_EQ(-1, m_frame->m_selectedRow);
    // The output name is the source's name without its extension, plus "_Converted." and the
    // preset's extension; preset.mkv with 2006 gives preset_Converted.mp4.
    const wxString output = m_out->Path(wxString("preset_Converted.") + c.extension);
    ASSERT_TRUE(wxFileExists(output)) << output;
    const MediaInfo info = ProbeMedia(output);
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(c.video, info.videoCodec);
    EXPECT_EQ(c.audio, info.audioCodec);
    // A width of zero means the preset keeps the source's size, so only presets that scale are
    // checked.
    if (c.width)
    {
        EXPECT_EQ(c.width, info.width);
    }
    EXPECT_NEAR(2.0, info.duration, 0.15);

    // Audio formats also take a file without a picture.
    if (std::string(c.video).empty())
    {
        const long audioRow = Prepare(TestClip("tone.wav", 2, false, true), c.id);
        ConvertAndWait();
        EXPECT_EQ("finished", Cell(audioRow, 5));
        const MediaInfo tone = ProbeMedia(m_out->Path(wxString("tone_Converted.") + c.extension));
        EXPECT_EQ(c.audio, tone.audioCodec);
        EXPECT_EQ(2, tone.channels);
    }
}

// A preset added to the table needs what its file must hold here.
TEST(PresetCases, CoverEveryPreset)
{
    // For each preset the case with its id is looked up. A missing case fails at once and names
    // the preset; a different extension fails the comparison.
    for (int i = 0; i < kPresetCount; ++i)
    {
        const Preset& preset = kPresets[i];
        const auto c = std::find_if(std::begin(kPresetCases), std::end(kPresetCases),
                                    [&](const PresetCase& candidate) { return candidate.id == preset.id; });
        ASSERT_NE(std::end(kPresetCases), c) << "preset " << preset.id << " has no case";
        EXPECT_STREQ(preset.extension, c->extension) << preset.id;
    }
}

// Each case becomes a test name such as "2015_mp3", built from the id and extension only.
INSTANTIATE_TEST_SUITE_P(EveryPreset, PresetConversion, testing::ValuesIn(kPresetCases),
                         [](const testing::TestParamInfo<PresetCase>& info) {
                             return std::to_string(info.param.id) + "_" + info.param.extension;
                         });

TEST_F(ConvertTest, PresetSetsStringsAndLabel)
{
    Click(m_frame, 2009);
    EXPECT_EQ("avi", m_frame->m_extension);
    EXPECT_EQ("avi (Xvid/DivX) - Default Setting", m_frame->m_formatText->GetValue());
    // Choosing a preset fills the extension and format label but leaves the save-to field as it
    // was.
    EXPECT_EQ("not chosen", m_frame->m_saveToText->GetValue());
    Click(m_frame, 2015);
    // Pressing the same preset twice keeps one label and sets three argument strings: video, audio
    // and extra.
    Click(m_frame, 2015);
    EXPECT_EQ("mp3 - Default Setting", m_frame->m_formatText->GetValue());
    EXPECT_EQ("-vn", m_frame->m_videoArgs);
    EXPECT_EQ("-c:a libmp3lame", m_frame->m_audioArgs);
    EXPECT_EQ("-q:a 1 -ac 2", m_frame->m_extraArgs);
}

TEST_F(ConvertTest, TrimmedConversionKeepsTheWindow)
{
    const long row = Prepare(TestClip("trim.mkv", 10), 2006);
    wxSlider* slider = m_frame->m_positionSlider;
    // A ten-second clip gives the slider a maximum of 10, one step per second.
    EXPECT_EQ(10, slider->GetMax());

    // SetValue alone raises no event, so dragTo also sends the thumb-track event a drag would. Its
    // handler sets the tooltip to the time.
    auto dragTo = [&](int seconds) {
        slider->SetValue(seconds);
        wxScrollEvent drag(wxEVT_SCROLL_THUMBTRACK, slider->GetId(), seconds, wxHORIZONTAL);
        drag.SetEventObject(slider);
        slider->GetEventHandler()->ProcessEvent(drag);
    };
    dragTo(2);
    EXPECT_EQ("0h 0m 2s", slider->GetToolTipText());
    Click(m_frame, ID_SET_START);
    dragTo(6);
    Click(m_frame, ID_SET_END);
    // Start 2 and end 6 give a span of 4 s, and the output must last 4 s within 0.1 s.
    EXPECT_EQ(2, m_frame->m_startSec);
    EXPECT_EQ(6, m_frame->m_endSec);
    EXPECT_EQ("0h 0m 2s", m_frame->m_startText->GetValue());
    EXPECT_EQ("0h 0m 6s", m_frame->m_endText->GetValue());
    EXPECT_FLOAT_EQ(4, m_frame->m_spanSec);

    ConvertAndWait();
    EXPECT_EQ("finished", Cell(row, 5));
    const MediaInfo info = ProbeMedia(m_out->Path("trim_Converted.mp4"));
    EXPECT_NEAR(4.0, info.duration, 0.1);
}

TEST_F(ConvertTest, SecondConversionGetsANumberedName)
{
    const wxString clip = TestClip("twice.avi", 1);
    const long row = Prepare(clip, 2015);
    ConvertAndWait();
    // A finished conversion clears the selection, so the row is selected again before each further
    // run.
    Select(row);
    ConvertAndWait();
    Select(row);
    ConvertAndWait();
    EXPECT_TRUE(wxFileExists(m_out->Path("twice_Converted.mp3")));
    // Later conversions into the same folder put _001 and _002 before "_Converted" rather than
    // overwrite.
    EXPECT_TRUE(wxFileExists(m_out->Path("twice_001_Converted.mp3")));
    EXPECT_TRUE(wxFileExists(m_out->Path("twice_002_Converted.mp3")));
    // Exactly three files means no temporary or partial file remains.
    EXPECT_EQ(3u, FilesIn(m_out->Dir()).size());
}

TEST_F(ConvertTest, CancelStopsFfmpegAndLeavesNoPartialFile)
{
    // A 240-second clip keeps FFmpeg busy long enough to cancel it mid-run.
    const long row = Prepare(TestClip("long.mkv", 240), 2006);
    // Click is used rather than ConvertAndWait so the test can act while the conversion runs; Add
    // is disabled meanwhile.
    Click(m_frame, ID_CONVERT);
    EXPECT_TRUE(m_frame->m_converting);
    EXPECT_FALSE(m_frame->m_addButton->IsEnabled());
    wxProgressDialog* dialog = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (dialog = ProgressDialog()) != nullptr && dialog->IsShown(); }, 20000));
    EXPECT_TRUE(Cell(row, 5).StartsWith("converting")) << Cell(row, 5);
    // FFmpeg writes inside a private folder; the visible name is kept for
    // the finished file.
    ASSERT_TRUE(WaitFor([&] { return !PrivateTemporary(m_out->Dir(), "long_Converted.mp4").empty(); }, 10000));
    EXPECT_FALSE(wxFileExists(m_out->Path("long_Converted.mp4")));

    // Cancel is sent as a button event to the dialog's own handler, as its button would send it.
    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    cancel.SetEventObject(dialog);
    dialog->GetEventHandler()->ProcessEvent(cancel);

    ASSERT_TRUE(WaitIdle(10000));
    // WaitIdle is followed by Pump so the last queued events run before cells are read.
    Pump(100);
    EXPECT_EQ("cancelled", Cell(row, 5));
    EXPECT_EQ(0, Image(row));
    // A cancelled row gets image 0 and red text.
    EXPECT_EQ(RedText(), TextColour(row));
    EXPECT_EQ(0u, FilesIn(m_out->Dir()).size());
    EXPECT_TRUE(m_frame->m_addButton->IsEnabled());
    EXPECT_FALSE(m_frame->m_converting);
    EXPECT_EQ(0, LiveChildCount());

    // A cancelled row converts again.
    Select(row);
    // End and span are cut to one second, so the retry converts one second instead of the whole
    // 240 s clip.
    m_frame->m_endSec = 1;
    m_frame->m_spanSec = 1;
    ConvertAndWait();
    EXPECT_EQ("finished", Cell(row, 5));
}

TEST_F(ConvertTest, ProgressDialogFollowsFfmpeg)
{
    // A name of more than 43 letters widens the dialog to 7 pixels a letter.
    const wxString name = "a-long-name-that-widens-the-progress-dialog-to-fit-it";
    Prepare(TestClip(name + ".mkv", 60), 2006);
    Click(m_frame, ID_CONVERT);
    wxProgressDialog* dialog = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (dialog = ProgressDialog()) != nullptr; }, 20000));
    EXPECT_EQ("Converting...", dialog->GetTitle());
    // The name holds 53 characters, so the dialog must be at least 371 pixels wide.
    EXPECT_GE(dialog->GetSize().x, static_cast<int>(name.length()) * 7);
    // This waits until FFmpeg has reported progress, then takes the dialog again before reading
    // its message.
    ASSERT_TRUE(WaitFor([&] { return ProgressDialog() && ProgressDialog()->GetValue() > 0; }, 20000));
    dialog = ProgressDialog();
    ASSERT_NE(nullptr, dialog);
    EXPECT_TRUE(dialog->GetMessage().StartsWith("Converting '" + name + "'\n")) << dialog->GetMessage();
    EXPECT_TRUE(dialog->GetMessage().EndsWith(" percent complete.")) << dialog->GetMessage();
    // While FFmpeg runs, the shown value stays at or below 99.
    EXPECT_LE(dialog->GetValue(), 99);
    ASSERT_TRUE(WaitIdle(60000));
    EXPECT_EQ(nullptr, ProgressDialog());
}

TEST_F(ConvertTest, OddFileNamesConvertEndToEnd)
{
    TempFolder in("names");
    // These names hold non-ASCII letters, quotes, a leading dash and a backslash. Each must reach
    // FFmpeg as one whole argument.
    const char* names[] = {"Müller – 日本語.mp4", "it's a \"quoted\" name.mp4", "-dash leading.mp4",
                           "back\\slash.mp4"};
    for (const char* n : names)
    {
        const wxString path = in.Path(wxString::FromUTF8(n));
        ASSERT_TRUE(wxCopyFile(TestClip("odd.mp4", 1), path));
        const long row = Prepare(path, 2015);
        EXPECT_EQ(path, Cell(row, 1));
        ConvertAndWait();
        EXPECT_EQ("finished", Cell(row, 5)) << n;
        // The output name is taken from the file name without its extension, as the program builds
        // it.
        const wxString out = m_out->Path(wxFileName(path).GetName() + "_Converted.mp3");
        EXPECT_EQ("mp3", ProbeMedia(out).audioCodec) << n;
    }
}

TEST_F(ConvertTest, UnknownLengthConvertsTheWholeFile)
{
    // Matroska written to a pipe carries no duration: FFprobe says N/A.
    TempFolder in("piped");
    const wxString mka = in.Path("piped.mka");
    // Piping through cat leaves the Matroska stream without a duration. The single quotes keep the
    // path as one shell word.
    RunProgram({"sh", "-c", "ffmpeg -v error -f lavfi -i sine=duration=3 -f matroska - | cat > '" +
                                std::string(mka.utf8_str()) + "'"});
    const long row = Prepare(mka, 2015);
    // An unknown length shows as zero with an end of 0, yet the whole 3 s must be converted.
    EXPECT_EQ("0h 0m 0s", Cell(row, 4));
    EXPECT_EQ(0, m_frame->m_endSec);
    ConvertAndWait();
    EXPECT_EQ("finished", Cell(row, 5));
    EXPECT_NEAR(3.0, ProbeMedia(m_out->Path("piped_Converted.mp3")).duration, 0.2);
}

TEST_F(ConvertTest, AFailedConversionSaysWhyAndCanBeRetried)
{
    // A picture without sound has nothing to put into an MP3.
    const wxString clip = TestClip("silent.avi", 1, true, false);
    const long row = Prepare(clip, 2015);
    // The box quotes FFmpeg's last error line after "failed:".
    wxTEST_DIALOG(ConvertAndWait(),
                  ExpectMessage("Conversion Error...",
                                "The conversion of 'silent' failed:\n\nOutput file #0 does not contain any stream",
                                wxID_OK, wxICON_ERROR));
    EXPECT_EQ("failed", Cell(row, 5));
    EXPECT_EQ(0, Image(row));
    EXPECT_EQ(RedText(), TextColour(row));
    EXPECT_EQ(clip, Cell(row, 1));
    EXPECT_EQ(0u, FilesIn(m_out->Dir()).size());
    EXPECT_TRUE(m_frame->m_addButton->IsEnabled());
    EXPECT_FALSE(m_frame->m_converting);

    // Another format converts the same row.
    Select(row);
    // The clip has a picture, so a video preset converts the row that failed as MP3.
    Click(m_frame, 2004);
    ConvertAndWait();
    EXPECT_EQ("finished", Cell(row, 5));
    EXPECT_EQ("msmpeg4v2", ProbeMedia(m_out->Path("silent_Converted.avi")).videoCodec);
}
