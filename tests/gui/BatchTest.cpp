// "Convert all": the right rows converted as whole files, at most the chosen
// number of FFmpegs at once, one dialog and one summary, failures and Cancel
// that do not disturb the other rows, and output names that never collide.
#include "mainwin/BatchConversion.h"
#include "mainwin/FailureDialog.h"
#include "mainwin/FileList.h"
#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"
#include "app/Configuration.h"
#include "mainwin/SimultaneousSetting.h"
#include "runner/Execute.h"
#include "runner/MPlayer.h"
#include "tests/support/PrivateOutput.h"
#include "tests/support/FrameTest.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/menu.h>
#include <wx/progdlg.h>
#include <wx/spinctrl.h>
#include <wx/thread.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Control ids that the tests click to choose the output format; after kMp3 the outputs end in
// .mp3, after kMp4 in .mp4, as the file lists checked below show.
const int kMp3 = 2015;
const int kMp4 = 2006;

// The number dialog of "Simultaneous conversions...": checks what it offers,
// then enters `value`.
class AnswerCount : public wxModalExpectation
{
public:
    // `shownValue` receives the number the dialog offered before `value` replaced it, so a test
    // can check both the default and a remembered choice.
    AnswerCount(long value, long* shownValue) : m_value(value), m_shownValue(shownValue) {}

protected:
    int Invoke(wxDialog* dialog) const override
    {
        SimultaneousDialog* box = dynamic_cast<SimultaneousDialog*>(dialog);
        if (!box)
            return wxID_NONE;
        // The spin range checked here, 1 to the number of cores, is the only range the setting may
        // take; a stored value above it is capped (see TheNumberOfJobsIsRememberedAcrossAStart).
        EXPECT_EQ("Simultaneous conversions", box->GetTitle());
        *m_shownValue = box->GetSpin()->GetValue();
        EXPECT_EQ(1, box->GetSpin()->GetMin());
        EXPECT_EQ(wxThread::GetCPUCount(), box->GetSpin()->GetMax());
        // The dialog is confirmed with wxID_OK, so the entered number is what the frame stores.
        box->GetSpin()->SetValue(static_cast<int>(m_value));
        return wxID_OK;
    }
    // wxModalExpectation uses this text when it reports an expected dialog that never appeared.
    wxString GetDefaultDescription() const override { return "the number of simultaneous conversions"; }

private:
    long m_value;
    long* m_shownValue;
};

// Lists plain files, hidden ones included, so a leftover hidden temporary still makes a folder
// non-empty. The names are sorted so that comparisons with expected vectors do not depend on
// directory order. An empty pattern matches every file.
std::vector<wxString> FilesIn(const wxString& dir, const wxString& pattern = wxEmptyString)
{
    std::vector<wxString> names;
    wxDir folder(dir);
    wxString name;
    for (bool more = folder.GetFirst(&name, pattern, wxDIR_FILES | wxDIR_HIDDEN); more; more = folder.GetNext(&name))
        names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}
}

class Batch : public FrameTest
{
protected:
    // The setting lives in the configuration folder of this test alone
    // (see FrameTest).
    void SetUp() override
    {
        // The base fixture must be set up first, since it provides the frame and the per-test
        // configuration the output folder is used with.
        FrameTest::SetUp();
        m_out = std::make_unique<TempFolder>("out");
    }

    // Presses Convert all and waits until the batch is over (its summary
    // answered by the expectations around the call).
    void ConvertAllAndWait(int timeoutMs = 120000)
    {
        // The batch counts as over once the frame drops m_batch and no player process is alive.
        // The final Pump lets events queued by the last job run before the test reads the rows.
        Menu(m_frame, ID_CONVERT_ALL);
        EXPECT_TRUE(WaitFor([&] { return !m_frame->m_batch && MPlayer::LiveCount() == 0; }, timeoutMs))
            << "the batch did not end";
        Pump(50);
    }
    // A fresh 2 s WAV named `name` in `folder`.
    wxString Song(const TempFolder& folder, const wxString& name, int seconds = 2)
    {
        // Each call copies the clip made for that length, so rows from different folders can share
        // a name but stay separate files.
        const wxString path = folder.Path(name);
        wxCopyFile(TestClip(wxString::Format("song%d.wav", seconds), seconds, false, true), path);
        return path;
    }

