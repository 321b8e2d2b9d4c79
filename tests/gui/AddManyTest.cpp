// Adding many files at once: several chosen in the open dialog or dropped
// together, and their probes run a few at a time.
#include "mainwin/FileList.h"
#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"
#include "mainwin/ProbeQueue.h"
#include "runner/MPlayer.h"
#include "tests/support/FrameTest.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>

namespace
{
const char* const kFfprobeMissing = "FFprobe is being blocked or is missing. If this problem\npersists verify it's "
                                    "not being blocked by your firewall\nor try reinstalling this software.";
}

class AddMany : public FrameTest
{
protected:
    // `count` copies of one short clip, named "<stem>NN.wav" so that their
    // order by name is their order of making.
    wxArrayString Copies(int count, const char* stem = "song")
    {
        wxArrayString paths;
        for (int i = 0; i < count; ++i)
        {
            const wxString path = m_in.Path(wxString::Format("%s%02d.wav", stem, i));
            EXPECT_TRUE(wxCopyFile(TestClip("many.wav", 1, false, true), path));
            paths.Add(path);
        }
        return paths;
    }

    // FFprobe made slow, writing the file it probes to a log as it starts:
    // the log tells which probes ran and in which order.
    void SlowProbe(const char* seconds)
    {
        m_install->FakeTool("conv/ffprobe", std::string("for last; do :; done\necho \"$last\" >> '") +
                                                m_log.utf8_str().data() + "'\nsleep " + seconds +
                                                "\nexec /usr/bin/ffprobe \"$@\"");
    }

    wxArrayString ProbedFiles() const
    {
        wxString text;
        wxFFile log(m_log);
        if (log.IsOpened())
            log.ReadAll(&text);
        return wxStringTokenize(text, "\n", wxTOKEN_STRTOK);
    }

    void Drop(const wxArrayString& paths) { EXPECT_TRUE(m_frame->m_dropTarget->OnDropFiles(0, 0, paths)); }

    wxArrayString Names() const
    {
        wxArrayString names;
        for (long row = 0; row < RowCount(); ++row)
            names.Add(Cell(row, COL_NAME));
        return names;
    }

    TempFolder m_in{"many"};
    wxString m_log = m_in.Path("probes.log");
};

TEST_F(AddMany, SeveralChosenInTheDialogAreAddedInOrder)
{
    AddClip(TestClip("first.avi", 1));
    Select(0);
    const wxArrayString chosen = Copies(4);
    wxTEST_DIALOG(Click(m_frame, ID_ADD), ExpectFile(chosen));
    EXPECT_EQ(-1, m_frame->m_selectedRow) << "adding deselects as it always did";
    ASSERT_TRUE(WaitIdle(20000));
    ASSERT_EQ(5, RowCount());
    EXPECT_EQ(5, m_frame->m_fileCount);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(chosen[i], Cell(i + 1, COL_NAME));
        EXPECT_EQ(SizeText(chosen[i]), Cell(i + 1, COL_SIZE));
        EXPECT_EQ("wav", Cell(i + 1, COL_TYPE));
        EXPECT_EQ("0h 0m 1s", Cell(i + 1, COL_DURATION));
        EXPECT_EQ("ready", Cell(i + 1, COL_STATUS));
    }
}

TEST_F(AddMany, ProbesRunAtMostOnePerCoreAndAllEndReady)
{
    SlowProbe("0.4");
    const wxArrayString files = Copies(12);
    const int cap = static_cast<int>(ProbeQueue::Cap());
    Drop(files);
    // Every row is there at once, with its name and size and no status.
    ASSERT_EQ(12, RowCount());
    EXPECT_EQ("", Cell(11, COL_STATUS));
    EXPECT_EQ(SizeText(files[11]), Cell(11, COL_SIZE));

    int most = 0;
    int runningSeen = 0;
    const bool done = WaitFor(
        [&] {
            const int now = LiveChildCount();
            most = std::max(most, now);
            runningSeen = std::max(runningSeen, static_cast<int>(m_frame->m_probes.Running()));
            return MPlayer::LiveCount() == 0 && now == 0;
        },
        30000);
    ASSERT_TRUE(done) << "probes still running";
    EXPECT_LE(most, cap) << "more FFprobes at once than cores";
    EXPECT_EQ(std::min(cap, 12), runningSeen) << "the free places were not used";
    // Each file probed once, in the order added: probes started at the
    // same moment may log in either order, so a file may stand at most
    // `cap` - 1 places from its own.
    const wxArrayString probed = ProbedFiles();
    ASSERT_EQ(files.size(), probed.size()) << wxJoin(probed, '\n').utf8_string();
    for (size_t i = 0; i < files.size(); ++i)
    {
        const int at = probed.Index(files[i]);
        ASSERT_NE(wxNOT_FOUND, at) << files[i].utf8_string() << " was not probed";
        EXPECT_LT(std::abs(at - static_cast<int>(i)), cap) << files[i].utf8_string() << " probed out of turn";
    }
    EXPECT_EQ(wxJoin(files, '\n').utf8_string(), wxJoin(Names(), '\n').utf8_string());
    for (long row = 0; row < 12; ++row)
        EXPECT_EQ("ready", Cell(row, COL_STATUS)) << row;
}

