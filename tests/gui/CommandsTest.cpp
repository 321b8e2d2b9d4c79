// The file list commands and the checks of the Convert command.
#include "mainwin/FileList.h"
#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"
#include "runner/MPlayer.h"
#include "tests/support/FrameTest.h"

#include <wx/filefn.h>

namespace
{
// The two texts differ only in the tool's name. The refusal tests compare whole message boxes
// against them, so the program's wording and these strings must stay alike.
const char* const kFfprobeMissing = "FFprobe is being blocked or is missing. If this problem\npersists verify it's "
                                    "not being blocked by your firewall\nor try reinstalling this software.";
const char* const kFfmpegMissing = "FFmpeg is being blocked or is missing. If this problem\npersists verify it's "
                                   "not being blocked by your firewall\nor try reinstalling this software.";
}

using FileCommands = FrameTest;

TEST_F(FileCommands, AddThroughTheOpenDialogAndCancel)
{
    const wxString clip = TestClip("dialog.avi", 2);
    // wxTEST_DIALOG runs the click and answers the file chooser it opens with the clip. The test
    // fails if another dialog, or none, appears.
    wxTEST_DIALOG(Click(m_frame, ID_ADD), ExpectFile(clip));
    // The row is filled in only after the probe has run, so the status reads "ready" only once the
    // event loop is idle; up to ten seconds are allowed.
    WaitIdle(10000);
    ASSERT_EQ(1, RowCount());
    // Column 1 holds the full path and column 5 the status; the other tests read the cells the
    // same way.
    EXPECT_EQ(clip, Cell(0, 1));
    EXPECT_EQ("ready", Cell(0, 5));

    // Cancelling still deselects the selected row.
    Select(0);
    // The menu entry opens the same chooser as the button. Answering wxID_CANCEL adds no row, but
    // the selection is still cleared and Convert disabled.
    wxTEST_DIALOG(Menu(m_frame, ID_MENU_ADD), ExpectFile(clip, wxID_CANCEL));
    EXPECT_EQ(-1, m_frame->m_selectedRow);
    EXPECT_EQ(1, RowCount());
    EXPECT_FALSE(m_frame->m_convertButton->IsEnabled());
}

TEST_F(FileCommands, DropAddsEveryAcceptedFileInOrder)
{
    TempFolder in("drop");
    const wxString upper = in.Path("clip.MP4");
    ASSERT_TRUE(wxCopyFile(TestClip("drop.mp4", 1), upper));
    const wxString mxf = in.Path("clip.mxf");
    ASSERT_TRUE(wxCopyFile(TestClip("drop.mp4", 1), mxf));
    wxMkdir(in.Path("folder.avi"));

    struct Case
    {
        wxArrayString names;
        bool accepted;
    };
    // Every name in this drop is refused: an unsupported extension, a path that does not exist and
    // an empty name. OnDropFiles must report the whole drop as not taken.
    wxArrayString refusedOnly;
    refusedOnly.Add(mxf);
    refusedOnly.Add(in.Path("missing.avi"));
    refusedOnly.Add(wxEmptyString);
    // A folder is taken and walked; this one holds nothing to add.
    const Case cases[] = {
        {wxArrayString(1, &mxf), false},
        {wxArrayString(1, wxString(in.Path("folder.avi"))), true},
        {wxArrayString(1, wxString(in.Path("missing.avi"))), false},
        {wxArrayString(), false},
        {refusedOnly, false},
    };
    // OnDropFiles returns whether the drop was taken. The streamed size tells which case failed.
    for (const Case& c : cases)
        EXPECT_EQ(c.accepted, m_frame->m_dropTarget->OnDropFiles(0, 0, c.names)) << c.names.size();
    // No case may leave a row, the accepted empty folder included.
    EXPECT_EQ(0, RowCount());

    // Refused names anywhere in the drop, the first one too, are skipped.
    wxArrayString mixed;
    mixed.Add(mxf);
    mixed.Add(upper);
    mixed.Add(in.Path("folder.avi"));
    mixed.Add(TestClip("drop.mp4", 1));
    mixed.Add(in.Path("missing.avi"));
    mixed.Add(TestClip("dialog.avi", 2));
    // Of the six names only three become rows, in the order of the drop. The .mxf copy, the folder
    // and the missing path add nothing, and the upper-case ".MP4" is taken.
    EXPECT_TRUE(m_frame->m_dropTarget->OnDropFiles(0, 0, mixed));
    WaitIdle(10000);
    ASSERT_EQ(3, RowCount());
    EXPECT_EQ(3, m_frame->m_fileCount);
    const wxString added[] = {upper, TestClip("drop.mp4", 1), TestClip("dialog.avi", 2)};
    for (long row = 0; row < 3; ++row)
    {
        EXPECT_EQ(added[row], Cell(row, 1));
        EXPECT_EQ("ready", Cell(row, 5));
    }
    // The third added clip was made two seconds long, so its length cell reads "0h 0m 2s".
    EXPECT_EQ("0h 0m 2s", Cell(2, 4));
}

