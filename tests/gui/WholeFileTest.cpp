// A conversion whose end was not moved keeps the whole file: sources whose
// length is no whole number of seconds lose nothing of their last second.
#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"
#include "runner/ArgVector.h"
#include "tests/gui/SettingsDriver.h"

#include <wx/filename.h>

namespace
{
// A stereo sine tone of a fractional length, as a WAV file.
wxString ToneOf(const TempFolder& folder, const char* name, const char* seconds)
{
    const wxString path = folder.Path(name);
    RunProgram({"ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                std::string("sine=frequency=440:sample_rate=44100:duration=") + seconds, "-ac", "2", "-y",
                path.ToStdString()});
    return path;
}

// The window's chosen options with bare FFmpeg, no positions at all.
double BareDuration(const MediaFrame& frame, const wxString& source, const wxString& out)
{
    std::vector<std::string> argv = {"ffmpeg", "-v", "error", "-i", source.ToStdString()};
    ArgVector options;
    AppendOptions(options, frame.m_extraArgs);
    AppendOptions(options, frame.m_audioArgs);
    AppendOptions(options, frame.m_videoArgs);
    for (const Arg& a : options)
        argv.push_back(a.text.ToStdString());
    argv.insert(argv.end(), {"-y", out.ToStdString()});
    RunProgram(argv);
    return ProbeMedia(out).duration;
}

// One MPEG audio frame at 44.1 kHz.
const double kOneAudioFrame = 1152.0 / 44100.0;
}

class WholeFileTest : public SettingsTest
{
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        ChooseFolder(m_out.Dir());
    }

    double ConvertedDuration(const wxString& source)
    {
        ConvertAndWait();
        return ProbeMedia(m_out.Path(wxFileName(source).GetName() + "_Converted.mp3")).duration;
    }

    TempFolder m_media{"tones"};
    TempFolder m_out{"whole"};
    TempFolder m_bare{"bare"};
};

TEST_F(WholeFileTest, PresetKeepsTheLastFractionOfASecond)
{
    for (const char* seconds : {"2.94", "61.5"})
    {
        const wxString tone = ToneOf(m_media, (wxString(seconds) + ".wav").c_str(), seconds);
        AddAndSelect(tone);
        Click(m_frame, 2015); // MP3
        const double bare = BareDuration(*m_frame, tone, m_bare.Path("bare.mp3"));
        EXPECT_NEAR(bare, ConvertedDuration(tone), kOneAudioFrame) << seconds;
        Menu(m_frame, ID_CLEAR_ALL);
    }
}

TEST_F(WholeFileTest, EndSetAtTheLastSecondOrResetAlsoKeepsIt)
{
    const wxString tone = ToneOf(m_media, "reset.wav", "2.94");
    const long row = AddAndSelect(tone);
    Click(m_frame, 2015);
    const double bare = BareDuration(*m_frame, tone, m_bare.Path("bare.mp3"));

    // The start still applies; an end at the last whole second is the end.
    m_frame->m_positionSlider->SetValue(1);
    m_frame->m_positionText = "0h 0m 1s";
    Click(m_frame, ID_SET_START);
    m_frame->m_positionText = "0h 0m 2s";
    Click(m_frame, ID_SET_END);
    EXPECT_NEAR(bare - 1, ConvertedDuration(tone), kOneAudioFrame);

    // An end inside the file limits the length (a conversion deselects
    // its row).
    Select(row);
    m_frame->m_positionText = "0h 0m 1s";
    Click(m_frame, ID_SET_END);
    ConvertAndWait();
    EXPECT_NEAR(1.0, ProbeMedia(m_out.Path("reset_001_Converted.mp3")).duration, 2 * kOneAudioFrame);

    // Reset Positions gives the whole file back.
    Select(row);
    m_frame->m_positionText = "0h 0m 1s";
    Click(m_frame, ID_SET_END);
    Click(m_frame, ID_RESET_POSITIONS);
    ConvertAndWait();
    EXPECT_NEAR(bare, ProbeMedia(m_out.Path("reset_002_Converted.mp3")).duration, kOneAudioFrame);
}

TEST_F(WholeFileTest, CustomSettingsKeepTheWholeFile)
{
    const wxString tone = ToneOf(m_media, "custom.wav", "2.94");
    AddAndSelect(tone);
    Configure([](CustomSettings& s) {
        Choose(s.m_audioCodecCombo, ".mp3");
        Choose(s.m_videoCodecCombo, "No Video");
    });
    ASSERT_EQ("mp3", m_frame->m_extension);
    const double bare = BareDuration(*m_frame, tone, m_bare.Path("bare.mp3"));
    EXPECT_NEAR(bare, ConvertedDuration(tone), kOneAudioFrame);
}
