// Selecting rows, trimming and previewing inside the window.
#include "mainwin/FileList.h"
#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"
#include "runner/MPlayer.h"
#include "tests/support/FrameTest.h"

#include <wx/menu.h>

#include <functional>

#include <signal.h>

// Helpers to move the position slider as a user would, to find the preview's process, and to start
// a preview and check the buttons it disables.
class PreviewTest : public FrameTest
{
protected:
    // SetValue alone sends no event, so a thumb-track scroll event is built and handled here, as a
    // drag would send it.
    void DragTo(int seconds)
    {
        wxSlider* slider = m_frame->m_positionSlider;
        slider->SetValue(seconds);
        wxScrollEvent drag(wxEVT_SCROLL_THUMBTRACK, slider->GetId(), seconds, wxHORIZONTAL);
        drag.SetEventObject(slider);
        slider->GetEventHandler()->ProcessEvent(drag);
    }

    // 0 when the frame has no preview object.
    long PreviewPid() const { return m_frame->m_preview ? m_frame->m_preview->GetPlayPid() : 0; }

    // Needs a live child process as well, so the pid of a player that has already exited does not
    // count.
    bool Playing() const { return PreviewPid() != 0 && LiveChildCount() > 0; }

    // Asserts the preview is up within 3 s; while it plays, Play, Add and Delete are disabled.
    void StartPreview(long row)
    {
        Select(row);
        Click(m_frame, ID_PLAY);
        ASSERT_TRUE(WaitFor([&] { return Playing(); }, 3000));
        EXPECT_FALSE(m_frame->m_playButton->IsEnabled());
        EXPECT_FALSE(m_frame->m_addButton->IsEnabled());
        EXPECT_FALSE(m_frame->m_deleteButton->IsEnabled());
    }
};

// Selecting an 8-second clip sets the trim window to 0..8 s; deselecting clears it and disables
// the controls again.
TEST_F(PreviewTest, SelectionSetsTheWholeFileAsTrimWindow)
{
    const long row = AddClip(TestClip("select.avi", 8));
    Select(row);
    EXPECT_EQ(row, m_frame->m_selectedRow);
    EXPECT_EQ(0, m_frame->m_startSec);
    EXPECT_EQ(8, m_frame->m_endSec);
    EXPECT_FLOAT_EQ(8, m_frame->m_spanSec);
    EXPECT_EQ(8, m_frame->m_positionSlider->GetMax());
    EXPECT_EQ("0h 0m 8s", m_frame->m_endText->GetValue());
    for (int id : {ID_CONVERT, ID_ADVANCED, ID_PLAY, ID_STOP_PLAYBACK, ID_SET_START, ID_SET_END, ID_RESET_POSITIONS})
        EXPECT_TRUE(m_frame->FindWindow(id)->IsEnabled()) << id;
    EXPECT_TRUE(m_frame->GetMenuBar()->IsEnabled(ID_MENU_ADVANCED));

    Deselect(row);
    EXPECT_EQ(-1, m_frame->m_selectedRow);
    EXPECT_EQ(0, m_frame->m_endSec);
    EXPECT_EQ("0h 0m 0s", m_frame->m_endText->GetValue());
    for (int id : {ID_CONVERT, ID_ADVANCED, ID_PLAY, ID_STOP_PLAYBACK, ID_SET_START, ID_SET_END, ID_RESET_POSITIONS})
        EXPECT_FALSE(m_frame->FindWindow(id)->IsEnabled()) << id;
}

