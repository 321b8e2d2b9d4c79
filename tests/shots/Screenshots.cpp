// Takes the screenshots of the program's windows (for the README and for
// looking at the layout): run `xvfb-run -a ./tests/screenshots <folder>`.
// Each step checks that the window is in the state the picture shows.
#include "mainwin/BatchConversion.h"
#include "mainwin/FailureDialog.h"
#include "mainwin/FileList.h"
#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"
#include "runner/MPlayer.h"
#include "runner/MProcess.h"
#include "tests/gui/SettingsDriver.h"
#include "tests/support/FrameTest.h"

#include <wx/filename.h>
#include <wx/progdlg.h>
#include <wx/weakref.h>

namespace
{
// Folder for the pictures, relative to the working directory unless SHOTS_DIR replaces it at the
// start of a test.
wxString g_folder = "shots";

void Shoot(wxWindow* window, const wxString& name)
{
    // The window may be destroyed while events are pumped, for instance a progress dialog closing
    // as its conversion ends, so each pump is followed by a check of the weak reference.
    wxWeakRef<wxWindow> alive(window);
    Pump(300);
    if (!alive)
        return;
    // Raised so that no other window covers the rectangle cut from the root window.
    window->Raise();
    Pump(100);
    if (!alive)
        return;
    const wxRect r = window->GetScreenRect();
    // ImageMagick's import reads what the X server shows.
    const wxString file = g_folder + "/" + name + ".png";
    // Geometry in width x height + x + y form; for example, a 747 x 465 window at 10,20 gives
    // 747x465+10+20.
    const wxString crop = wxString::Format("%dx%d+%d+%d", r.width, r.height, r.x, r.y);
    EXPECT_EQ(0, RunProgram({"import", "-window", "root", "-crop", crop.ToStdString(),
                             file.utf8_string()}))
        << "is ImageMagick installed?";
}
}

using Shots = FrameTest;

TEST_F(Shots, MainWindowStates)
{
    // Each test reads SHOTS_DIR and creates the folder itself; wxPATH_MKDIR_FULL also makes any
    // missing parent folders.
    if (const char* folder = getenv("SHOTS_DIR"))
        g_folder = folder;
    wxFileName::Mkdir(g_folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    Shoot(m_frame, "main-empty");

    TempFolder out("shots");
    const long first = AddClip(TestClip("Holiday in Lisbon.mp4", 40, true, true, "1280x720"));
    AddClip(TestClip("Interview part 2.avi", 12));
    AddClip(TestClip("Concert recording.wav", 95, false, true));
    EXPECT_EQ("ready", Cell(first, 5));
    Select(first);
    Click(m_frame, 2006);
    ChooseFolder(out.Dir());
    Click(m_frame, ID_PLAY);
    // Waiting until the slider reaches 2 makes sure the picture shows playback under way.
    ASSERT_TRUE(WaitFor([&] { return m_frame->m_positionSlider->GetValue() >= 2; }, 8000));
    Shoot(m_frame, "main-preview");
    Click(m_frame, ID_STOP_PLAYBACK);

    Click(m_frame, ID_CONVERT);
    wxProgressDialog* dialog = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
            // m_conversion may not exist yet, so the dialog is looked up anew on each poll and
            // accepted once its value passes 5.
            dialog = m_frame->m_conversion ? m_frame->m_conversion->GetProgressDialog() : nullptr;
            return dialog && dialog->GetValue() > 5;
        },
        30000));
    // The conversion may end while the picture is taken.
    wxWeakRef<wxProgressDialog> progress(dialog);
    if (progress)
        Shoot(progress.get(), "progress");
    ASSERT_TRUE(WaitIdle(60000));
    Shoot(m_frame, "main-finished");

    // The about dialog is shown modelessly here: shown, pictured and hidden without wxTEST_DIALOG.
    m_frame->m_aboutDialog->Centre();
    m_frame->m_aboutDialog->Show();
    Shoot(m_frame->m_aboutDialog, "about");
    m_frame->m_aboutDialog->Hide();

    // A failed conversion's box, its details opened as F3 shows them.
    RunFailure failure;
    failure.name = "Interview part 2";
    failure.message = "The conversion of 'Interview part 2' failed:\n\nOutput file #0 does not contain any stream";
    failure.commandLine = m_install->Path("conv/ffmpeg") + " -i \"/home/me/Videos/Interview part 2.avi\" -vn "
                          "-c:a libmp3lame -y \"/proc/self/fd/3/Interview part 2_Converted.mp3\"";
    // Thirty stream lines give the details a long output to show.
    for (int i = 0; i < 30; ++i)
        failure.output << wxString::Format("  Stream #0:%d: Video: mpeg4 (FMP4 / 0x34504D46), yuv420p, 320x240\n", i);
    failure.output << "Output file #0 does not contain any stream\n";
    // The box is a local object shown without a modal loop, so it can be pictured and is destroyed
    // when the test ends.
    FailureDialog box(m_frame, "Conversion Error...", failure.message, FailureDetailsText(failure), true);
    box.Show();
    Shoot(&box, "failure-details");
    box.Hide();
}

