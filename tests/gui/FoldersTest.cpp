// Folders in and folders out: "Add folder..." and a dropped folder add the
// right files in the right order; Convert all mirrors the sub-folders;
// "Save next to each source" writes beside each source; the remembered
// choices come back in a new window; a broken, oversized or unwritable
// configuration never shows a box.
#include "app/Configuration.h"
#include "mainwin/BatchNotice.h"
#include "mainwin/FolderAdd.h"
#include "tests/gui/FaultFixture.h"

#include <wx/menu.h>

#include <fstream>
#include <sys/stat.h>

namespace
{
// The folder dialog is expected to carry exactly this message, so any change to the prompt the
// window shows must be made here too.
const char* const kAddFolderPrompt = "Choose a folder: every file in it and in its sub-folders is added.";
// Control that Click presses to pick the output format; every test that presses it then expects
// mp3 files.
const int kMp3 = 2015;
}

// Only the TEST_P below reads the Way parameter; the FolderOutput and Remembered aliases reuse the
// fixture through TEST_F and never call GetParam.
class Folders : public FrameTest, public testing::WithParamInterface<Way>
{
protected:
    // The base set-up comes first so m_frame exists; then one temporary tree holds the sources and
    // another receives the outputs.
    void SetUp() override
    {
        FrameTest::SetUp();
        m_in = std::make_unique<TempFolder>("tree");
        m_out = std::make_unique<TempFolder>("out");
    }

    // A short song at `relative` under the source folder.
    wxString Song(const wxString& relative)
    {
        const wxString path = m_in->Path(relative);
        // wxPATH_MKDIR_FULL makes every missing parent, e.g. Music/Ada/First, before the copy
        // lands there.
        wxFileName::Mkdir(wxFileName(path).GetPath(), 0755, wxPATH_MKDIR_FULL);
        EXPECT_TRUE(wxCopyFile(TestClip("song1.wav", 1, false, true), path)) << path;
        return path;
    }

    // Music/ with sub-folders, hidden entries, a loop and refused kinds.
    wxString MakeMusic()
    {
        // "10 Ten" before "2 Two" in plain byte order, but ExpectedMusic puts 2 before 10, so
        // adding must compare the digit runs as numbers.
        Song("Music/10 Ten.wav");
        Song("Music/2 Two.wav");
        // Noon is made before Dawn so that the expected 01-then-02 order cannot come from creation
        // order.
        Song("Music/Ada/First/02 Noon.wav");
        Song("Music/Ada/First/01 Dawn.wav");
        // A hidden file and a file inside a hidden folder; neither may appear among the added
        // rows.
        Song("Music/.hidden.wav");
        Song("Music/.cache/inside.wav");
        // Files of refused kinds, absent from ExpectedMusic.
        WriteFile(m_in->Path("Music/notes.txt"), "not media");
        WriteFile(m_in->Path("Music/Ada/cover.jpg"), "not media");
        // Ada/loop points back at Music, so following it would walk the tree again without end.
        EXPECT_EQ(0, symlink("..", m_in->Path("Music/Ada/loop").fn_str()));
        // Music/again reaches Ada a second time; the Ada songs are still expected once each.
        EXPECT_EQ(0, symlink(m_in->Path("Music/Ada").fn_str(), m_in->Path("Music/again").fn_str()));
        return m_in->Path("Music");
    }

    // Full paths in the order the list must show them: top-level files first, then the
    // sub-folder's, each group in number order.
    std::vector<wxString> ExpectedMusic() const
    {
        return {m_in->Path("Music/2 Two.wav"), m_in->Path("Music/10 Ten.wav"),
                m_in->Path("Music/Ada/First/01 Dawn.wav"), m_in->Path("Music/Ada/First/02 Noon.wav")};
    }

    void AddFolder(const wxString& folder, Way way)
    {
        if (way == Way::Drop)
            EXPECT_TRUE(m_frame->m_dropTarget->OnDropFiles(0, 0, wxArrayString(1, &folder)));
        else
            wxTEST_DIALOG(Menu(m_frame, ID_ADD_FOLDER), ExpectFolder(folder, wxID_OK, kAddFolderPrompt));
        // Rows are read only after the adder is idle and every MPlayer it started has ended,
        // allowing up to 20 seconds.
        EXPECT_TRUE(WaitFor([&] { return !m_frame->m_folderAdder->IsBusy() && MPlayer::LiveCount() == 0; }, 20000));
    }

