// The output side going wrong: a folder that vanished or cannot be written,
// a disk that fills up, names already taken, and the source's own folder.
#include "tests/gui/FaultFixture.h"

#include <sys/stat.h>

using FaultOutput = FaultTest;

TEST_F(FaultOutput, FolderDeletedAfterChoosingIsRefused)
{
    const wxString path = Source("clip.mp4", TestClip("whole.mp4", 4));
    const long row = Add(path, Way::Drop);
    Prepare(row, 2015);
    // Removed after Prepare chose it, so Convert is the first step to meet its absence.
    ASSERT_TRUE(wxRmdir(m_out->Dir()));

    wxTEST_DIALOG(Click(m_frame, ID_CONVERT),
                  ExpectMessage("Selection required",
                                "The directory you selected to save\nfiles to no longer exist. Please select\n"
                                "another location.",
                                wxID_OK, wxICON_EXCLAMATION));
    // The row keeps its ready status and grey text, because a refusal is not a failed conversion.
    EXPECT_EQ("ready", Cell(row, 5));
    EXPECT_EQ(GreyText(), TextColour(row));
    EXPECT_FALSE(wxDirExists(m_out->Dir())) << "the folder must not be made again behind the user's back";
    EXPECT_EQ(Contents(TestClip("whole.mp4", 4)), Contents(path));
    // The source folder still holds only the source.
    EXPECT_EQ(1u, EntriesIn(m_in->Dir()).size());
    ExpectIdle();
}

TEST_F(FaultOutput, FolderWithoutWritePermissionFailsAndSaysWhy)
{
    const wxString path = Source("clip.mp4", TestClip("whole.mp4", 4));
    const long row = Add(path, Way::Drop);
    Prepare(row, 2015);
    if (!PermissionsBindUs())
        RunFfmpegUnprivileged();
    // Mode 0555 keeps reading and listing but takes write permission from everyone.
    ASSERT_EQ(0, chmod(m_out->Dir().utf8_str(), 0555));

    wxTEST_DIALOG(ConvertAndWait(), ExpectFailureBox("clip", "Permission denied"));
    ExpectMarked(row, "failed", path);
    EXPECT_TRUE(EntriesIn(m_out->Dir()).empty());
    EXPECT_EQ(Contents(TestClip("whole.mp4", 4)), Contents(path));
    ExpectIdle();
}

// ---------------------------------------------------------------------------
// A disk that fills up: the file-size limit stops FFmpeg's writes part-way,
// either by its signal or, where the signal is ignored, by failed writes.

struct FullDiskCase
{
    const char* tag;
    const char* wrapper;
    const char* reason;
};

void PrintTo(const FullDiskCase& c, std::ostream* out) { *out << c.tag; }

// In the first case the limit's signal kills FFmpeg; the second ignores that signal, so writes
// past the limit fail with an error instead.
const FullDiskCase kFullDiskCases[] = {
    {"StoppedBySignal", "ulimit -f 64\nexec /usr/bin/ffmpeg \"$@\"", "File size limit exceeded"},
    {"WritesFail", "ulimit -f 64\ntrap '' XFSZ\nexec /usr/bin/ffmpeg \"$@\"", "File too large"},
};

class DiskFull : public FaultTest, public testing::WithParamInterface<FullDiskCase>
{
};

TEST_P(DiskFull, FailsSaysWhyAndLeavesNoPartialFile)
{
    // A 20-second clip, long enough for its output to pass the file-size limit.
    const wxString path = Source("big.mkv", TestClip("big.mkv", 20));
    const long row = Add(path, Way::Drop);
    Prepare(row, 2006);
    // The wrapper goes in after Prepare, so the probe and the format choice ran with the real
    // tools.
    m_install->FakeTool("conv/ffmpeg", GetParam().wrapper);

    wxTEST_DIALOG(ConvertAndWait(), ExpectFailureBox("big", GetParam().reason));
    ExpectMarked(row, "failed", path);
    EXPECT_TRUE(EntriesIn(m_out->Dir()).empty());
    EXPECT_EQ(Contents(TestClip("big.mkv", 20)), Contents(path));
    ExpectIdle();

    // Room again: the same row converts.
    m_install->FakeTool("conv/ffmpeg", "exec /usr/bin/ffmpeg \"$@\"");
    // The folder is still chosen, so selecting the row again is enough for a second run.
    Select(row);
    ConvertAndWait();
    EXPECT_EQ("finished", Cell(row, 5));
    // The retry can use the plain output name because the failed run left no partial file.
    EXPECT_EQ("h264", ProbeMedia(m_out->Path("big_Converted.mp4")).videoCodec);
}

