// A tool run needs no main window: against a small fake view it reports
// everything it finds through the view alone, keyed by its row id.
#include "runner/MPlayer.h"
#include "runner/OutputRules.h"
#include "runner/ProbeResult.h"
#include "tests/support/Gui.h"
#include "tests/support/Install.h"

#include <gtest/gtest.h>
#include <wx/dir.h>

#include <memory>

#include <vector>

namespace
{
// Writes down what a run reports.
class FakeView : public RunView
{
public:
    // Each finding becomes its own note with the row id in front, so a test can check that type,
    // duration and every stream reach the row the run was given. The raw duration is kept as well,
    // for a numeric check next to the rounded text.
    void ShowProbe(long rowId, const ProbeResult& probe) override
    {
        Note(rowId, "type " + FileTypeText(probe));
        Note(rowId, "duration " + DurationText(probe));
        lastDuration = probe.durationSec;
        for (const ProbeStream& s : probe.streams)
            Note(rowId, wxString::Format("stream %d %s %s", s.index, s.type, s.codec));
    }
    // The tool's last error is appended after "probe ended ", so a run with no error yields
    // exactly "7 probe ended " with its trailing space, which the first test matches.
    void ProbeEnded(long rowId, const wxString& lastError) override { Note(rowId, "probe ended " + lastError); }
    void ShowErrorMarker(long rowId, const ErrorMarker& marker) override
    {
        Note(rowId, wxString("error ") + marker.message);
    }
    void ShowRowState(long rowId, RowState state) override
    {
        // The RowState value is used directly as an index, so the enum's order is taken to be
        // converting, finished, failed, cancelled. Only those four states can be recorded.
        static const char* const words[] = {"converting", "finished", "failed", "cancelled"};
        Note(rowId, words[static_cast<int>(state)]);
    }
    void ShowConversionTime(long rowId, float seconds) override
    {
        // Only row 7's time is kept. Every run started through RunToTheEnd carries that id, so a
        // report under another id leaves lastTime at 0 and the check for more than 1 second fails.
        if (rowId == 7)
            lastTime = seconds;
    }
    void ShowPreviewPosition(const wxString&, int) override {}
    // Whole RunFailure values are kept so a test can read the row id, message, command line and
    // output of each one.
    void ReportFailure(const RunFailure& failure) override { failures.push_back(failure); }
    // Counts RunEnded calls. RunToTheEnd waits for a positive count, so two runs in one test leave
    // 1 and then 2.
    void RunEnded(MPlayer*) override { ++ended; }
    wxWindow* DialogParent() override { return nullptr; }

    // Matching is by whole-note equality, not by substring, so an expected text must include the
    // "7 " row prefix and any trailing space.
    bool Saw(const wxString& what) const
    {
        for (const wxString& n : notes)
        {
            if (n == what)
                return true;
        }
        return false;
    }

    std::vector<wxString> notes;
    std::vector<RunFailure> failures;
    float lastTime = 0;
    double lastDuration = -1;
    int ended = 0;

private:
    // The row id and a space go in front of the text, so row 7 reporting "finished" gives "7
    // finished".
    void Note(long rowId, const wxString& what) { notes.push_back(wxString::Format("%ld ", rowId) + what); }
};

class RunViewTest : public testing::Test
{
protected:
    // Starts a run for row 7 and waits until its controller has gone.
    void RunToTheEnd(MPlayer* run, int mode, const wxString& folder = wxString())
    {
        // The id is set before Run so that every report of the run carries 7.
        run->SetRowId(7);
        ASSERT_TRUE(run->Run(mode, folder));
        // Both conditions are needed: the view must have been told of the end, and no MPlayer may
        // still be alive. Together they show the controller has gone away by itself, within 30
        // seconds.
        ASSERT_TRUE(WaitFor([&] { return m_view.ended > 0 && MPlayer::LiveCount() == 0; }, 30000));
        Pump(50);
    }

    // A conversion to MP3 without a dialog of its own, as a batch runs it.
    MPlayer* Mp3Conversion(const wxString& source)
    {
        // The run is created with new and never deleted here; its disappearance is checked through
        // MPlayer::LiveCount.
        MPlayer* run = new MPlayer(&m_view, source);
        ConversionJob job;
        job.extension = "mp3";
        job.videoArgs = "-vn";
        job.audioArgs = "-c:a libmp3lame";
        run->SetJob(job);
        // With no progress dialog of its own, the run must report its state and time through the
        // view, which is what the conversion test checks.
        run->SetOwnProgressDialog(false);
        return run;
    }

    TestInstall m_install;
    FakeView m_view;
    TempFolder m_out{"out"};
};
}

