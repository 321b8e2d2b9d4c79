/*
 * Checks the main window right after start-up and how it ends. The start-up checks cover its
 * title, fixed size, which buttons start enabled, list columns, menus with their accelerators, the
 * instructions and about windows, and the empty job state. Other tests quit or close the window
 * while a preview's MPlayer runs and wait for the live child count to reach zero. They also start
 * the program with MPlayer or the picture folder removed from the install, and feed exceptions to
 * the application's error trap. MainWindow tests use the ready-made frame; Startup tests alter an
 * install and then start the frame themselves.
 */
#include "app/MediaApp.h"
#include "mainwin/AboutDialog.h"
#include "mainwin/FileList.h"
#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"
#include "mainwin/Presets.h"
#include "runner/MPlayer.h"
#include "ui/CustomBGWin.h"
#include "tests/support/FrameTest.h"

#include <wx/bmpbuttn.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/uiaction.h>

#include <stdexcept>

using MainWindow = FrameTest;

TEST_F(MainWindow, StartsInItsInitialState)
{
    EXPECT_EQ("Tarnwick", m_frame->GetTitle());
    EXPECT_EQ(wxSize(747, 465), m_frame->GetSize());
    EXPECT_FALSE(m_frame->HasFlag(wxRESIZE_BORDER));
    EXPECT_FALSE(m_frame->HasFlag(wxMAXIMIZE_BOX));

    for (int id : {ID_ADD, ID_DELETE, ID_SAVE_TO})
        EXPECT_TRUE(m_frame->FindWindow(id)->IsEnabled()) << id;
    for (int i = 0; i < kPresetCount; ++i)
        EXPECT_TRUE(m_frame->FindWindow(kPresets[i].id)->IsEnabled()) << kPresets[i].id;
    for (int id : {ID_CONVERT, ID_ADVANCED, ID_PLAY, ID_STOP_PLAYBACK, ID_SET_START, ID_SET_END, ID_RESET_POSITIONS})
        EXPECT_FALSE(m_frame->FindWindow(id)->IsEnabled()) << id;

    EXPECT_FALSE(m_frame->m_startText->IsEnabled());
    EXPECT_EQ("0h 0m 0s", m_frame->m_startText->GetValue());
    EXPECT_EQ("0h 0m 0s", m_frame->m_endText->GetValue());
    EXPECT_EQ("not chosen", m_frame->m_formatText->GetValue());
    EXPECT_EQ("not chosen", m_frame->m_saveToText->GetValue());
    EXPECT_FALSE(m_frame->m_formatText->IsEnabled());

    EXPECT_TRUE(m_frame->m_positionSlider->IsEnabled());
    EXPECT_EQ(0, m_frame->m_positionSlider->GetMin());
    EXPECT_EQ(1, m_frame->m_positionSlider->GetMax());
    EXPECT_EQ("0h 0m 0s", m_frame->m_positionSlider->GetToolTipText());

    EXPECT_EQ(0, RowCount());
    const struct
    {
        const char* heading;
        int width;
    } columns[] = {{"", 21}, {"File Name", 317}, {"Size", 85}, {"File Type", 93}, {"Duration", 90}, {"Status", 110}};
    ASSERT_EQ(6u, m_frame->m_fileList->GetColumnCount());
    for (unsigned c = 0; c < 6; ++c)
    {
        EXPECT_EQ(columns[c].heading, m_frame->m_fileList->GetColumn(c)->GetTitle());
        // The last column also takes what the others leave of the list's width.
        if (c + 1 < 6)
            EXPECT_EQ(columns[c].width, m_frame->m_fileList->GetColumn(c)->GetWidth()) << c;
        else
            EXPECT_LE(columns[c].width, m_frame->m_fileList->GetColumn(c)->GetWidth());
    }

    EXPECT_EQ("Audio Video Interleave (avi)", m_frame->FindWindow(2004)->GetToolTipText());
    EXPECT_EQ("Vorbis (oga)", m_frame->FindWindow(2016)->GetToolTipText());
    EXPECT_EQ("Start media playback", m_frame->m_playButton->GetToolTipText());

    // The job model.
    EXPECT_EQ(-1, m_frame->m_selectedRow);
    EXPECT_EQ("not chosen", m_frame->m_outputDir);
    EXPECT_EQ("-c:a copy", m_frame->m_audioArgs);
    EXPECT_EQ("-c:v copy", m_frame->m_videoArgs);
    EXPECT_EQ("", m_frame->m_extraArgs);
    EXPECT_NE(0u, m_frame->m_previewHandle);
}

