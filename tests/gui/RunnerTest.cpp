/*
 * Drives the main frame through FrameTest to check two things: that adding a clip fills its list
 * row from a probe of the file, and that the player controller ends its child process and restores
 * the buttons. Probe results are read by column: column 1 holds the path or an error text, 3 the
 * format, 4 the duration and 5 the status. Each result must land in its own row even after a
 * deletion shifts the rows, and a missing probe tool must still leave the row added. The
 * controller tests start playback of a 20-second clip, then end it either through ShutDown or by
 * killing the child from outside.
 */
#include "mainwin/FileList.h"
#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"
#include "runner/MPlayer.h"
#include "tests/support/FrameTest.h"

#include <wx/ffile.h>

using Probe = FrameTest;

TEST_F(Probe, ReadsFormatAndDurationOfRealFiles)
{
    const long avi = AddClip(TestClip("probe.avi", 3));
    EXPECT_EQ("avi", Cell(avi, 3));
    EXPECT_EQ("0h 0m 3s", Cell(avi, 4));
    EXPECT_EQ("ready", Cell(avi, 5));
    // A readable row is drawn in grey text. The missing file below is drawn in red and gets image
    // 0.
    EXPECT_EQ(GreyText(), TextColour(avi));
    EXPECT_EQ(TestClip("probe.avi", 3), Cell(avi, 1));
    EXPECT_NE("unavailable", Cell(avi, 2));

    const long mp4 = AddClip(TestClip("probe.mp4", 2));
    // For MP4 the format column shows FFprobe's full demuxer name list, not the extension.
    EXPECT_EQ("mov,mp4,m4a,3gp,3g2,mj2", Cell(mp4, 3));
    EXPECT_EQ("0h 0m 2s", Cell(mp4, 4));
}

TEST_F(Probe, MarksMissingAndCorruptFiles)
{
    TempFolder dir("probe");
    const wxString missing = dir.Path("gone.avi");
    const long row = AddClip(missing);
    EXPECT_EQ("Cannot convert (file doesn't exist).", Cell(row, 1));
    // An unreadable file shows a placeholder with three leading spaces in the duration column. The
    // corrupt case below shows trailing spaces as well in the format column.
    EXPECT_EQ("   ----", Cell(row, 4));
    EXPECT_EQ("error", Cell(row, 5));
    EXPECT_EQ(0, Image(row));
    EXPECT_EQ(RedText(), TextColour(row));
    EXPECT_EQ("unavailable", Cell(row, 2));

    const wxString corrupt = dir.Path("noise.mp4");
    // 5000 bytes of the letter z, under an .mp4 name, form a file that FFprobe rejects as invalid
    // data.
    wxFFile(corrupt, "w").Write(wxString(std::string(5000, 'z')));
    const long bad = AddClip(corrupt);
    EXPECT_EQ("Cannot convert (file contains corrupted or invalid data).", Cell(bad, 1));
    EXPECT_EQ("   ----   ", Cell(bad, 3));
    EXPECT_EQ("error", Cell(bad, 5));
}

TEST_F(Probe, UnknownDurationReadsZero)
{
    // Matroska written to a pipe carries no duration: FFprobe says N/A.
    TempFolder dir("probe");
    const wxString mka = dir.Path("piped.mka");
    // Piping Matroska through cat means the writer cannot seek back to fill in the duration.
    // FFprobe then reports N/A, which the row shows as zero while the row stays ready.
    RunProgram({"sh", "-c", "ffmpeg -v error -f lavfi -i sine=duration=2 -f matroska - | cat > '" +
                                std::string(mka.utf8_str()) + "'"});
    const long row = AddClip(mka);
    EXPECT_EQ("matroska,webm", Cell(row, 3));
    EXPECT_EQ("0h 0m 0s", Cell(row, 4));
    EXPECT_EQ("ready", Cell(row, 5));
}

