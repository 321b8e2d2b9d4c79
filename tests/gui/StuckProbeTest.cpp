// Inputs that never end: a pipe or a device chosen in the open dialog, a
// FFprobe that gives no answer, a row deleted while its probe runs.
#include "tests/gui/FaultFixture.h"

#include <sys/stat.h>

using StuckProbe = FaultTest;

// The open dialog adds regular files only; the others are named in one
// short message for the whole add.
TEST_F(StuckProbe, TheOpenDialogAddsRegularFilesOnly)
{
    const wxString fifo = m_in->Path("pipe.wav");
    ASSERT_EQ(0, mkfifo(fifo.utf8_str(), 0644));
    const wxString zero = m_in->Path("zero.wav");
    ASSERT_EQ(0, symlink("/dev/zero", zero.utf8_str()));
    const wxString tone = Source("tone.wav", TestClip("tone.wav", 1, false, true));
    wxArrayString chosen;
    for (const wxString& path : {fifo, tone, zero})
        chosen.Add(path);

    wxTEST_DIALOG(Click(m_frame, ID_ADD), ExpectFile(chosen),
                  ExpectMessage("Not added...", "Only regular files can be converted. Not added:\npipe.wav\nzero.wav",
                                wxID_OK, wxICON_EXCLAMATION));
    ASSERT_EQ(1, RowCount());
    EXPECT_EQ(tone, Cell(0, 1));
    EXPECT_TRUE(WaitFor([] { return MPlayer::LiveCount() == 0; }, 10000));
    EXPECT_EQ("ready", Cell(0, 5));
    ExpectIdle();
}

// A probe that gives no answer is ended after its time limit; its row says
// why, and the next file's probe takes the place.
TEST_F(StuckProbe, AProbeWithoutAnswerEndsAfterItsLimit)
{
    m_install->FakeTool("conv/ffprobe", "exec sleep 600");
    const long row = Add(Source("tone.wav", TestClip("tone.wav", 1, false, true)), Way::Drop, false);
    ASSERT_TRUE(WaitFor([] { return LiveChildCount() == 1; }, 3000));
    ASSERT_TRUE(WaitFor([&] { return Cell(row, 5) == "error"; }, (ProbeQueue::kTimeLimitSeconds + 5) * 1000));
    EXPECT_NE(wxNOT_FOUND, Cell(row, 1).Find("no answer from FFprobe within 10 seconds")) << Cell(row, 1);
    EXPECT_EQ(RedText(), TextColour(row));
    ExpectIdle();
}

// Deleting a row whose probe runs ends that probe at once.
TEST_F(StuckProbe, DeletingARowEndsItsRunningProbe)
{
    m_install->FakeTool("conv/ffprobe", "exec sleep 600");
    const long row = Add(Source("tone.wav", TestClip("tone.wav", 1, false, true)), Way::Drop, false);
    ASSERT_TRUE(WaitFor([] { return LiveChildCount() == 1; }, 3000));
    Select(row);
    Click(m_frame, ID_DELETE);
    EXPECT_EQ(0, RowCount());
    EXPECT_TRUE(WaitFor([] { return LiveChildCount() == 0; }, 2000)) << "the probe still runs";
    ExpectIdle();
}