    std::vector<wxString> Names() const
    {
        std::vector<wxString> names;
        // Each row's name cell is collected; the tests compare them with full paths.
        for (long row = 0; row < RowCount(); ++row)
            names.push_back(Cell(row, COL_NAME));
        return names;
    }

    void ConvertAll(int files)
    {
        // The summary box must show all files converted and none failed; ConvertAll(5) expects
        // "Converted: 5 of 5 files.\nFailed: 0.".
        wxTEST_DIALOG(
            {
                Menu(m_frame, ID_CONVERT_ALL);
                EXPECT_TRUE(WaitFor([&] { return !m_frame->m_batch && MPlayer::LiveCount() == 0; }, 120000));
            },
            ExpectMessage("Convert all", wxString::Format("Converted: %d of %d files.\nFailed: 0.", files, files)));
    }

    void ToggleSaveNext(bool on)
    {
        // The check mark is set before the menu event is sent, as a real click changes it first
        // and the handler reads it.
        m_frame->GetMenuBar()->Check(ID_SAVE_NEXT_TO_SOURCE, on);
        Menu(m_frame, ID_SAVE_NEXT_TO_SOURCE);
    }

    void NewWindow()
    {
        // The weak reference turns null once the frame is really gone; Destroy is deferred, hence
        // the wait of up to 3 seconds.
        wxWeakRef<MediaFrame> gone(m_frame);
        m_frame->Destroy();
        ASSERT_TRUE(WaitFor([&] { return !gone; }, 3000));
        Configuration::Reload(); // as at a restart
        StartFrame();
    }

    std::unique_ptr<TempFolder> m_in;
    std::unique_ptr<TempFolder> m_out;
};

TEST_P(Folders, AddsEveryAcceptedFileUnderTheFolderInNameOrder)
{
    const wxString music = MakeMusic();
    AddFolder(music, GetParam());
    EXPECT_EQ(ExpectedMusic(), Names());
    EXPECT_EQ(4, m_frame->m_fileCount);
    for (long row = 0; row < RowCount(); ++row)
        EXPECT_EQ("ready", Cell(row, COL_STATUS)) << row;
    // Row 2 is 01 Dawn, under Ada/First relative to the added folder; row 0 sits at its top and
    // has no sub-folder.
    EXPECT_EQ("Ada/First", m_frame->OutputSubFolder(m_frame->RowIdOf(2)));
    EXPECT_EQ("", m_frame->OutputSubFolder(m_frame->RowIdOf(0)));
}

// Each instance is named after its Way, so the drop and dialog runs report apart.
INSTANTIATE_TEST_SUITE_P(Ways, Folders, testing::Values(Way::Drop, Way::Dialog),
                         [](const testing::TestParamInfo<Way>& info) { return WayName(info.param); });

using FolderOutput = Folders;

TEST_F(FolderOutput, ConvertAllMirrorsTheSubFoldersAndASingleFileGoesToTheFolderItself)
{
    const wxString music = MakeMusic();
    Click(m_frame, kMp3);
    ChooseFolder(m_out->Dir());
    AddFolder(music, Way::Drop);
    AddClip(Song("solo.wav"));
    // Four files from the folder plus solo.wav make five.
    ConvertAll(5);

    for (const char* output : {"2 Two_Converted.mp3", "10 Ten_Converted.mp3", "Ada/First/01 Dawn_Converted.mp3",
                               "Ada/First/02 Noon_Converted.mp3", "solo_Converted.mp3"})
    {
        const MediaInfo info = ProbeMedia(m_out->Path(output));
        EXPECT_TRUE(info.ok) << output;
        EXPECT_EQ("mp3", info.audioCodec) << output;
    }
    // Nothing else: no folder for the hidden or refused entries, no loop.
    EXPECT_EQ((std::vector<wxString>{"10 Ten_Converted.mp3", "2 Two_Converted.mp3", "Ada", "solo_Converted.mp3"}),
              EntriesIn(m_out->Dir()));
    // Only First under Ada: the loop and again links create no output folders.
    EXPECT_EQ(std::vector<wxString>{"First"}, EntriesIn(m_out->Path("Ada")));

    // Converting one row again on its own goes to its sub-folder too.
    Select(2);
    ConvertAndWait();
    // The earlier output already holds the plain name, so the second conversion takes the _001
    // name beside it.
    EXPECT_TRUE(wxFileExists(m_out->Path("Ada/First/01 Dawn_001_Converted.mp3")));
}