TEST_F(AddMany, DeletingAWaitingRowDropsItsProbe)
{
    SlowProbe("0.3");
    const long count = static_cast<long>(ProbeQueue::Cap()) + 4;
    const wxArrayString files = Copies(count);
    Drop(files);

    // The last row waits; the first one's probe runs and must end normally
    // although its row goes.
    Select(count - 1);
    Click(m_frame, ID_DELETE);
    Select(0);
    Click(m_frame, ID_DELETE);
    ASSERT_TRUE(WaitIdle(30000));
    Pump(50);

    wxArrayString kept = files;
    kept.RemoveAt(count - 1);
    kept.RemoveAt(0);
    EXPECT_EQ(wxJoin(kept, '\n').utf8_string(), wxJoin(Names(), '\n').utf8_string());
    for (long row = 0; row < count - 2; ++row)
        EXPECT_EQ("ready", Cell(row, COL_STATUS)) << row;
    const wxArrayString probed = ProbedFiles();
    EXPECT_EQ(wxNOT_FOUND, probed.Index(files[count - 1])) << "the deleted waiting row was probed";
    EXPECT_NE(wxNOT_FOUND, probed.Index(files[0]));
    EXPECT_EQ(static_cast<size_t>(count - 1), probed.size());
    EXPECT_EQ(0u, m_frame->m_probes.Waiting());
}

TEST_F(AddMany, ClearAllDropsEveryWaitingProbe)
{
    SlowProbe("0.3");
    const wxArrayString files = Copies(8);
    Drop(files);
    Menu(m_frame, ID_CLEAR_ALL);
    EXPECT_EQ(0u, m_frame->m_probes.Waiting());
    ASSERT_TRUE(WaitFor([] { return MPlayer::LiveCount() == 0 && LiveChildCount() == 0; }, 10000));
    // The probes running at the clear were ended with their rows; no other
    // one started.
    EXPECT_LE(ProbedFiles().size(), ProbeQueue::Cap()) << "a waiting probe ran after the clear";

    // The list works as before afterwards.
    Drop(wxArrayString(1, &files[7]));
    ASSERT_TRUE(WaitIdle(10000));
    ASSERT_EQ(1, RowCount());
    EXPECT_EQ("ready", Cell(0, COL_STATUS));
}

// Without a usable FFprobe, a whole add says so once, and every row is
// there with its name and size and no status.
struct BrokenProbeCase
{
    const char* name;
    bool remove; // no FFprobe at all, else one that cannot be run
    const char* caption;
};

class AddManyBrokenProbe : public AddMany, public testing::WithParamInterface<BrokenProbeCase>
{
};

TEST_P(AddManyBrokenProbe, IsReportedOncePerAdd)
{
    const BrokenProbeCase& c = GetParam();
    if (c.remove)
        m_install->RemoveTool("conv/ffprobe");
    else
    {
        m_install->FakeTool("conv/ffprobe", "exit 0");
        chmod(m_install->Path("conv/ffprobe").utf8_str(), 0644);
    }
    const wxArrayString files = Copies(2 * ProbeQueue::Cap() + 2);
    wxTEST_DIALOG(Drop(files), ExpectMessage(c.caption, kFfprobeMissing, wxID_OK, wxICON_ERROR));
    ASSERT_TRUE(WaitIdle(5000));
    EXPECT_EQ(wxJoin(files, '\n').utf8_string(), wxJoin(Names(), '\n').utf8_string());
    for (long row = 0; row < static_cast<long>(files.size()); ++row)
    {
        EXPECT_EQ(SizeText(files[row]), Cell(row, COL_SIZE));
        EXPECT_EQ("", Cell(row, COL_STATUS)) << row;
    }
    EXPECT_EQ(0u, m_frame->m_probes.Waiting());
    EXPECT_EQ(nullptr, m_frame->m_player);
}

INSTANTIATE_TEST_SUITE_P(Probe, AddManyBrokenProbe,
                         testing::Values(BrokenProbeCase{"Missing", true, "Error..."},
                                         BrokenProbeCase{"NotExecutable", false, "Error"}),
                         [](const testing::TestParamInfo<BrokenProbeCase>& info) { return info.param.name; });
