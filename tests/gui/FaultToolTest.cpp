// Broken tools, put in the temporary installation as small scripts where a
// real tool will not fail on demand: missing, not executable, crashing,
// hanging, printing nonsense; a hanging FFprobe; an MPlayer that will not
// play.
#include "tests/gui/FaultFixture.h"

#include <wx/progdlg.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace
{
wxString Blocked(const char* tool)
{
    return wxString(tool) +
           " is being blocked or is missing. If this problem\npersists verify it's not being blocked by your "
           "firewall\nor try reinstalling this software.";
}

const char* const kWaiting =
    "Calculating and skipping unecessary frames. Depending\non starting position and file size this may take a "
    "bit... ";

// Script lines that write a partial output file (the last argument), as a
// tool that dies part-way leaves one.
const char* const kWritePartialOutput = "for a; do out=\"$a\"; done\nhead -c 5000 /dev/zero > \"$out\"\n";
const char* const kProgressLine =
    "echo 'frame=   10 fps=0.0 q=0.0 size=     256kB time=00:00:01.00 bitrate=2000.0kbits/s' >&2\n";

// Lets a fake tool wait at a point until the test has looked.
class Gate
{
public:
    explicit Gate(const wxString& path) : m_path(path) { mkfifo(path.utf8_str(), 0600); }
    // Shell words that wait for the gate to open; a wait that ends without
    // the word (an interrupted open) waits again, unless the gate is gone.
    std::string Wait() const
    {
        const std::string fifo = "'" + std::string(m_path.utf8_str()) + "'";
        return "until read go < " + fifo + "; do [ -p " + fifo + " ] || exit 1; done\n";
    }
    // Opens the gate for a tool waiting at it; false when nobody waits.
    bool Open() const
    {
        const int fd = open(m_path.utf8_str(), O_WRONLY | O_NONBLOCK);
        if (fd < 0)
            return false;
        const bool ok = write(fd, "go\n", 3) == 3;
        close(fd);
        return ok;
    }

private:
    wxString m_path;
};
}

using FaultTool = FaultTest;

TEST_F(FaultTool, MissingFfmpegIsReportedBeforeAnythingRuns)
{
    const wxString path = Source("clip.mp4", TestClip("whole.mp4", 4));
    const long row = Add(path, Way::Drop);
    Prepare(row, 2015);
    m_install->RemoveTool("conv/ffmpeg");

    wxTEST_DIALOG(Click(m_frame, ID_CONVERT), ExpectMessage("Error...", Blocked("FFmpeg"), wxID_OK, wxICON_ERROR));
    EXPECT_EQ("ready", Cell(row, 5));
    EXPECT_TRUE(EntriesIn(m_out->Dir()).empty());
    EXPECT_EQ(Contents(TestClip("whole.mp4", 4)), Contents(path));
    ExpectIdle();
}

// ---------------------------------------------------------------------------
// A tool that is there but cannot be started is a launch failure: its
// blocked-or-missing message, and the window stays usable.

struct NotExecutableCase
{
    const char* tag;
    const char* tool;
    const char* name;
};

void PrintTo(const NotExecutableCase& c, std::ostream* out) { *out << c.tag; }

const NotExecutableCase kNotExecutableCases[] = {
    {"Ffprobe", "conv/ffprobe", "FFprobe"},
    {"Ffmpeg", "conv/ffmpeg", "FFmpeg"},
    {"Mplayer", "mply/mplayer", "MPlayer"},
};

class NotExecutable : public FaultTest, public testing::WithParamInterface<NotExecutableCase>
{
};