namespace
{
// Shows the summary of Convert all for its picture, then answers it.
// Takes a picture of a modal box and answers it with OK.
class ShootBox : public wxModalExpectation
{
public:
    explicit ShootBox(const wxString& name) : m_name(name) {}

protected:
    // Called while the box runs modally; Show makes sure it is on screen before Shoot, and the
    // returned wxID_OK becomes the box's answer.
    int Invoke(wxDialog* dialog) const override
    {
        dialog->Show();
        Shoot(dialog, m_name);
        dialog->Hide();
        return wxID_OK;
    }
    wxString GetDefaultDescription() const override { return "the box " + m_name; }

private:
    wxString m_name;
};
}

TEST_F(Shots, ConvertAllDialogAndSummary)
{
    if (const char* folder = getenv("SHOTS_DIR"))
        g_folder = folder;
    wxFileName::Mkdir(g_folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    TempFolder out("shots");
    AddClip(TestClip("Holiday in Lisbon.mp4", 40, true, true, "1280x720"));
    AddClip(TestClip("Interview part 2 with a rather long file name.avi", 30, true, true, "1280x720"));
    AddClip(TestClip("Silent title sequence.avi", 2, true, false));
    AddClip(TestClip("Concert recording.wav", 95, false, true));
    // MP4 takes long enough to see the batch at work; then cancelled.
    Click(m_frame, 2006);
    ChooseFolder(out.Dir());
    Menu(m_frame, ID_CONVERT_ALL);
    // Waits until the batch has its progress dialog and two conversions running at once.
    ASSERT_TRUE(WaitFor([&] { return m_frame->m_batch && m_frame->m_batch->GetDialog() &&
                                     m_frame->m_batch->RunningCount() == 2; }, 10000));
    // The extra 1.5 s lets the progress values move before the pictures are taken.
    Pump(1500);
    wxProgressDialog* dialog = m_frame->m_batch->GetDialog();
    Shoot(dialog, "batch-progress");
    Shoot(m_frame, "batch-main");
    ASSERT_TRUE(m_frame->m_batch);
    // Cancel is sent as the button event the dialog's Cancel button would raise, with the dialog
    // as its source.
    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    cancel.SetEventObject(dialog);
    dialog->GetEventHandler()->ProcessEvent(cancel);
    // The batch object is gone and no MPlayer runs once cancelling has finished.
    ASSERT_TRUE(WaitFor([&] { return !m_frame->m_batch && MPlayer::LiveCount() == 0; }, 10000));

    // MP3: the silent clip has nothing to convert and fails.
    Click(m_frame, 2015);
    // Menu runs inside the expectation block because the summary box appears modally when the MP3
    // batch ends, up to 120 s later.
    wxTEST_DIALOG(
        {
            Menu(m_frame, ID_CONVERT_ALL);
            ASSERT_TRUE(WaitFor([&] { return !m_frame->m_batch && MPlayer::LiveCount() == 0; }, 120000));
        },
        ShootBox("batch-summary"));
}

TEST_F(Shots, AddingManyFiles)
{
    if (const char* folder = getenv("SHOTS_DIR"))
        g_folder = folder;
    wxFileName::Mkdir(g_folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // FFprobe slowed down, so the picture catches rows still waiting.
    m_install->FakeTool("conv/ffprobe", "sleep 1\nexec /usr/bin/ffprobe \"$@\"");
    TempFolder in("shots");
    wxArrayString files;
    for (int i = 1; i <= 14; ++i)
    {
        const wxString path = in.Path(wxString::Format("Track %02d.wav", i));
        ASSERT_TRUE(wxCopyFile(TestClip("Concert recording.wav", 95, false, true), path));
        files.Add(path);
    }
    // All fourteen files are dropped at once at 0,0, as a drag and drop would add them.
    ASSERT_TRUE(m_frame->m_dropTarget->OnDropFiles(0, 0, files));
    ASSERT_TRUE(WaitFor([&] { return Cell(1, 5) == "ready"; }, 10000));
    // Row 1 is ready while row 13 still has an empty status, so the picture shows rows still
    // waiting.
    EXPECT_EQ("", Cell(13, 5));
    Shoot(m_frame, "main-adding-many");
    ASSERT_TRUE(WaitIdle(60000));
}

// The settings dialog with a target size chosen, and the main window's
// format box that shows it.
TEST_F(Shots, SettingsWithATargetSize)
{
    if (const char* folder = getenv("SHOTS_DIR"))
        g_folder = folder;
    wxFileName::Mkdir(g_folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    Select(AddClip(TestClip("Holiday in Lisbon.mp4", 40, true, true, "1280x720")));
    // The action shows the dialog so the shot has something on screen; choosing "Fit a size..." is
    // followed by the Target size dialog, which the second expectation handles.
    wxTEST_DIALOG(Click(m_frame, ID_ADVANCED), WithSettings([](CustomSettings& s) {
                      ShowOnScreen(s);
                      Choose(s.m_audioCodecCombo, ".aac");
                      Choose(s.m_videoCodecCombo, ".mp4 (libx264)");
                      Choose(s.m_videoQualityCombo, "Fit a size...");
                      Shoot(&s, "settings-target-size");
                      s.Hide();
                  }),
                  ExpectDialog("Target size"));
    Shoot(m_frame, "main-target-size");
    // The format box then names the codec and the 25 MB target.
    EXPECT_EQ("mp4 (libx264) - Custom Setting (25 MB)", m_frame->m_formatText->GetValue());
}

// The longest failure a size can end in, as its box shows it.
TEST_F(Shots, ASizeTheCodecCannotReach)
{
    if (const char* folder = getenv("SHOTS_DIR"))
        g_folder = folder;
    wxFileName::Mkdir(g_folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    RunFailure failure;
    failure.name = "Holiday in Lisbon";
    failure.reason = "'Holiday in Lisbon' cannot be made as small as 0.2 MB with this video codec: it needs a "
                     "higher bitrate for this picture. A larger size or another codec may work.";
    failure.message = "The conversion of 'Holiday in Lisbon' failed:\n\n" + failure.reason;
    failure.commandLine = "conv/ffmpeg -i \"Holiday in Lisbon.mp4\" -c:v mpeg4 -b:v 248355 -pass 2 ...";
    failure.output = "[mpeg4 @ 0x55a669907d80] [lavc rc] Error: bitrate too low for this video with these "
                     "parameters.";
    // ShowFailure's box comes up modally, so ShootBox shows it, takes the picture and answers it
    // with OK.
    wxTEST_DIALOG(ShowFailure(m_frame, failure), ShootBox("failure-size-too-small"));
}