TEST_F(FileCommands, DeleteUsesTheRememberedIndexAndClearResets)
{
    for (const char* name : {"a.avi", "b.avi", "c.avi"})
        AddClip(TestClip(name, 1));
    Select(0);
    // The first Delete removes a.avi. The second removes b.avi, which moved up into row 0, so only
    // c.avi is left.
    Click(m_frame, ID_DELETE);
    Click(m_frame, ID_DELETE);
    ASSERT_EQ(1, RowCount());
    EXPECT_EQ(TestClip("c.avi", 1), Cell(0, 1));
    EXPECT_EQ(1, m_frame->m_fileCount);

    Select(0);
    // The slider position and path are set by hand so Clear all has state to reset. The end of 1 s
    // comes from selecting the one-second clip.
    m_frame->m_positionSlider->SetValue(1);
    m_frame->m_selectedPath = Cell(0, 1);
    ASSERT_EQ(1, m_frame->m_endSec);
    ASSERT_TRUE(m_frame->m_setStartButton->IsEnabled());
    ASSERT_TRUE(m_frame->m_playButton->IsEnabled());
    Menu(m_frame, ID_CLEAR_ALL);
    EXPECT_EQ(-1, m_frame->m_selectedRow);
    EXPECT_EQ(0, RowCount());
    EXPECT_EQ(0, m_frame->m_fileCount);
    EXPECT_EQ(0, m_frame->m_endSec);
    EXPECT_EQ(0, m_frame->m_positionSlider->GetValue());
    EXPECT_LE(m_frame->m_positionSlider->GetMax(), 1); // GTK keeps a range of at least one step
    // "not chosen" is the text the frame uses for an empty path choice.
    EXPECT_EQ("not chosen", m_frame->m_selectedPath);
    EXPECT_FALSE(m_frame->m_setStartButton->IsEnabled());
    EXPECT_FALSE(m_frame->m_playButton->IsEnabled());
}