    std::unique_ptr<TempFolder> m_out;
};

TEST_F(Batch, ConvertsReadyFailedAndCancelledRowsOnlyAsWholeFiles)
{
    TempFolder in("in");
    // Four rows in four states: ready, failed (set up below), finished (set up below) and
    // unreadable, which is marked "error" as soon as it is added.
    const long ready = AddClip(TestClip("ready.avi", 3));
    // Failed: a picture without sound cannot become an MP3.
    const long failed = AddClip(TestClip("mute.avi", 2, true, false));
    const long finished = AddClip(TestClip("done.avi", 1));
    const wxString brokenPath = in.Path("broken.avi");
    std::ofstream(brokenPath.utf8_str().data()) << "not a video at all";
    const long broken = AddClip(brokenPath);
    ASSERT_EQ("error", Cell(broken, 5));

    ChooseFolder(m_out->Dir());
    // The mute clip is first converted to MP3 alone so that it fails; then done.avi is converted
    // to MP4 alone so that it ends finished. Only after that does the batch run in MP4.
    Click(m_frame, kMp3);
    Select(failed);
    ShownMessage failure;
    wxTEST_DIALOG(ConvertAndWait(), CaptureSummary(&failure));
    ASSERT_EQ("failed", Cell(failed, 5));
    Click(m_frame, kMp4);
    Select(finished);
    ConvertAndWait();
    ASSERT_EQ("finished", Cell(finished, 5));
    // A trim window on the selected row must not reach the batch.
    Select(ready);
    // These start, span and end values would cut ready.avi to 1 s if the batch honoured them; the
    // 3.0 s duration checked below shows that it does not.
    m_frame->m_startSec = 1;
    m_frame->m_spanSec = 1;
    m_frame->m_endSec = 2;

    ShownMessage summary;
    wxTEST_DIALOG(ConvertAllAndWait(), CaptureSummary(&summary));
    ASSERT_TRUE(summary.ok);
    EXPECT_EQ("Convert all", summary.title);
    // The summary counts "2 of 2" because only the ready and failed rows are candidates; the
    // finished row and the unreadable row are not counted at all.
    EXPECT_EQ("Converted: 2 of 2 files.\nFailed: 0.", summary.text);

    EXPECT_EQ("finished", Cell(ready, 5));
    EXPECT_EQ("finished", Cell(failed, 5));
    EXPECT_EQ("finished", Cell(finished, 5));
    EXPECT_EQ("error", Cell(broken, 5));
    // Each converted once, whole; the finished row was not converted again.
    EXPECT_EQ((std::vector<wxString>{"done_Converted.mp4", "mute_Converted.mp4", "ready_Converted.mp4"}),
              FilesIn(m_out->Dir()));
    const MediaInfo whole = ProbeMedia(m_out->Path("ready_Converted.mp4"));
    ASSERT_TRUE(whole.ok);
    EXPECT_NEAR(3.0, whole.duration, 0.2);
    EXPECT_EQ("h264", whole.videoCodec);
    const MediaInfo mute = ProbeMedia(m_out->Path("mute_Converted.mp4"));
    ASSERT_TRUE(mute.ok);
    // The failed MP3 source converts to MP4 at its full 2 s, since MP4 does not need a sound
    // track.
    EXPECT_NEAR(2.0, mute.duration, 0.2);
    // After the batch the frame is out of converting mode and Add works again.
    EXPECT_FALSE(m_frame->m_converting);
    EXPECT_TRUE(m_frame->m_addButton->IsEnabled());
}