TEST_P(NotExecutable, IsReportedAsBlockedOrMissing)
{
    const NotExecutableCase& c = GetParam();
    const wxString path = Source("clip.mp4", TestClip("whole.mp4", 4));
    long row = 0;
    if (std::string(c.tool) != "conv/ffprobe")
    {
        row = Add(path, Way::Drop);
        ASSERT_EQ("ready", Cell(row, 5));
        Prepare(row, 2015);
    }
    m_install->FakeTool(c.tool, "exit 0");
    chmod(m_install->Path(c.tool).utf8_str(), 0644);

    const ExpectMessage blocked("Error", Blocked(c.name), wxID_OK, wxICON_ERROR);
    if (std::string(c.tool) == "conv/ffprobe")
    {
        wxTEST_DIALOG(row = Add(path, Way::Drop), blocked);
        EXPECT_EQ(path, Cell(row, 1));
        EXPECT_EQ("", Cell(row, 3));
        EXPECT_EQ("", Cell(row, 5));
    }
    else if (std::string(c.tool) == "conv/ffmpeg")
    {
        wxTEST_DIALOG(Click(m_frame, ID_CONVERT), blocked);
        EXPECT_EQ("ready", Cell(row, 5));
        EXPECT_EQ(path, Cell(row, 1));
    }
    else
    {
        wxTEST_DIALOG(Click(m_frame, ID_PLAY), blocked);
        EXPECT_TRUE(m_frame->m_playButton->IsEnabled());
    }
    Pump(50);
    EXPECT_TRUE(EntriesIn(m_out->Dir()).empty());
    EXPECT_EQ(Contents(TestClip("whole.mp4", 4)), Contents(path));
    ExpectIdle();
}

INSTANTIATE_TEST_SUITE_P(Faults, NotExecutable, testing::ValuesIn(kNotExecutableCases),
                         [](const testing::TestParamInfo<NotExecutableCase>& info) { return info.param.tag; });

// ---------------------------------------------------------------------------
// FFmpeg ends badly after it started: the row says "failed", never
// "finished", the box says why, and the partial output goes.

struct BadEndCase
{
    const char* tag;
    std::string script;
    const char* reason;
};

void PrintTo(const BadEndCase& c, std::ostream* out) { *out << c.tag; }

const BadEndCase kBadEndCases[] = {
    {"CrashesWithSegv", std::string(kWritePartialOutput) + kProgressLine + "kill -SEGV $$",
     "Segmentation fault"},
    {"KilledMidway", std::string(kWritePartialOutput) + kProgressLine + "kill -KILL $$", "Killed"},
    {"ProgressWithoutTimeThenNothing",
     "echo 'frame=    1 fps=0.0 q=0.0 size=       1kB bitrate=N/A' >&2\n"
     "echo 'frame=    2 fps=0.0 q=0.0 size=       2kB bitrate=N/A' >&2\nexit 0",
     "FFmpeg ended without writing the converted file."},
};

class BadEnd : public FaultTest, public testing::WithParamInterface<BadEndCase>
{
};

TEST_P(BadEnd, IsAFailureWithItsReason)
{
    const wxString path = Source("clip.mp4", TestClip("whole.mp4", 4));
    const long row = Add(path, Way::Drop);
    Prepare(row, 2006);
    m_install->FakeTool("conv/ffmpeg", GetParam().script);

    wxTEST_DIALOG(ConvertAndWait(), ExpectFailureBox("clip", GetParam().reason));
    ExpectMarked(row, "failed", path);
    EXPECT_EQ(nullptr, ProgressDialog());
    EXPECT_TRUE(EntriesIn(m_out->Dir()).empty());
    EXPECT_EQ(Contents(TestClip("whole.mp4", 4)), Contents(path));
    ExpectIdle();
}

INSTANTIATE_TEST_SUITE_P(Faults, BadEnd, testing::ValuesIn(kBadEndCases),
                         [](const testing::TestParamInfo<BadEndCase>& info) { return info.param.tag; });

// ---------------------------------------------------------------------------

TEST_F(FaultTool, SilentHangCanBeCancelled)
{
    const wxString path = Source("clip.mp4", TestClip("whole.mp4", 4));
    const long row = Add(path, Way::Drop);
    Prepare(row, 2006);
    m_install->FakeTool("conv/ffmpeg", std::string(kWritePartialOutput) + "exec sleep 600");

    Click(m_frame, ID_CONVERT);
    // Without a single progress line there is still a way out.
    wxProgressDialog* dialog = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (dialog = ProgressDialog()) != nullptr && dialog->IsShown(); }, 5000));
    EXPECT_EQ(kWaiting, dialog->GetMessage());
    EXPECT_EQ(0, dialog->GetValue());
    EXPECT_EQ("converting", Cell(row, 5));
    EXPECT_FALSE(m_frame->IsEnabled()) << "the dialog keeps the window from starting another run";
    wxTEST_DIALOG(Click(m_frame, ID_CONVERT),
                  ExpectMessage("Converting...", "Conversion already in progress.", wxID_OK, wxICON_EXCLAMATION));
    ASSERT_TRUE(WaitFor([&] { return EntriesIn(m_out->Dir()).size() == 1; }, 5000));
    EXPECT_EQ(1, LiveChildCount());

    PressCancel(dialog);
    ASSERT_TRUE(WaitIdle(5000));
    Pump(50);
    ExpectMarked(row, "cancelled", path);
    EXPECT_TRUE(m_frame->IsEnabled());
    EXPECT_TRUE(EntriesIn(m_out->Dir()).empty());
    EXPECT_EQ(Contents(TestClip("whole.mp4", 4)), Contents(path));
    ExpectIdle();
}