TEST_F(RunViewTest, AProbeReportsTypeAndDurationOfItsRow)
{
    RunToTheEnd(new MPlayer(&m_view, TestClip("fake.avi", 3)), RUN_PROBE);
    EXPECT_TRUE(m_view.Saw("7 type avi"));
    EXPECT_TRUE(m_view.Saw("7 duration 0h 0m 3s"));
    EXPECT_NEAR(3.0, m_view.lastDuration, 0.05);
    EXPECT_TRUE(m_view.Saw("7 probe ended ")) << "a readable file leaves no error line";
    EXPECT_EQ(1, m_view.ended);

    // A second run in the same fixture, so ended goes from 1 to 2. The file does not exist, so an
    // error marker comes first.
    RunToTheEnd(new MPlayer(&m_view, m_out.Path("gone.avi")), RUN_PROBE);
    EXPECT_TRUE(m_view.Saw("7 error Cannot convert (file doesn't exist)."));
    EXPECT_EQ(2, m_view.ended);
    // The end comes after the findings, with the tool's last word.
    ASSERT_FALSE(m_view.notes.empty());
    EXPECT_TRUE(m_view.notes.back().StartsWith("7 probe ended ")) << m_view.notes.back();
    // The last note carries the tool's own error text, which shows that the end is reported after
    // the error marker, not before it.
    EXPECT_NE(wxNOT_FOUND, m_view.notes.back().Find("No such file or directory")) << m_view.notes.back();
}

// A tag's text, however it is made, is no type and no length.
TEST_F(RunViewTest, ATagCannotFakeTheProbe)
{
    const wxString song = m_out.Path("tagged.mp3");
    // The container and stream titles contain line feeds and carriage returns followed by
    // key=value text shaped like probe fields. The checks below require that the real type and the
    // 2-second length are reported, and that no note holds any of that text.
    ASSERT_EQ(0, RunProgram({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "sine=duration=2", "-metadata",
                             "title=x\nduration=99999.5\nformat_name=HACKED", "-metadata:s:a:0",
                             "title=x\rformat_name=HACKED2", "-y", std::string(song.utf8_str())}));
    RunToTheEnd(new MPlayer(&m_view, song), RUN_PROBE);
    EXPECT_TRUE(m_view.Saw("7 type mp3"));
    EXPECT_TRUE(m_view.Saw("7 duration 0h 0m 2s"));
    EXPECT_TRUE(m_view.Saw("7 stream 0 audio mp3"));
    for (const wxString& note : m_view.notes)
        EXPECT_EQ(wxNOT_FOUND, note.Find("HACKED")) << note;
}

TEST_F(RunViewTest, AConversionWithoutADialogReportsItsProgressAndState)
{
    RunToTheEnd(Mp3Conversion(TestClip("fake.mkv", 4)), RUN_CONVERT, m_out.Dir());
    EXPECT_TRUE(m_view.Saw("7 converting"));
    EXPECT_TRUE(m_view.Saw("7 finished"));
    EXPECT_GT(m_view.lastTime, 1.0f);
    EXPECT_TRUE(m_view.failures.empty());
    // The output name is the source's name plus "_Converted." plus the job's extension, so
    // fake.mkv becomes fake_Converted.mp3 with the 4 seconds of its source.
    EXPECT_NEAR(4.0, ProbeMedia(m_out.Path("fake_Converted.mp3")).duration, 0.1);
}

TEST_F(RunViewTest, AFailedConversionReportsItsCommandAndFfmpegsLines)
{
    RunToTheEnd(Mp3Conversion(TestClip("silent.avi", 1, true, false)), RUN_CONVERT, m_out.Dir());
    EXPECT_TRUE(m_view.Saw("7 failed"));
    ASSERT_EQ(1u, m_view.failures.size());
    const RunFailure& failure = m_view.failures[0];
    EXPECT_EQ(7, failure.rowId);
    // The text after the blank line is FFmpeg's own line, the same one that must appear in the
    // captured output checked below.
    EXPECT_EQ("The conversion of 'silent' failed:\n\nOutput file #0 does not contain any stream", failure.message);
    // The command line starts with the installed ffmpeg's path followed by " -i ", so the reported
    // command names the exact tool that ran.
    EXPECT_TRUE(failure.commandLine.StartsWith(m_install.Path("conv/ffmpeg") + " -i ")) << failure.commandLine;
    EXPECT_NE(wxNOT_FOUND, failure.output.Find("Output file #0 does not contain any stream"));
    EXPECT_FALSE(wxDir(m_out.Dir()).HasFiles()) << "nothing left, hidden or not";
}

TEST_F(RunViewTest, ARunOutlivingItsViewTouchesNothing)
{
    // The view is owned here, unlike the fixture's, so it can be destroyed while the run started
    // below is still probing.
    auto view = std::make_unique<FakeView>();
    MPlayer* run = new MPlayer(view.get(), TestClip("fake.avi", 3));
    run->SetRowId(7);
    ASSERT_TRUE(run->Run(RUN_PROBE, wxString()));
    view.reset(); // the window goes while its probe runs
    // The run still ends by itself and leaves no tool behind, although it
    // has nobody to report to.
    EXPECT_TRUE(WaitFor([] { return MPlayer::LiveCount() == 0 && LiveChildCount() == 0; }, 10000));
}