TEST_F(FolderOutput, ALinkPlantedAtASubFolderIsNotFollowed)
{
    const wxString music = MakeMusic();
    TempFolder elsewhere("elsewhere");
    // Ada in the output folder is a link to another folder; the two Ada/First rows must fail while
    // the two top-level rows finish, giving 2 of 4.
    ASSERT_EQ(0, symlink(elsewhere.Dir().fn_str(), m_out->Path("Ada").fn_str()));
    Click(m_frame, kMp3);
    ChooseFolder(m_out->Dir());
    AddFolder(music, Way::Drop);

    ShownMessage summary;
    wxTEST_DIALOG(
        {
            Menu(m_frame, ID_CONVERT_ALL);
            EXPECT_TRUE(WaitFor([&] { return !m_frame->m_batch && MPlayer::LiveCount() == 0; }, 120000));
        },
        CaptureSummary(&summary));
    EXPECT_TRUE(summary.text.StartsWith("Converted: 2 of 4 files.\nFailed: 2.")) << summary.text;
    EXPECT_NE(wxNOT_FOUND, summary.text.Find("Ada is not a folder")) << summary.text;
    // Nothing was written through the link.
    EXPECT_TRUE(EntriesIn(elsewhere.Dir()).empty());
    EXPECT_EQ("failed", Cell(2, COL_STATUS));
    EXPECT_EQ("finished", Cell(0, COL_STATUS));
}

TEST_F(FolderOutput, SaveNextToEachSourceWritesBesideTheSource)
{
    const wxString music = MakeMusic();
    Click(m_frame, kMp3);
    ChooseFolder(m_out->Dir());
    ToggleSaveNext(true);
    EXPECT_EQ("next to each source", m_frame->m_saveToText->GetValue());
    AddFolder(music, Way::Dialog);
    ConvertAll(4);
    EXPECT_TRUE(wxFileExists(m_in->Path("Music/2 Two_Converted.mp3")));
    EXPECT_TRUE(wxFileExists(m_in->Path("Music/Ada/First/01 Dawn_Converted.mp3")));
    // With the option on, the chosen output folder receives nothing.
    EXPECT_TRUE(EntriesIn(m_out->Dir()).empty());

    // Unchecked: the chosen folder again.
    ToggleSaveNext(false);
    // Turning it off shows the chosen folder again in the Save-to field.
    EXPECT_EQ(FolderDisplay(m_out->Dir()), m_frame->m_saveToText->GetValue());
    Select(0);
    ConvertAndWait();
    // Row 0 is 2 Two, by the name order checked earlier.
    EXPECT_TRUE(wxFileExists(m_out->Path("2 Two_Converted.mp3")));
}

TEST_F(FolderOutput, NextToEachSourceNeedsNoChosenFolder)
{
    Click(m_frame, kMp3);
    ToggleSaveNext(true);
    AddClip(Song("alone.wav"));
    Select(0);
    ConvertAndWait();
    // No folder was ever chosen, yet the output lands beside its source.
    EXPECT_TRUE(wxFileExists(m_in->Path("alone_Converted.mp3")));
}

using Remembered = Folders;

TEST_F(Remembered, ChoicesComeBackInANewWindow)
{
    Click(m_frame, kMp3);
    ChooseFolder(m_out->Dir());
    ToggleSaveNext(true);
    NewWindow();
    EXPECT_EQ(m_out->Dir(), m_frame->m_outputDir);
    EXPECT_EQ("mp3", m_frame->m_extension);
    EXPECT_EQ("-c:a libmp3lame", m_frame->m_audioArgs);
    EXPECT_EQ("mp3 - Default Setting", m_frame->m_formatText->GetValue());
    EXPECT_TRUE(m_frame->GetMenuBar()->IsChecked(ID_SAVE_NEXT_TO_SOURCE));
    EXPECT_EQ("next to each source", m_frame->m_saveToText->GetValue());

    ToggleSaveNext(false);
    NewWindow();
    EXPECT_FALSE(m_frame->GetMenuBar()->IsChecked(ID_SAVE_NEXT_TO_SOURCE));
    EXPECT_EQ(FolderDisplay(m_out->Dir()), m_frame->m_saveToText->GetValue());

    // A folder that has gone is not offered again.
    const wxString gone = m_out->Dir();
    // Dropping the TempFolder removes the directory, as the check below confirms, so the
    // remembered folder no longer exists at the next start.
    m_out.reset();
    NewWindow();
    EXPECT_EQ("not chosen", m_frame->m_outputDir);
    EXPECT_EQ("not chosen", m_frame->m_saveToText->GetValue());
    EXPECT_FALSE(wxDirExists(gone));
}