TEST_F(FileCommands, AfterADeletionCommandsActOnlyOnTheRowShownSelected)
{
    const wxString a = TestClip("one.avi", 1), b = TestClip("two.avi", 2), c = TestClip("three.avi", 3);
    for (const wxString& clip : {a, b, c})
        AddClip(clip);
    // This reads the selection the list control shows, which is kept apart from the frame's
    // m_selectedRow; the test checks that both agree.
    auto shownSelected = [&](long row) {
        return m_frame->m_fileList->SelectedRow() == row;
    };

    // The row that moves up is shown selected and loaded as a selection is.
    Select(0);
    // Deleting row 0 moves two.avi up. It is selected and loaded, so the end field shows its two
    // seconds.
    Click(m_frame, ID_DELETE);
    ASSERT_EQ(2, RowCount());
    EXPECT_EQ(0, m_frame->m_selectedRow);
    EXPECT_TRUE(shownSelected(0));
    EXPECT_EQ(b, Cell(0, 1));
    EXPECT_EQ("0h 0m 2s", m_frame->m_endText->GetValue());
    EXPECT_EQ(2, m_frame->m_endSec);

    // Deleting the last row leaves nothing selected, and Convert says so.
    Select(1);
    // Row 1 is the last row. Once it is deleted nothing is selected, the preview and trim buttons
    // are disabled and the end time returns to zero.
    Click(m_frame, ID_DELETE);
    ASSERT_EQ(1, RowCount());
    EXPECT_EQ(-1, m_frame->m_selectedRow);
    EXPECT_FALSE(shownSelected(0));
    EXPECT_FALSE(m_frame->m_convertButton->IsEnabled());
    EXPECT_FALSE(m_frame->m_playButton->IsEnabled());
    EXPECT_FALSE(m_frame->m_setEndButton->IsEnabled());
    EXPECT_EQ("0h 0m 0s", m_frame->m_endText->GetValue());
    wxTEST_DIALOG(Click(m_frame, ID_CONVERT),
                  ExpectMessage("Selection required", "You must select the file to convert.", wxID_OK,
                                wxICON_EXCLAMATION));

    Select(0);
    // With the list empty, Convert asks for files rather than a selection. A live child count of
    // zero shows that no refused Convert started a tool.
    Click(m_frame, ID_DELETE);
    EXPECT_EQ(-1, m_frame->m_selectedRow);
    wxTEST_DIALOG(Click(m_frame, ID_CONVERT),
                  ExpectMessage("Selection required", "You need to add files first.", wxID_OK,
                                wxICON_EXCLAMATION));
    EXPECT_EQ(0, LiveChildCount());
}

TEST_F(FileCommands, AddAfterClearAllTouchesNoGoneRow)
{
    // The toolkit's assertions fail the test: a deselection of a row that
    // no longer exists would be one.
    AddClip(TestClip("gone.avi", 1));
    Select(0);
    Menu(m_frame, ID_CLEAR_ALL);
    EXPECT_EQ(-1, m_frame->m_selectedRow);
    // Cancelling the chooser deselects. After Clear all there is no row left for it to deselect.
    wxTEST_DIALOG(Click(m_frame, ID_ADD), ExpectFile(TestClip("gone.avi", 1), wxID_CANCEL));
    EXPECT_EQ(0, RowCount());
    EXPECT_EQ(-1, m_frame->m_selectedRow);
}