TEST_F(MainWindow, FormatButtonsStandInTheirScreenOrder)
{
    // Starting at -1 lets the first button, at any x of 0 or more, pass the strictly-greater
    // check; each later button must then stand to the right of the one before it.
    int lastX = -1;
    for (int place = 0; place < kPresetCount; ++place)
    {
        ASSERT_NE(nullptr, PresetAtPlace(place)) << "no button at place " << place;
        const int id = PresetAtPlace(place)->id;
        const wxRect r = m_frame->FindWindow(id)->GetRect();
        EXPECT_GT(r.x, lastX) << id;
        lastX = r.x;
    }
}

TEST_F(MainWindow, EveryControlFitsInsideTheWindow)
{
    const wxSize client = m_frame->GetClientSize();
    for (wxWindow* child : m_frame->GetChildren())
    {
        // Hidden children and top-level windows, such as dialogs owned by the frame, are skipped
        // because they are not placed in the client area.
        if (!child->IsShown() || child->IsTopLevel())
            continue;
        const wxRect r = child->GetRect();
        // GetRight is x + width - 1, so a control ending exactly at the client edge passes; for
        // example, x 700 with width 48 gives right 747, which passes against a client 747 wide.
        EXPECT_LE(r.GetRight(), client.x) << child->GetClassInfo()->GetClassName() << " " << child->GetId();
        EXPECT_LE(r.GetBottom(), client.y) << child->GetClassInfo()->GetClassName() << " " << child->GetId();
    }
}

TEST_F(MainWindow, MenusAndAccelerators)
{
    wxMenuBar* bar = m_frame->GetMenuBar();
    ASSERT_EQ(4u, bar->GetMenuCount());
    EXPECT_EQ("&File", bar->GetMenuLabel(0));
    EXPECT_EQ("&Edit", bar->GetMenuLabel(1));
    EXPECT_EQ("Options", bar->GetMenuLabel(2));
    EXPECT_EQ("&Help", bar->GetMenuLabel(3));
    // The Advanced menu item starts disabled, matching the ID_ADVANCED button checked above.
    EXPECT_FALSE(bar->IsEnabled(ID_MENU_ADVANCED));

    struct Item
    {
        int id;
        const char* label;
        int flags;
        int key;
    };
    const Item items[] = {
        {ID_MENU_ADD, "&Add file\tAlt+A", wxACCEL_ALT, 'A'},   {ID_MENU_SAVE_TO, "&Save to\tAlt+S", wxACCEL_ALT, 'S'},
        {ID_MENU_DELETE, "&Delete file\tAlt+D", wxACCEL_ALT, 'D'}, {ID_QUIT, "&Quit\tAlt+Q", wxACCEL_ALT, 'Q'},
        {ID_CLEAR_ALL, "C&lear all\tAlt+L", wxACCEL_ALT, 'L'}, {ID_INSTRUCTIONS, "&Instructions\tF1", 0, WXK_F1},
        {ID_ABOUT, "&About Tarnwick\tF2", 0, WXK_F2},
    };
    for (const Item& item : items)
    {
        wxMenuItem* entry = bar->FindItem(item.id);
        ASSERT_NE(nullptr, entry) << item.label;
        // GetAccel returns a new entry parsed from the label text after the tab, and the caller
        // owns it, hence the delete.
        wxAcceleratorEntry* accel = entry->GetAccel();
        ASSERT_NE(nullptr, accel) << item.label;
        EXPECT_EQ(item.flags, accel->GetFlags()) << item.label;
        EXPECT_EQ(item.key, accel->GetKeyCode()) << item.label;
        delete accel;
    }
}