// Every FFmpeg start and end is logged with its time by a script around the
// real FFmpeg; the log shows how many ran at once.
TEST_F(Batch, NeverRunsMoreThanTheChosenNumberAtOnce)
{
    const wxString log = m_out->Path("ffmpeg.log");
    // The wrapper logs "start", runs the real FFmpeg, logs "end" and exits with FFmpeg's own
    // status, so failures still reach the batch.
    m_install->FakeTool("conv/ffmpeg", "echo start >> '" + std::string(log.utf8_str()) +
                                           "'\n/usr/bin/ffmpeg \"$@\"\nrc=$?\necho end >> '" +
                                           std::string(log.utf8_str()) + "'\nexit $rc");
    TempFolder in("in");
    TempFolder results("results");
    ChooseFolder(results.Dir());
    Click(m_frame, kMp3);

    for (int limit : {1, 2})
    {
        SCOPED_TRACE(limit);
        // Limits above the core count are skipped, because the setting is capped to the cores and
        // the run could never reach that number.
        if (limit > wxThread::GetCPUCount())
            continue;
        if (wxFileExists(log)) // removing a missing file logs an error box
            wxRemoveFile(log);
        // Outputs from the previous round are removed; otherwise this round's names would collide
        // with them and the *.mp3 count would include the old files.
        for (const wxString& name : FilesIn(results.Dir()))
            wxRemoveFile(results.Path(name));
        Menu(m_frame, ID_CLEAR_ALL);
        for (int i = 0; i < 6; ++i)
            AddClip(Song(in, wxString::Format("s%d.wav", i), 4));
        SetSimultaneousConversions(limit);
        ShownMessage summary;
        wxTEST_DIALOG(ConvertAllAndWait(), CaptureSummary(&summary));
        EXPECT_EQ("Converted: 6 of 6 files.\nFailed: 0.", summary.text);
        EXPECT_EQ(6u, FilesIn(results.Dir(), "*.mp3").size());

        std::ifstream lines(log.utf8_str().data());
        std::string word;
        int running = 0, most = 0, starts = 0;
        // The log is replayed as a running count: +1 for each start and −1 for each end. For limit
        // 2, "start start end start end start …" peaks at 2. A peak equal to the limit means the
        // places were all used and never exceeded.
        while (lines >> word)
        {
            running += word == "start" ? 1 : -1;
            starts += word == "start";
            most = std::max(most, running);
        }
        EXPECT_EQ(6, starts);
        EXPECT_EQ(limit, most) << "the batch must use, and never exceed, its number of jobs";
    }
}

TEST_F(Batch, AFailureInTheMiddleIsToldOnceAndTheBatchGoesOn)
{
    TempFolder in("in");
    const long first = AddClip(Song(in, "first.wav"));
    const long mute = AddClip(TestClip("mute.avi", 2, true, false));
    const long last = AddClip(Song(in, "last.wav"));
    ChooseFolder(m_out->Dir());
    Click(m_frame, kMp3);
    // One job at a time, so the mute clip fails between two successful runs rather than alongside
    // them.
    SetSimultaneousConversions(1);

    ShownMessage summary;
    wxTEST_DIALOG(ConvertAllAndWait(), CaptureSummary(&summary));
    ASSERT_TRUE(summary.ok);
    EXPECT_EQ("Convert all", summary.title);
    // The summary gives the counts first, then each failed file's name followed by its reason; the
    // details hold the FFmpeg command line and the output name it would have written.
    EXPECT_TRUE(summary.text.StartsWith("Converted: 2 of 3 files.\nFailed: 1.\n\nmute.avi: ")) << summary.text;
    EXPECT_NE(wxNOT_FOUND, summary.details.Find("Command:")) << summary.details;
    EXPECT_NE(wxNOT_FOUND, summary.details.Find("mute_Converted.mp3")) << summary.details;

    EXPECT_EQ("finished", Cell(first, 5));
    EXPECT_EQ("failed", Cell(mute, 5));
    EXPECT_EQ("finished", Cell(last, 5));
    // The failed row leaves no output file behind; only the two successful MP3s are there.
    EXPECT_EQ((std::vector<wxString>{"first_Converted.mp3", "last_Converted.mp3"}), FilesIn(m_out->Dir()));
    // F3 still tells why the failed row failed.
    Select(mute);
    EXPECT_TRUE(m_frame->GetMenuBar()->IsEnabled(ID_ERROR_DETAILS));
    ShownMessage details;
    wxTEST_DIALOG(Menu(m_frame, ID_ERROR_DETAILS), CaptureSummary(&details));
    EXPECT_EQ("Conversion Error...", details.title);
}