TEST_F(FaultTool, ClosingTheWindowEndsAHangingConversionQuietly)
{
    const wxString path = Source("clip.mp4", TestClip("whole.mp4", 4));
    const long row = Add(path, Way::Drop);
    Prepare(row, 2006);
    m_install->FakeTool("conv/ffmpeg", std::string(kWritePartialOutput) + "exec sleep 600");
    Click(m_frame, ID_CONVERT);
    ASSERT_NE(nullptr, ProgressDialog());
    ASSERT_TRUE(WaitFor([&] { return EntriesIn(m_out->Dir()).size() == 1; }, 5000));
    wxWeakRef<MProcess> process(m_frame->m_player->GetProcess());

    // The user closes the window: the program ends the tool, removes the
    // partial file and shows no "Conversion Error..." box for a window that
    // is gone (an unexpected box fails the test).
    wxWeakRef<MediaFrame> frame(m_frame);
    m_frame->Destroy();
    m_frame = nullptr;
    ASSERT_TRUE(WaitFor([&] { return !frame && !process; }, 5000));
    EXPECT_EQ(0, LiveChildCount());
    EXPECT_TRUE(EntriesIn(m_out->Dir()).empty());
    EXPECT_EQ(Contents(TestClip("whole.mp4", 4)), Contents(path));
}

TEST_F(FaultTool, GarbageAndOddProgressLinesDoNotDerailAConversion)
{
    const wxString path = Source("clip.mp4", TestClip("whole.mp4", 4));
    const long row = Add(path, Way::Drop);
    Prepare(row, 2006);
    const Gate first(m_in->Path("gate1"));
    const Gate second(m_in->Path("gate2"));
    m_install->FakeTool(
        "conv/ffmpeg",
        // Bytes that are no text, a line longer than any buffer, no line end,
        // and progress lines with broken, negative and far too large times.
        "printf '\\377\\376\\000\\033[2J binary \\r\\n' >&2\n"
        "head -c 100000 /dev/zero | tr '\\000' x >&2\necho >&2\n"
        "printf 'no line end, then a progress line' >&2\n"
        "echo 'size=   1kB time=garbage bitrate=1' >&2\n"
        "echo 'size=   1kB time=-00:00:03.00 bitrate=1' >&2\n"
        "echo 'frame= 1 size=   1kB time=99:00:00.00 bitrate=1' >&2\n" +
            first.Wait() +
            "echo 'frame= 2 size=   2kB bitrate=N/A speed=N/A' >&2\n"
            "echo 'time=00:00:02.00 without its size' >&2\n" +
            second.Wait() + "exec /usr/bin/ffmpeg \"$@\"");

    Click(m_frame, ID_CONVERT);
    wxProgressDialog* dialog = nullptr;
    // A time far beyond the length: the bar stops short of its end, where
    // the toolkit's dialog would wait for a click and block the program.
    ASSERT_TRUE(WaitFor([&] { return (dialog = ProgressDialog()) != nullptr && dialog->GetValue() == 99; }, 5000))
        << (dialog ? dialog->GetMessage() : wxString("no dialog"));
    EXPECT_EQ("converting 99%", Cell(row, 5)) << "the row, like the bar, stops short of the end";
    ASSERT_TRUE(WaitFor([&] { return first.Open(); }, 5000));

    // A progress line without a time: the waiting message.
    ASSERT_TRUE(WaitFor([&] { return ProgressDialog() && ProgressDialog()->GetMessage() == kWaiting; }, 5000))
        << ProgressDialog()->GetMessage();
    EXPECT_EQ(0, ProgressDialog()->GetValue());
    ASSERT_TRUE(WaitFor([&] { return second.Open(); }, 5000));

    ASSERT_TRUE(WaitIdle(60000));
    Pump(50);
    EXPECT_EQ("finished", Cell(row, 5));
    EXPECT_EQ(1, Image(row));
    EXPECT_EQ(GreyText(), TextColour(row));
    EXPECT_EQ("h264", ProbeMedia(m_out->Path("clip_Converted.mp4")).videoCodec);
    EXPECT_EQ(Contents(TestClip("whole.mp4", 4)), Contents(path));
    ExpectIdle();
}