TEST_F(MainWindow, F1ShowsTheInstructionsAndF2TheAboutWindow)
{
    wxTEST_DIALOG(Menu(m_frame, ID_INSTRUCTIONS),
                  ExpectMessage("Instructions...",
                                "Instructions on how to operate Tarnwick can be found within the 'docs' folder "
                                "where you've installed this software.",
                                wxID_OK, wxICON_INFORMATION));

    wxDialog* about = m_frame->m_aboutDialog;
    ASSERT_NE(nullptr, about);
    EXPECT_EQ("About Tarnwick...", about->GetTitle());
    EXPECT_FALSE(about->HasFlag(wxRESIZE_BORDER));
    // Opening it twice checks that the first showing leaves the dialog able to be shown modally
    // again.
    wxTEST_DIALOG(Menu(m_frame, ID_ABOUT), ExpectDialog("About Tarnwick..."));
    wxTEST_DIALOG(Menu(m_frame, ID_ABOUT), ExpectDialog("About Tarnwick..."));

    wxNotebook* pages = nullptr;
    // The first child that is a wxNotebook is kept; later children do not replace it.
    for (wxWindow* child : about->GetChildren())
        if (!pages)
            pages = dynamic_cast<wxNotebook*>(child);
    ASSERT_NE(nullptr, pages);
    ASSERT_EQ(3u, pages->GetPageCount());
    EXPECT_EQ("Description", pages->GetPageText(0));
    EXPECT_EQ("Information", pages->GetPageText(1));
    EXPECT_EQ("License", pages->GetPageText(2));
    EXPECT_TRUE(AboutInformationText().StartsWith("\nName:          Tarnwick\n\nVersion:       Release 3.0\n"));
    EXPECT_NE(wxNOT_FOUND, AboutLicenseText().Find("license.txt"));
}

TEST_F(MainWindow, QuitAndCloseEndTheWindowAndItsTools)
{
    // A preview keeps MPlayer running; quitting must end it.
    const long row = AddClip(TestClip("quit.avi", 20));
    Select(row);
    Click(m_frame, ID_PLAY);
    ASSERT_TRUE(WaitFor([] { return LiveChildCount() > 0; }, 3000));
    // The weak reference becomes null when the frame is destroyed, which lets the test see the
    // quit finish without touching a freed pointer.
    wxWeakRef<MediaFrame> gone(m_frame);
    Menu(m_frame, ID_QUIT);
    EXPECT_TRUE(WaitFor([&] { return !gone; }, 3000));
    // Cleared so nothing later dereferences the destroyed frame.
    m_frame = nullptr;
    EXPECT_TRUE(WaitFor([] { return LiveChildCount() == 0; }, 3000));

    // A fresh frame checks the other way out, closing the window directly.
    StartFrame();
    gone = m_frame;
    m_frame->Close();
    EXPECT_TRUE(WaitFor([&] { return !gone; }, 3000));
    m_frame = nullptr;
}

using Startup = InstallTest;

TEST_F(Startup, MissingMPlayerShowsOneErrorBoxAndTheWindowStillWorks)
{
    // Removing the player before StartFrame makes the start itself raise the error box, which the
    // expectation answers with OK.
    m_install->RemoveTool("mply/mplayer");
    wxTEST_DIALOG(StartFrame(),
                  ExpectMessage("Error...",
                                "MPlayer is being blocked or is missing. If this problem\npersists verify it's not "
                                "being blocked by your firewall\nor try reinstalling this software.",
                                wxID_OK, wxICON_ERROR));
    // With no player, m_player stays null, yet clips are still probed and listed.
    EXPECT_EQ(nullptr, m_frame->m_player);
    const long row = AddClip(TestClip("nomplayer.avi", 2));
    EXPECT_EQ("ready", Cell(row, 5));
}