TEST_F(Probe, ResultsGoToTheirOwnRowsWhateverHappensMeanwhile)
{
    // Two files added in quick succession, and a row deleted while a probe runs.
    const long first = AddClip(TestClip("first.avi", 3), false);
    const long second = AddClip(TestClip("second.mp4", 2), false);
    const long third = AddClip(TestClip("third.avi", 4), false);
    // The first row is selected and deleted through the menu while the three probes may still run,
    // and the selection is reset afterwards.
    m_frame->m_selectedRow = first;
    Menu(m_frame, ID_MENU_DELETE);
    m_frame->m_selectedRow = -1;
    ASSERT_TRUE(WaitFor([] { return MPlayer::LiveCount() == 0; }, 10000));
    ASSERT_EQ(2, RowCount());
    // Deleting the first row moves each later row up by one, so with rows 0, 1 and 2 the second
    // and third clips are read at rows 0 and 1.
    EXPECT_EQ(TestClip("second.mp4", 2), Cell(second - 1, 1));
    EXPECT_EQ("0h 0m 2s", Cell(second - 1, 4));
    EXPECT_EQ("mov,mp4,m4a,3gp,3g2,mj2", Cell(second - 1, 3));
    EXPECT_EQ("0h 0m 4s", Cell(third - 1, 4));
    EXPECT_EQ("avi", Cell(third - 1, 3));
}

TEST_F(Probe, MissingFfprobeStillAddsTheRow)
{
    // Without ffprobe an error dialog is expected, yet the row is still added, with its path and
    // an empty status.
    m_install->RemoveTool("conv/ffprobe");
    long row = -1;
    wxTEST_DIALOG(row = AddClip(TestClip("noprobe.avi", 2)),
                  ExpectMessage("Error...",
                                "FFprobe is being blocked or is missing. If this problem\npersists verify it's not "
                                "being blocked by your firewall\nor try reinstalling this software."));
    EXPECT_EQ(TestClip("noprobe.avi", 2), Cell(row, 1));
    EXPECT_EQ("", Cell(row, 5));
}

using Controller = FrameTest;

TEST_F(Controller, ShutdownKillsTheChildAndHappensOnce)
{
    const long row = AddClip(TestClip("kill.avi", 20));
    Select(row);
    Click(m_frame, ID_PLAY);
    MPlayer* player = m_frame->m_player;
    ASSERT_NE(nullptr, player);
    // A nonzero pid shows that a child was started. While it plays, the play and add buttons are
    // disabled.
    const long pid = player->GetPlayPid();
    ASSERT_NE(0, pid);
    EXPECT_FALSE(m_frame->m_playButton->IsEnabled());
    EXPECT_FALSE(m_frame->m_addButton->IsEnabled());

    player->ShutDown();
    // ShutDown clears the frame's player pointer at once. The second call on the same object must
    // leave everything as it is.
    EXPECT_EQ(nullptr, m_frame->m_player);
    player->ShutDown(); // a second call does nothing
    EXPECT_TRUE(m_frame->m_addButton->IsEnabled());
    EXPECT_TRUE(m_frame->m_deleteButton->IsEnabled());
    EXPECT_TRUE(m_frame->m_playButton->IsEnabled());
    // The killed child's end is still reported and handled.
    EXPECT_TRUE(WaitFor([] { return LiveChildCount() == 0 && MPlayer::LiveCount() == 0; }, 3000));
}

TEST_F(Controller, AChildKilledFromOutsideStillEndsItsRun)
{
    const long row = AddClip(TestClip("outside.avi", 20));
    Select(row);
    Click(m_frame, ID_PLAY);
    ASSERT_NE(nullptr, m_frame->m_player);
    // SIGKILL from outside the program. The run must notice the child's end by itself, clear
    // m_player and re-enable the buttons.
    kill(m_frame->m_player->GetPlayPid(), SIGKILL);
    EXPECT_TRUE(WaitFor([&] { return m_frame->m_player == nullptr && MPlayer::LiveCount() == 0; }, 3000));
    EXPECT_TRUE(m_frame->m_playButton->IsEnabled());
    EXPECT_TRUE(m_frame->m_addButton->IsEnabled());
}