// ---------------------------------------------------------------------------

class HangingProbe : public FaultTest, public testing::WithParamInterface<Way>
{
};

TEST_P(HangingProbe, LeavesTheWindowUsableAndTheRowWithoutType)
{
    m_install->FakeTool("conv/ffprobe", "exec sleep 600");
    const wxString path = Source("clip.mp4", TestClip("whole.mp4", 4));
    const long row = Add(path, GetParam(), false);
    Pump(100);
    EXPECT_EQ(1u, MPlayer::LiveCount());
    EXPECT_EQ(1, LiveChildCount());
    EXPECT_EQ(path, Cell(row, 1));
    EXPECT_NE("unavailable", Cell(row, 2));
    EXPECT_EQ("", Cell(row, 3));
    EXPECT_EQ("", Cell(row, 5));

    // The window goes on answering: format, folder, selection, and a
    // conversion of the whole file, since its length is unknown.
    Prepare(row, 2015);
    EXPECT_EQ("mp3 - Default Setting", m_frame->m_formatText->GetValue());
    EXPECT_EQ(0, m_frame->m_endSec);
    Click(m_frame, ID_CONVERT);
    ASSERT_TRUE(WaitFor([&] { return !m_frame->m_converting && MPlayer::LiveCount() == 1; }, 30000));
    Pump(50);
    EXPECT_EQ("finished", Cell(row, 5));
    EXPECT_NEAR(4.0, ProbeMedia(m_out->Path("clip_Converted.mp3")).duration, 0.2);
    EXPECT_EQ("", Cell(row, 3)) << "the hanging probe wrote nothing";
    EXPECT_EQ(1, LiveChildCount()) << "only the hanging probe runs; closing the window ends it";
    EXPECT_EQ(Contents(TestClip("whole.mp4", 4)), Contents(path));
}

INSTANTIATE_TEST_SUITE_P(Faults, HangingProbe, testing::Values(Way::Drop, Way::Dialog),
                         [](const testing::TestParamInfo<Way>& info) { return WayName(info.param); });

// ---------------------------------------------------------------------------

TEST_F(FaultTool, MissingMplayerIsReportedAndNothingPlays)
{
    const long row = Add(Source("clip.mp4", TestClip("whole.mp4", 4)), Way::Drop);
    Select(row);
    m_install->RemoveTool("mply/mplayer");
    wxTEST_DIALOG(Click(m_frame, ID_PLAY), ExpectMessage("Error...", Blocked("MPlayer"), wxID_OK, wxICON_ERROR));
    EXPECT_TRUE(m_frame->m_playButton->IsEnabled());
    EXPECT_EQ(nullptr, m_frame->m_player);
    ExpectIdle();
}

TEST_F(FaultTool, MplayerExitingAtOnceEndsThePreview)
{
    const long row = Add(Source("clip.mp4", TestClip("whole.mp4", 4)), Way::Drop);
    Select(row);
    m_install->FakeTool("mply/mplayer", "echo 'Cannot open file: No such device' >&2\nexit 1");
    Click(m_frame, ID_PLAY);
    ASSERT_TRUE(WaitFor([&] { return m_frame->m_player == nullptr && MPlayer::LiveCount() == 0; }, 5000));
    Pump(50);
    EXPECT_TRUE(m_frame->m_playButton->IsEnabled());
    EXPECT_TRUE(m_frame->m_stopPlayButton->IsEnabled());
    EXPECT_EQ("ready", Cell(row, 5)) << "a failed preview says nothing about the file";
    EXPECT_EQ(row, m_frame->m_selectedRow);
    ExpectIdle();

    // Play works again once MPlayer does.
    m_install->FakeTool("mply/mplayer", "exec /usr/bin/mplayer \"$@\"");
    Click(m_frame, ID_PLAY);
    EXPECT_NE(nullptr, m_frame->m_player);
    EXPECT_FALSE(m_frame->m_playButton->IsEnabled());
    Click(m_frame, ID_STOP_PLAYBACK);
    ExpectIdle();
}