TEST_F(Startup, MissingPicturesLeaveAWorkingWindow)
{
    ASSERT_TRUE(wxRemoveFile(m_install->Path("images")));
    ASSERT_FALSE(wxDirExists(m_install->Path("images")));
    // What the toolkit would say about a picture it could not load.
    wxLogBuffer* log = new wxLogBuffer;
    // SetActiveTarget returns the old target, which is restored before the buffer is deleted so
    // logging never points at a freed target.
    wxLog* previous = wxLog::SetActiveTarget(log);
    StartFrame();
    Pump(50);
    const wxString logged = log->GetBuffer();
    wxLog::SetActiveTarget(previous);
    delete log;
    EXPECT_EQ("", logged);

    // Every picture button keeps a picture (an empty one) and its place.
    for (int id : {ID_ADD, ID_DELETE, ID_ADVANCED, ID_CONVERT, ID_PLAY, ID_STOP_PLAYBACK})
    {
        wxBitmapButton* button = dynamic_cast<wxBitmapButton*>(m_frame->FindWindow(id));
        ASSERT_NE(nullptr, button) << id;
        EXPECT_TRUE(button->GetBitmapLabel().IsOk()) << id;
        EXPECT_GT(button->GetSize().x, 10) << id;
    }
    // The preview panel keeps its 213 x 118 size even without its background picture.
    EXPECT_EQ(wxSize(213, 118), m_frame->m_previewPanel->GetSize());
    const wxString clip = TestClip("nopictures.avi", 1);
    wxTEST_DIALOG(Click(m_frame, ID_ADD), ExpectFile(clip));
    // The wait gives the added clip up to 10000 ms to settle before its status cell is read.
    ASSERT_TRUE(WaitIdle(10000));
    EXPECT_EQ("ready", Cell(0, 5));
}

TEST_F(MainWindow, TheErrorTrapReportsAndStopsTheCurrentTool)
{
    // The trap reads the app's m_frame, so the test points it at the fixture's frame here and
    // clears it again afterwards.
    mediaApp& app = static_cast<mediaApp&>(*wxTheApp);
    app.m_frame = m_frame;
    const long row = AddClip(TestClip("trap.avi", 20));
    Select(row);
    Click(m_frame, ID_PLAY);
    ASSERT_NE(nullptr, m_frame->m_player);
    ASSERT_TRUE(WaitFor([] { return LiveChildCount() > 0; }, 3000));

    // An exception leaving a handler reaches the trap; the window stays.
    m_frame->Bind(wxEVT_MENU, [](wxCommandEvent&) { throw std::runtime_error("disk on fire"); }, 4321);
    wxTEST_DIALOG(
        {
            wxCommandEvent event(wxEVT_MENU, 4321);
            m_frame->GetEventHandler()->SafelyProcessEvent(event);
        },
        ExpectMessage("Error...", "An unexpected error has occurred and\nTarnwick may need to close\n\ndisk on fire",
                      wxID_OK, wxICON_ERROR));
    // The trap stops the running player: m_player is cleared and the MPlayer child ends, while the
    // frame stays shown with Play enabled.
    EXPECT_EQ(nullptr, m_frame->m_player);
    EXPECT_TRUE(WaitFor([] { return LiveChildCount() == 0; }, 3000));
    EXPECT_TRUE(m_frame->IsShown());
    EXPECT_TRUE(m_frame->m_playButton->IsEnabled());
    app.m_frame = nullptr;

    // Before there is a main window the trap touches no controller.
    wxTEST_DIALOG(
        {
            try
            {
                throw std::runtime_error("early");
            }
            catch (...)
            {
                // The call is made from a catch block so that a current exception exists to
                // report; the message ends with the runtime_error's text.
                app.ReportCurrentException();
            }
        },
        ExpectMessage("Error...", "An unexpected error has occurred and\nTarnwick may need to close\n\nearly"));

    // Something that is no std::exception is caught and reported too.
    wxTEST_DIALOG(
        {
            try
            {
                // A thrown int carries no message, so the expected text ends right after the blank
                // line.
                throw 42;
            }
            catch (...)
            {
                app.ReportCurrentException();
            }
        },
        ExpectMessage("Error...", "An unexpected error has occurred and\nTarnwick may need to close\n\n"));
}