TEST_F(FileCommands, SaveToShowsTheFolderAndForgetsItOnCancel)
{
    TempFolder base("saveto");
    const wxString shortDir = base.Dir();
    // A short folder path is shown in full in the save-to field.
    ChooseFolder(shortDir);
    EXPECT_EQ(shortDir, m_frame->m_outputDir);
    EXPECT_EQ(shortDir, m_frame->m_saveToText->GetValue());

    wxString deep = base.Dir();
    // Segments are appended until the path holds at least 70 characters, long enough for the field
    // to shorten it.
    while (deep.length() < 70)
        deep += "/folder";
    wxFileName::Mkdir(deep, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    ChooseFolder(deep);
    // A long path shows as its first 30 characters, "..." and its last 25, so 58 characters
    // whatever its length.
    EXPECT_EQ(deep.Left(30) + "..." + deep.Right(25), m_frame->m_saveToText->GetValue());

    // Cancelling the folder chooser drops the earlier choice: the stored folder and the field both
    // return to "not chosen".
    wxTEST_DIALOG(Menu(m_frame, ID_MENU_SAVE_TO), ExpectFolder(deep, wxID_CANCEL));
    EXPECT_EQ("not chosen", m_frame->m_outputDir);
    EXPECT_EQ("not chosen", m_frame->m_saveToText->GetValue());
}

using ConvertChecks = FrameTest;

TEST_F(ConvertChecks, RefusalsInTheirOrder)
{
    // Each refusal is a box with OK and an exclamation icon. warn builds the expectation from its
    // caption and text.
    auto warn = [](const char* caption, const wxString& text) {
        return ExpectMessage(caption, text, wxID_OK, wxICON_EXCLAMATION);
    };

    // Nothing at all: only the missing files.
    wxTEST_DIALOG(Click(m_frame, ID_CONVERT), warn("Selection required", "You need to add files first."));

    // Each step below removes only the refusal just seen, so the next check in the program's order
    // is reached.
    const long row = AddClip(TestClip("checks.avi", 2));
    wxTEST_DIALOG(Click(m_frame, ID_CONVERT), warn("Selection required", "You must select the file to convert."));

    Select(row);
    wxTEST_DIALOG(Click(m_frame, ID_CONVERT),
                  warn("Selection required", "You forgot to select a location to\nsave your converted files to, "
                                             "as well\nas a conversion format."));
    // Picking a format through its button leaves only the folder missing.
    Click(m_frame, 2015);
    wxTEST_DIALOG(Click(m_frame, ID_CONVERT),
                  warn("Selection required", "You haven't selected a location\nto save your converted files to."));

    {
        // The folder is deleted when gone leaves the block, so the chosen path no longer exists
        // when Convert is pressed.
        TempFolder gone("gone");
        ChooseFolder(gone.Dir());
    }
    wxTEST_DIALOG(Click(m_frame, ID_CONVERT),
                  warn("Selection required", "The directory you selected to save\nfiles to no longer exist. Please "
                                             "select\nanother location."));

    TempFolder out("out");
    ChooseFolder(out.Dir());
    // Setting the extension back to "not chosen" leaves the folder valid and the format unchosen,
    // which reaches the format check.
    m_frame->m_extension = "not chosen";
    wxTEST_DIALOG(Click(m_frame, ID_CONVERT), warn("Selection required", "You haven't selected a conversion format"));
    // Pressing the format button again restores a format, so the tool checks come next.
    Click(m_frame, 2015);

    // Missing FFprobe: its text under the refusal caption, and no conversion.
    m_install->RemoveTool("conv/ffprobe");
    wxTEST_DIALOG(Click(m_frame, ID_CONVERT), warn("Selection required", kFfprobeMissing));
    EXPECT_FALSE(m_frame->m_converting);

    // A refusal and a missing FFmpeg: two boxes in a row.
    m_install->RemoveTool("conv/ffmpeg");
    // With both tools removed, the FFprobe refusal comes first and the FFmpeg error box follows.
    // wxTEST_DIALOG answers them in that order.
    wxTEST_DIALOG(Click(m_frame, ID_CONVERT), warn("Selection required", kFfprobeMissing),
                  ExpectMessage("Error...", kFfmpegMissing, wxID_OK, wxICON_ERROR));
    EXPECT_FALSE(m_frame->m_converting);
    EXPECT_EQ(0, LiveChildCount());
}

TEST_F(ConvertChecks, AnErrorRowIsRefusedAndAConversionIsNotStartedTwice)
{
    TempFolder out("out");
    // The path lies in an empty temporary folder, so the probe fails and the row's status becomes
    // "error".
    const long bad = AddClip(out.Path("missing.avi"));
    ASSERT_EQ("error", Cell(bad, 5));
    Select(bad);
    m_install->RemoveTool("conv/ffmpeg");
    // The error row is refused first, and the missing-FFmpeg box still follows it.
    wxTEST_DIALOG(Click(m_frame, ID_CONVERT),
                  ExpectRefusedFile(),
                  ExpectMessage("Error...", kFfmpegMissing, wxID_OK, wxICON_ERROR));

    // Press Convert again while one runs.
    m_frame->m_converting = true;
    // With m_converting set by hand, Convert only reports the running conversion. The flag is put
    // back to false after the check.
    wxTEST_DIALOG(Click(m_frame, ID_CONVERT),
                  ExpectMessage("Converting...", "Conversion already in progress.", wxID_OK, wxICON_EXCLAMATION));
    m_frame->m_converting = false;
}