// Walks the trim bounds through valid and refused positions.
TEST_F(PreviewTest, TrimBoundsAreKept)
{
    const long row = AddClip(TestClip("bounds.avi", 8));
    Select(row);
    // Set Start without dragging keeps 0, which passes.
    Click(m_frame, ID_SET_START);
    EXPECT_EQ(0, m_frame->m_startSec);

    DragTo(5);
    Click(m_frame, ID_SET_START);
    EXPECT_EQ(5, m_frame->m_startSec);
    // The slider's minimum follows the start, and the span is end minus start: 8 - 5 = 3.
    EXPECT_EQ(5, m_frame->m_positionSlider->GetMin());
    EXPECT_FLOAT_EQ(3, m_frame->m_spanSec);

    // An end at the start: the warning, and the whole length again.
    wxTEST_DIALOG(Click(m_frame, ID_SET_END),
                  ExpectMessage("Incorrect bounds...",
                                "Your end position cannot be lesser than\nor equal to your start position.", wxID_OK,
                                wxICON_EXCLAMATION));
    // The slider still stands at 5, equal to the start, so the end is refused and reset to the
    // whole length, 8.
    EXPECT_EQ(8, m_frame->m_endSec);
    EXPECT_EQ("0h 0m 8s", m_frame->m_endText->GetValue());

    DragTo(6);
    Click(m_frame, ID_SET_END);
    DragTo(7);
    wxTEST_DIALOG(Click(m_frame, ID_SET_START),
                  ExpectMessage("Incorrect bounds...",
                                "Your start position cannot be greater than\nor equal to your end position."));
    // A start of 7 against an end of 6 is refused; the start goes back to 0, not to its previous
    // value of 5.
    EXPECT_EQ(0, m_frame->m_startSec);
    EXPECT_EQ("0h 0m 0s", m_frame->m_startText->GetValue());
    EXPECT_EQ(6, m_frame->m_endSec);

    // Reset sets the whole length again and puts the slider back at 0.
    Click(m_frame, ID_RESET_POSITIONS);
    EXPECT_EQ(0, m_frame->m_startSec);
    EXPECT_EQ(8, m_frame->m_endSec);
    EXPECT_EQ(0, m_frame->m_positionSlider->GetValue());
    EXPECT_EQ("0h 0m 0s", m_frame->m_positionSlider->GetToolTipText());
}

TEST_F(PreviewTest, PlayMovesTheSliderAndStopEndsIt)
{
    const long row = AddClip(TestClip("play.avi", 30));
    StartPreview(row);
    // MPlayer's position reaches the slider and its tooltip.
    EXPECT_TRUE(WaitFor([&] { return m_frame->m_positionSlider->GetValue() >= 2; }, 8000))
        << "slider at " << m_frame->m_positionSlider->GetValue();
    // The slider's tooltip shows the same text as the frame's position.
    EXPECT_EQ(m_frame->m_positionText, m_frame->m_positionSlider->GetToolTipText());
    EXPECT_NE("0h 0m 0s", m_frame->m_positionText);

    Click(m_frame, ID_STOP_PLAYBACK);
    // Stop clears the player at once; its process then exits within 3 s.
    EXPECT_EQ(nullptr, m_frame->m_player);
    EXPECT_TRUE(WaitFor([] { return LiveChildCount() == 0; }, 3000));
    EXPECT_TRUE(m_frame->m_playButton->IsEnabled());
    EXPECT_TRUE(m_frame->m_addButton->IsEnabled());
}

TEST_F(PreviewTest, PreviewStartsAtTheSliderPosition)
{
    const long row = AddClip(TestClip("from.avi", 30));
    Select(row);
    DragTo(20);
    Click(m_frame, ID_PLAY);
    ASSERT_NE(nullptr, m_frame->m_player);
    // The spaces on both sides make " -ss 20 " match only a separate option whose value is exactly
    // 20.
    EXPECT_NE(wxNOT_FOUND, m_frame->m_player->GetCommandLine().Find(" -ss 20 "));
    EXPECT_TRUE(WaitFor([&] { return m_frame->m_positionSlider->GetValue() >= 20; }, 8000));
}

// Both deselection and Convert end a running preview.
TEST_F(PreviewTest, DeselectionAndConvertEndThePreview)
{
    const long row = AddClip(TestClip("stop.avi", 30));
    StartPreview(row);
    Deselect(row);
    EXPECT_TRUE(WaitFor([] { return LiveChildCount() == 0; }, 3000));
    EXPECT_FALSE(m_frame->m_playButton->IsEnabled());

    TempFolder out("out");
    StartPreview(row);
    // The same format button id that KeepWindowTest names kMp3.
    Click(m_frame, 2015);
    ChooseFolder(out.Dir());
    // Read before converting, because the conversion ends the preview; kill with signal 0 then
    // fails once that process is gone.
    const long previewPid = PreviewPid();
    ConvertAndWait();
    EXPECT_NE(0, kill(previewPid, 0)) << "the preview still runs";
    EXPECT_EQ("finished", Cell(row, 5));
}