TEST_F(Batch, CancelStopsTheRunningRowsAndLeavesTheOthers)
{
    SetSimultaneousConversions(2);
    std::vector<long> rows;
    TempFolder in("in");
    for (int i = 0; i < 4; ++i)
    {
        const wxString clip = TestClip("long.avi", 40, true, true, "640x480");
        const wxString copy = in.Path(wxString::Format("long%d.avi", i));
        wxCopyFile(clip, copy);
        rows.push_back(AddClip(copy));
    }
    ChooseFolder(m_out->Dir());
    Click(m_frame, kMp4);
    // This is the number of jobs the batch can actually run at once. The wait below counts private
    // temporary .mp4 files in the output folder, and that count reaches the limit only when that
    // many conversions are writing.
    const int limit = std::min(2, wxThread::GetCPUCount());

    Menu(m_frame, ID_CONVERT_ALL);
    ASSERT_TRUE(m_frame->m_batch);
    wxProgressDialog* dialog = m_frame->m_batch->GetDialog();
    ASSERT_TRUE(dialog && dialog->IsShown());
    EXPECT_EQ("Converting...", dialog->GetTitle());
    ASSERT_TRUE(WaitFor([&] { return PrivateTemporaryCount(m_out->Dir(), ".mp4") == size_t(limit); }, 20000));
    EXPECT_FALSE(m_frame->m_addButton->IsEnabled());
    // Convert and Convert all both refuse while the batch runs.
    wxTEST_DIALOG(Click(m_frame, ID_CONVERT),
                  ExpectMessage("Converting...", "Conversion already in progress."));
    wxTEST_DIALOG(Menu(m_frame, ID_CONVERT_ALL),
                  ExpectMessage("Converting...", "Conversion already in progress."));

    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    cancel.SetEventObject(dialog);
    // Cancel is delivered as the progress dialog's own button event, the same route a click would
    // take.
    dialog->GetEventHandler()->ProcessEvent(cancel);
    // No summary after a cancel without failures: an unexpected box fails.
    ASSERT_TRUE(WaitFor([&] { return !m_frame->m_batch && MPlayer::LiveCount() == 0; }, 10000));
    EXPECT_TRUE(WaitFor([] { return LiveChildCount() == 0; }, 5000)) << "a child was left running";
    Pump(100);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(i < limit ? "cancelled" : "ready", Cell(rows[i], 5)) << i;
    // FilesIn includes hidden files, so an empty list also proves that the running jobs'
    // temporaries were removed.
    EXPECT_TRUE(FilesIn(m_out->Dir()).empty()) << "partial output left";
    EXPECT_FALSE(m_frame->m_converting);
    EXPECT_TRUE(m_frame->m_addButton->IsEnabled());
}

TEST_F(Batch, SameNamedFilesFromTwoFoldersGetTwoNames)
{
    SetSimultaneousConversions(2);
    TempFolder a("a"), b("b");
    // Different lengths, long enough that both FFmpegs write at the same
    // time: two runs writing into one name would leave a wrong length or
    // lose a file.
    AddClip(Song(a, "song.wav", 30));
    // Both files are named song.wav, and with two jobs both conversions are writing at the same
    // time.
    AddClip(Song(b, "song.wav", 60));
    ChooseFolder(m_out->Dir());
    Click(m_frame, kMp3);
    ShownMessage summary;
    wxTEST_DIALOG(ConvertAllAndWait(), CaptureSummary(&summary));
    EXPECT_EQ("Converted: 2 of 2 files.\nFailed: 0.", summary.text);
    const std::vector<wxString> made = FilesIn(m_out->Dir());
    // The second file to claim the name gets "_001" before "_Converted". Sorting puts "song_001_…"
    // first.
    ASSERT_EQ((std::vector<wxString>{"song_001_Converted.mp3", "song_Converted.mp3"}), made);
    std::vector<int> lengths;
    for (const wxString& name : made)
    {
        const MediaInfo info = ProbeMedia(m_out->Path(name));
        ASSERT_TRUE(info.ok) << name;
        EXPECT_EQ("mp3", info.audioCodec);
        // Durations are rounded to whole seconds and sorted, so the check holds whichever source
        // ended up under which name.
        lengths.push_back(static_cast<int>(info.duration + 0.5));
    }
    std::sort(lengths.begin(), lengths.end());
    EXPECT_EQ((std::vector<int>{30, 60}), lengths);
}