TEST_F(Remembered, ConfirmedCustomSettingsComeBackWithTheirLabel)
{
    ASSERT_TRUE(wxFileName::Mkdir(m_config->Path("tarnwick"), 0700, wxPATH_MKDIR_FULL));
    // A settings file written by hand in the configuration folder is read on the next start.
    std::ofstream(m_config->Path("tarnwick/settings.ini").utf8_str().data())
        << "[Format]\nPreset=0\nLabel=ogg (Vorbis) - Custom\nExtension=ogg\nVideo=-vn\nAudio=-c:a libvorbis\n"
           "Extra=-q:a 3 -ac 1\n";
    NewWindow();
    EXPECT_EQ("ogg", m_frame->m_extension);
    EXPECT_EQ("-c:a libvorbis", m_frame->m_audioArgs);
    EXPECT_EQ("-vn", m_frame->m_videoArgs);
    EXPECT_EQ("-q:a 3 -ac 1", m_frame->m_extraArgs);
    EXPECT_EQ("ogg (Vorbis) - Custom", m_frame->m_formatText->GetValue());
}

TEST_F(Remembered, AnOversizedOrBrokenFileStartsWithNothingAndNoBox)
{
    // The oversized case holds a valid Folder line yet still expects nothing chosen, so the file
    // is refused as a whole; the explicit length 20 keeps the bytes after the embedded NUL.
    const struct
    {
        const char* name;
        std::string content;
    } cases[] = {
        {"oversized", "[Output]\nFolder=" + std::string(m_out->Dir().utf8_str()) + "\n" + std::string(100000, ';')},
        {"broken", std::string("\xff\xfe\0[Output\nFolder\n==\n", 20)},
    };
    ASSERT_TRUE(wxFileName::Mkdir(m_config->Path("tarnwick"), 0700, wxPATH_MKDIR_FULL));
    for (const auto& c : cases)
    {
        // Binary mode writes the bytes unchanged, and each case truncates the file left by the one
        // before.
        std::ofstream(m_config->Path("tarnwick/settings.ini").utf8_str().data(), std::ios::binary) << c.content;
        NewWindow(); // any box would fail the test
        EXPECT_EQ("not chosen", m_frame->m_outputDir) << c.name;
        EXPECT_EQ("not chosen", m_frame->m_extension) << c.name;
    }
}

TEST_F(Remembered, AnUnmakeableConfigurationFolderNeverShowsABox)
{
    // A file where the configuration folder should be made.
    TempFolder blocked("blocked");
    WriteFile(blocked.Path("file"), "in the way");
    // A plain file stands where the configuration folder must be made, so creating it fails.
    setenv("XDG_CONFIG_HOME", blocked.Path("file").utf8_str(), 1);
    NewWindow();
    Click(m_frame, kMp3);
    ChooseFolder(m_out->Dir());
    AddClip(Song("one.wav"));
    // The expected summary is the only box allowed during the run.
    ConvertAll(1); // the summary, and no other box
    EXPECT_TRUE(wxFileExists(m_out->Path("one_Converted.mp3")));
    // The choices hold for this run.
    EXPECT_EQ(m_out->Dir(), Configuration::Get().OutputFolder());
}

// The notification at the end of Convert all: where the desktop has no
// notification service (as under the tests' X server) nothing is shown and
// no box about it appears.
TEST_F(FolderOutput, ANotificationWithoutAServiceShowsNoBox)
{
    // Unlike the summary box, the notice text has no "of N" part.
    EXPECT_EQ("Converted: 3 files.\nFailed: 1.", BatchNoticeText(3, 1));
    const bool shown = NotifyBatchEnd(m_frame, 3, 1);
    Pump(300); // a logged error would show its box now
    // Where a service exists the notice is shown, and the check does not apply.
    if (shown)
        GTEST_SKIP() << "this desktop has a notification service";
}