INSTANTIATE_TEST_SUITE_P(Faults, DiskFull, testing::ValuesIn(kFullDiskCases),
                         [](const testing::TestParamInfo<FullDiskCase>& info) { return info.param.tag; });

// ---------------------------------------------------------------------------

TEST_F(FaultOutput, TakenNamesAreNeverOverwritten)
{
    const wxString path = Source("clip.mp4", TestClip("whole.mp4", 4));
    const wxString taken = m_out->Path("clip_Converted.mp3");
    WriteFile(taken, "the user's own file, not a conversion");
    // A folder holds the next name.
    ASSERT_TRUE(wxMkdir(m_out->Path("clip_001_Converted.mp3")));

    const long row = Add(path, Way::Dialog);
    Prepare(row, 2015);
    // Two conversions of the same row: the first passes over the file and the folder and takes
    // 002, the second takes 003.
    ConvertAndWait();
    EXPECT_EQ("finished", Cell(row, 5));
    Select(row);
    ConvertAndWait();
    EXPECT_EQ("finished", Cell(row, 5));

    EXPECT_EQ("the user's own file, not a conversion", Contents(taken));
    EXPECT_TRUE(EntriesIn(m_out->Path("clip_001_Converted.mp3")).empty());
    // EntriesIn sorts, so the expected list is in name order.
    EXPECT_EQ((std::vector<wxString>{"clip_001_Converted.mp3", "clip_002_Converted.mp3", "clip_003_Converted.mp3",
                             "clip_Converted.mp3"}),
              EntriesIn(m_out->Dir()));
    EXPECT_EQ("mp3", ProbeMedia(m_out->Path("clip_002_Converted.mp3")).audioCodec);
    EXPECT_EQ("mp3", ProbeMedia(m_out->Path("clip_003_Converted.mp3")).audioCodec);
    EXPECT_EQ(Contents(TestClip("whole.mp4", 4)), Contents(path));
    ExpectIdle();
}

TEST_F(FaultOutput, SourceFolderAsOutputKeepsTheSources)
{
    // One source already carries an output's name and the target extension.
    const wxString plain = Source("clip.mp4", TestClip("whole.mp4", 4));
    // A two-second tone whose name already carries the output suffix and the target extension.
    const wxString lookalike = Source("song_Converted.mp3", TestClip("tone.mp3", 2, false, true));
    const std::string plainBytes = Contents(plain);
    const std::string lookalikeBytes = Contents(lookalike);

    const long first = Add(plain, Way::Drop);
    const long second = Add(lookalike, Way::Drop);
    // The source folder itself becomes the output folder.
    ChooseFolder(m_in->Dir());
    for (long row : {first, second})
    {
        Select(row);
        Click(m_frame, 2015);
        ConvertAndWait();
        EXPECT_EQ("finished", Cell(row, 5)) << row;
    }

    EXPECT_EQ(plainBytes, Contents(plain));
    EXPECT_EQ(lookalikeBytes, Contents(lookalike));
    // The lookalike's output adds a second suffix instead of replacing the source:
    // song_Converted_Converted.mp3.
    EXPECT_EQ((std::vector<wxString>{"clip.mp4", "clip_Converted.mp3", "song_Converted.mp3",
                             "song_Converted_Converted.mp3"}),
              EntriesIn(m_in->Dir()));
    // About two seconds, the tone's length, so this output came from the lookalike and not from
    // the four-second clip.
    EXPECT_NEAR(2.0, ProbeMedia(m_in->Path("song_Converted_Converted.mp3")).duration, 0.2);
    EXPECT_TRUE(EntriesIn(m_out->Dir()).empty());
    ExpectIdle();
}