TEST_F(Batch, TheNumberOfJobsIsRememberedAcrossAStart)
{
    long shown = 0;
    wxTEST_DIALOG(Menu(m_frame, ID_SIMULTANEOUS), AnswerCount(1, &shown));
    // With no stored choice, the dialog offers two jobs, or fewer on a machine with fewer cores.
    EXPECT_EQ(std::min(2, wxThread::GetCPUCount()), shown) << "the default";
    EXPECT_TRUE(wxFileExists(m_config->Path("tarnwick/settings.ini")));

    // A new window, as after a restart, offers what was chosen.
    wxWeakRef<MediaFrame> gone(m_frame);
    // The weak reference becomes null when the frame is really destroyed. StartFrame then builds a
    // new window that reads the stored setting.
    m_frame->Destroy();
    ASSERT_TRUE(WaitFor([&] { return !gone; }, 3000));
    StartFrame();
    wxTEST_DIALOG(Menu(m_frame, ID_SIMULTANEOUS), AnswerCount(1, &shown));
    EXPECT_EQ(1, shown);

    // A stored number beyond the cores (another machine's) is capped.
    std::ofstream(m_config->Path("tarnwick/settings.ini").utf8_str().data())
        << "[Batch]\nSimultaneousConversions=64\n";
    // Reload rereads the rewritten file. The stored 64 comes back as the core count, not as 64.
    Configuration::Reload(); // as at the next start
    EXPECT_EQ(wxThread::GetCPUCount(), SimultaneousConversions());
}

TEST_F(Batch, RefusesWithConvertsOwnMessages)
{
    // The refusals are checked in the order Convert all tests them: no rows, then neither format
    // nor folder, then no folder, then no usable FFmpeg, then no row left to convert.
    wxTEST_DIALOG(Menu(m_frame, ID_CONVERT_ALL), ExpectMessage("Selection required", "You need to add files first."));

    TempFolder in("in");
    const long row = AddClip(Song(in, "one.wav"));
    wxTEST_DIALOG(Menu(m_frame, ID_CONVERT_ALL),
                  ExpectMessage("Selection required", "You forgot to select a location to\nsave your converted "
                                                      "files to, as well\nas a conversion format."));
    Click(m_frame, kMp3);
    wxTEST_DIALOG(Menu(m_frame, ID_CONVERT_ALL),
                  ExpectMessage("Selection required",
                                "You haven't selected a location\nto save your converted files to."));
    ChooseFolder(m_out->Dir());

    m_install->RemoveTool("conv/ffmpeg");
    wxTEST_DIALOG(Menu(m_frame, ID_CONVERT_ALL), ExpectMessage("Error...", BlockedMessage("FFmpeg")));
    EXPECT_FALSE(m_frame->m_batch);
    // The real FFmpeg is linked back in place of the removed one, so that the last check fails
    // only because nothing is left to convert.
    ASSERT_EQ(0, symlink("/usr/bin/ffmpeg", m_install->Path("conv/ffmpeg").utf8_str()));

    // Everything finished: nothing to convert.

    m_frame->m_rows.SetStatus(m_frame->RowIdOf(row), RowStatus::Finished);
    wxTEST_DIALOG(Menu(m_frame, ID_CONVERT_ALL),
                  ExpectMessage("Convert all",
                                "There is nothing to convert: every file is finished, converting or unreadable."));
    EXPECT_FALSE(m_frame->m_batch);
}