// With the player tool removed, Play shows its error and leaves the window ready to play again.
TEST_F(PreviewTest, MissingMPlayerStopsPlayWithItsMessage)
{
    const long row = AddClip(TestClip("noplay.avi", 2));
    Select(row);
    m_install->RemoveTool("mply/mplayer");
    wxTEST_DIALOG(Click(m_frame, ID_PLAY),
                  ExpectMessage("Error...",
                                "MPlayer is being blocked or is missing. If this problem\npersists verify it's not "
                                "being blocked by your firewall\nor try reinstalling this software.",
                                wxID_OK, wxICON_ERROR));
    // No player remains, and Play is enabled again.
    EXPECT_EQ(nullptr, m_frame->m_player);
    EXPECT_TRUE(m_frame->m_playButton->IsEnabled());
}

// For each way of ending a preview: a file added while the preview plays must not make the window
// forget that a preview runs.
TEST_F(PreviewTest, AFileAddedDuringAPreviewLeavesItStoppable)
{
    TempFolder out("out");
    struct Stop
    {
        const char* name;
        std::function<void(long row)> act;
    };
    const Stop stops[] = {
        {"Stop", [this](long) { Click(m_frame, ID_STOP_PLAYBACK); }},
        {"deselection", [this](long row) { Deselect(row); }},
        {"Clear all", [this](long) { Menu(m_frame, ID_CLEAR_ALL); }},
        {"Play", [this](long) { Click(m_frame, ID_PLAY); }},
        {"Convert",
         [this, &out](long) {
             Click(m_frame, 2015);
             ChooseFolder(out.Dir());
             ConvertAndWait();
         }},
    };
    for (const Stop& stop : stops)
    {
        SCOPED_TRACE(stop.name);
        // Clearing first gives each pass an empty list, so the row numbers are the same every
        // pass.
        Menu(m_frame, ID_CLEAR_ALL);
        const long row = AddClip(TestClip("playing.avi", 30));
        StartPreview(row);
        const long playing = PreviewPid();
        ASSERT_NE(0, playing);

        // A dropped file's probe ends while the preview goes on: the window
        // still counts as previewing.
        const long added = AddClip(TestClip("dropped.avi", 1));
        EXPECT_EQ("ready", Cell(added, 5));
        // Signal 0 succeeds only while the preview process exists.
        EXPECT_EQ(0, kill(playing, 0));
        EXPECT_FALSE(m_frame->m_playButton->IsEnabled());
        EXPECT_FALSE(m_frame->m_addButton->IsEnabled());
        EXPECT_FALSE(m_frame->m_deleteButton->IsEnabled());

        stop.act(row);
        // Each action must end the first preview within 3 s; for "Play" this means it restarts.
        EXPECT_TRUE(WaitFor([&] { return kill(playing, 0) != 0; }, 3000)) << "the first preview still runs";
        // Play starts the one new preview; nothing else is left running.
        EXPECT_LE(LiveChildCount(), 1);
        // Stops whatever the action left running so the next pass starts with no child processes.
        Click(m_frame, ID_STOP_PLAYBACK);
        EXPECT_TRUE(WaitFor([] { return LiveChildCount() == 0; }, 3000));
    }
}

// A drop whose probe tool is missing shows the error but leaves the running preview and the
// disabled buttons as they were.
TEST_F(PreviewTest, AMissingProbeDuringAPreviewHandsNothingBack)
{
    const long row = AddClip(TestClip("keep.avi", 30));
    StartPreview(row);
    m_install->RemoveTool("conv/ffprobe");
    const wxString late = TestClip("late.avi", 1);
    // The file is dropped through the frame's drop target directly, the way a dragged file
    // arrives.
    wxArrayString files(1, &late);
    wxTEST_DIALOG(m_frame->m_dropTarget->OnDropFiles(0, 0, files),
                  ExpectMessage("Error...",
                                "FFprobe is being blocked or is missing. If this problem\npersists verify it's not "
                                "being blocked by your firewall\nor try reinstalling this software.",
                                wxID_OK, wxICON_ERROR));
    // The preview still runs after the error.
    EXPECT_NE(0, PreviewPid());
    EXPECT_FALSE(m_frame->m_playButton->IsEnabled());
    EXPECT_FALSE(m_frame->m_addButton->IsEnabled());
    EXPECT_FALSE(m_frame->m_deleteButton->IsEnabled());
    Click(m_frame, ID_STOP_PLAYBACK);
    EXPECT_TRUE(WaitFor([] { return LiveChildCount() == 0; }, 3000));
}