TEST_F(Batch, ABlockedFfmpegIsToldOnceAndNothingClaimsSuccess)
{
    TempFolder in("in");
    for (const char* name : {"one.wav", "two.wav", "three.wav"})
        AddClip(Song(in, name));
    Click(m_frame, kMp3);
    ChooseFolder(m_out->Dir());
    // There, but not allowed to run.
    m_install->FakeTool("conv/ffmpeg", "exit 0");
    // Mode 0644 leaves the script present but not executable, so starting it fails rather than
    // exiting 0.
    ASSERT_EQ(0, chmod(m_install->Path("conv/ffmpeg").utf8_str(), 0644));

    ShownMessage summary;
    // The failed start is reported once, in an "Error" box, before the summary, even though three
    // rows were queued; the summary then says the batch stopped.
    wxTEST_DIALOG(ConvertAllAndWait(), ExpectMessage("Error", BlockedMessage("FFmpeg")), CaptureSummary(&summary));
    EXPECT_EQ("Convert all", summary.title);
    EXPECT_EQ("Convert all stopped: FFmpeg could not be started.\nConverted: 0 of 3 files.", summary.text);
    EXPECT_TRUE(summary.style & wxICON_ERROR);
    // No row claims to have converted or failed; all three stay ready.
    for (long row = 0; row < 3; ++row)
        EXPECT_EQ("ready", Cell(row, COL_STATUS)) << row;
    EXPECT_FALSE(wxDir(m_out->Dir()).HasFiles());
}

TEST_F(Batch, EachConvertingRowShowsItsProgressMoving)
{
    SetSimultaneousConversions(2);
    const long first = AddClip(TestClip("longa.mkv", 20, true, true, "640x480"));
    const long second = AddClip(TestClip("longb.mkv", 20, true, true, "640x480"));
    Click(m_frame, kMp4);
    ChooseFolder(m_out->Dir());

    std::map<long, std::vector<long>> percents;
    ShownMessage summary;
    auto convertWatching = [&] {
        Menu(m_frame, ID_CONVERT_ALL);
        EXPECT_TRUE(WaitFor(
            [&] {
                for (long row : {first, second})
                {
                    const wxString status = Cell(row, COL_STATUS);
                    long percent = -1;
                    // A status such as "converting 42%" yields 42: Mid(11) skips "converting " and
                    // BeforeLast('%') drops the sign. A value is recorded only when it differs
                    // from the last one for that row, so two entries mean the shown progress
                    // actually moved.
                    if (status.StartsWith("converting ") && status.Mid(11).BeforeLast('%').ToLong(&percent) &&
                        (percents[row].empty() || percents[row].back() != percent))
                        percents[row].push_back(percent);
                }
                return !m_frame->m_batch && MPlayer::LiveCount() == 0;
            },
            240000));
        Pump(50);
    };
    wxTEST_DIALOG(convertWatching(), CaptureSummary(&summary));
    EXPECT_EQ("Converted: 2 of 2 files.\nFailed: 0.", summary.text);
    for (long row : {first, second})
    {
        ASSERT_GE(percents[row].size(), 2u) << "row " << row << " never showed its progress move";
        // Sorted order means the percentage shown for a row never went backwards.
        EXPECT_TRUE(std::is_sorted(percents[row].begin(), percents[row].end())) << row;
        EXPECT_EQ("finished", Cell(row, COL_STATUS));
    }
}

TEST_F(Batch, ClosingTheWindowEndsEveryJob)
{
    SetSimultaneousConversions(2);
    TempFolder in("in");
    for (int i = 0; i < 3; ++i)
    {
        const wxString copy = in.Path(wxString::Format("long%d.avi", i));
        wxCopyFile(TestClip("long.avi", 40, true, true, "640x480"), copy);
        AddClip(copy);
    }
    ChooseFolder(m_out->Dir());
    Click(m_frame, kMp4);
    Menu(m_frame, ID_CONVERT_ALL);
    // The window is closed only after at least one job is writing its temporary output, so closing
    // has real work to end.
    ASSERT_TRUE(WaitFor([&] { return PrivateTemporaryCount(m_out->Dir(), ".mp4") > 0; }, 20000));

    wxWeakRef<MediaFrame> gone(m_frame);
    m_frame->Close();
    ASSERT_TRUE(WaitFor([&] { return !gone; }, 5000));
    // The frame is gone, so the fixture must no longer touch it.
    m_frame = nullptr;
    EXPECT_TRUE(WaitFor([] { return MPlayer::LiveCount() == 0 && LiveChildCount() == 0; }, 5000))
        << "a tool is still running after the window has gone";
    Pump(200);
    // Closing mid-batch leaves no output, partial or temporary, in the folder.
    EXPECT_TRUE(FilesIn(m_out->Dir()).empty()) << "partial output left";
}
