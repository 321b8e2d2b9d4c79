// Hostile inputs: broken, empty, disguised, vanished and oddly named
// sources, each added by drop and through the open-file dialog and then
// converted. The source must stay as it was, nothing half-written may stay
// behind, and no tool may outlive its run.
#include "tests/gui/FaultFixture.h"

#include <wx/display.h>
#include <wx/progdlg.h>

#include <sys/stat.h>

namespace
{
// Text that each unreadable case must show in column 1, where a readable source shows its path.
const char* const kCorruptText = "Cannot convert (file contains corrupted or invalid data).";

// The first half of a valid clip's bytes.
std::string FirstHalf(const wxString& clip)
{
    const std::string bytes = Contents(clip);
    // Integer division rounds down, so a 9-byte clip keeps 4 bytes; a clip that cannot be read
    // gives an empty string.
    return bytes.substr(0, bytes.size() / 2);
}
}

// ---------------------------------------------------------------------------
// Files FFprobe cannot read: the row says so, and Convert refuses them.

struct UnreadableCase
{
    const char* tag;
    const char* name;
    // Makes the bytes when the test runs, not when the table is built; the zero-byte case returns
    // an empty string, which selects the branch on column 2 below.
    std::string (*bytes)();
};

void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.tag; }

// Three kinds of unreadable file, each paired with both ways of adding in the instantiation below,
// so six tests.
const UnreadableCase kUnreadableCases[] = {
    {"ZeroBytes", "empty.mp4", [] { return std::string(); }},
    {"TruncatedMp4", "half.mp4", [] { return FirstHalf(TestClip("whole.mp4", 4)); }},
    {"TextNamedMp4", "notes.mp4", [] { return std::string("Shopping list:\nmilk\neggs\n"); }},
};

class UnreadableSource : public FaultTest,
                         public testing::WithParamInterface<std::tuple<UnreadableCase, Way>>
{
};

TEST_P(UnreadableSource, IsMarkedAndRefusedWithoutTouchingIt)
{
    const UnreadableCase& c = std::get<0>(GetParam());
    const wxString path = m_in->Path(c.name);
    // Kept so that the end of the test can compare the file with exactly the bytes written.
    const std::string bytes = c.bytes();
    WriteFile(path, bytes);

    // Add waits for the probe to end, so the row's cells are final when they are checked.
    const long row = Add(path, std::get<1>(GetParam()));
    ASSERT_EQ(1, RowCount());
    EXPECT_EQ(kCorruptText, Cell(row, 1));
    // Column 2 reads "unavailable" only for the empty file; the truncated clip and the text file
    // have content and must show something else there.
    if (bytes.empty())
    {
        EXPECT_EQ("unavailable", Cell(row, 2));
    }
    else
    {
        EXPECT_NE("unavailable", Cell(row, 2));
    }
    EXPECT_EQ("   ----   ", Cell(row, 3));
    EXPECT_EQ("   ----", Cell(row, 4));
    EXPECT_EQ("error", Cell(row, 5));
    EXPECT_EQ(0, Image(row));
    EXPECT_EQ(RedText(), TextColour(row));

    Prepare(row, 2006);
    // wxTEST_DIALOG fails the test unless Convert shows the refusal, and it answers the refusal so
    // the click returns.
    wxTEST_DIALOG(Click(m_frame, ID_CONVERT),
                  ExpectRefusedFile());
    EXPECT_EQ("error", Cell(row, 5));
    EXPECT_FALSE(m_frame->m_converting);
    EXPECT_EQ(bytes, Contents(path));
    // No entry at all in the output folder, not even a partial file.
    EXPECT_TRUE(EntriesIn(m_out->Dir()).empty());
    ExpectIdle();
}

INSTANTIATE_TEST_SUITE_P(Faults, UnreadableSource,
                         testing::Combine(testing::ValuesIn(kUnreadableCases),
                                          testing::Values(Way::Drop, Way::Dialog)),
                         [](const testing::TestParamInfo<std::tuple<UnreadableCase, Way>>& info) {
                             // Names the tests, for example "ZeroBytes_Drop"; gtest accepts only
                             // letters, digits and underscores, and the tags and WayName keep to
                             // them.
                             return std::string(std::get<0>(info.param).tag) + "_" +
                                    WayName(std::get<1>(info.param));
                         });

// ---------------------------------------------------------------------------

class TruncatedSource : public FaultTest, public testing::WithParamInterface<Way>
{
};

TEST_P(TruncatedSource, MatroskaConvertsWhatItHolds)
{
    // Matroska keeps its length in the header, so the probe still reads the
    // whole length; FFmpeg converts the part that is there and ends well.
    const wxString whole = TestClip("whole.mkv", 8);
    const wxString path = m_in->Path("cut.mkv");
    // The second half is cut off; "before" records the cut file itself, not the whole clip.
    WriteFile(path, FirstHalf(whole));
    const std::string before = Contents(path);

    const long row = Add(path, GetParam());
    EXPECT_EQ("ready", Cell(row, 5));
    // The shown length is the whole clip's 8 seconds, although only half the bytes are there.
    EXPECT_EQ("0h 0m 8s", Cell(row, 4));
    Prepare(row, 2015);
    ConvertAndWait();

    EXPECT_EQ("finished", Cell(row, 5));
    EXPECT_EQ(1, Image(row));
    const MediaInfo info = ProbeMedia(m_out->Path("cut_Converted.mp3"));
    EXPECT_EQ("mp3", info.audioCodec);
    // Between 1 and 7 seconds: something was converted, and less than the 8 seconds the header
    // claims.
    EXPECT_GT(info.duration, 1.0);
    EXPECT_LT(info.duration, 7.0);
    EXPECT_EQ(1u, EntriesIn(m_out->Dir()).size());
    EXPECT_EQ(before, Contents(path));
    ExpectIdle();
}

INSTANTIATE_TEST_SUITE_P(Faults, TruncatedSource, testing::Values(Way::Drop, Way::Dialog),
                         [](const testing::TestParamInfo<Way>& info) { return WayName(info.param); });

using FaultInput = FaultTest;

TEST_F(FaultInput, DroppedEmptyFolderWithAMediaNameAddsNothing)
{
    // A dropped folder is walked for its files: this one has none.
    const wxString folder = m_in->Path("x.avi");
    // The folder's name ends in a media extension, so only its being a folder keeps it out of the
    // list.
    ASSERT_TRUE(wxMkdir(folder));
    // The drop is accepted (true) even though it adds no row.
    EXPECT_TRUE(m_frame->m_dropTarget->OnDropFiles(0, 0, wxArrayString(1, &folder)));
    // Lets queued events run before the list is checked, so a row that was added late would still
    // be seen.
    Pump(50);
    EXPECT_EQ(0, RowCount());
    EXPECT_EQ(0, m_frame->m_fileCount);
    EXPECT_EQ(nullptr, m_frame->m_player);
    EXPECT_TRUE(wxDirExists(folder));
    EXPECT_TRUE(EntriesIn(folder).empty());
    ExpectIdle();
}

// ---------------------------------------------------------------------------
// The source goes away, or cannot be read any more, after it was added.

class VanishedSource : public FaultTest, public testing::WithParamInterface<Way>
{
};

TEST_P(VanishedSource, DeletedBeforeConvertFailsAndSaysWhy)
{
    // The name has a blank, and the failure box must show it without its extension, as "gone
    // soon".
    const wxString path = Source("gone soon.mp4", TestClip("whole.mp4", 4));
    const long row = Add(path, GetParam());
    ASSERT_EQ("ready", Cell(row, 5));
    Prepare(row, 2015);
    // Removed after the probe succeeded and the folder was chosen, so only Convert can notice that
    // it is gone.
    ASSERT_TRUE(wxRemoveFile(path));

    wxTEST_DIALOG(ConvertAndWait(),
                  ExpectFailureBox("gone soon", "Cannot convert (file doesn't exist)."));
    ExpectMarked(row, "failed", path);
    EXPECT_FALSE(wxFileExists(path)) << "no file appears in the source's place";
    // Both folders end empty: the source is gone and no output remains.
    EXPECT_TRUE(EntriesIn(m_in->Dir()).empty());
    EXPECT_TRUE(EntriesIn(m_out->Dir()).empty());
    ExpectIdle();
}

TEST_P(VanishedSource, UnreadableBeforeConvertFailsAndSaysWhy)
{
    const wxString path = Source("locked.mp4", TestClip("whole.mp4", 4));
    const std::string before = Contents(path);
    const long row = Add(path, GetParam());
    ASSERT_EQ("ready", Cell(row, 5));
    Prepare(row, 2015);
    // Root can read a file of mode 0, so in that case FFmpeg runs as an unprivileged user and
    // meets the same denial.
    if (!PermissionsBindUs())
        RunFfmpegUnprivileged();
    ASSERT_EQ(0, chmod(path.utf8_str(), 0));

    wxTEST_DIALOG(ConvertAndWait(), ExpectFailureBox("locked", "Permission denied"));
    ExpectMarked(row, "failed", path);
    EXPECT_TRUE(EntriesIn(m_out->Dir()).empty());
    // Read permission comes back before the comparison, because Contents gives an empty string for
    // a file it cannot read.
    chmod(path.utf8_str(), 0644);
    EXPECT_EQ(before, Contents(path));
    ExpectIdle();
}

INSTANTIATE_TEST_SUITE_P(Faults, VanishedSource, testing::Values(Way::Drop, Way::Dialog),
                         [](const testing::TestParamInfo<Way>& info) { return WayName(info.param); });

// ---------------------------------------------------------------------------
// Streams that do not fit the chosen format.

struct StreamCase
{
    const char* tag;
    bool video;
    bool audio;
    int format;
    const char* failure; // part of the reason; nullptr when it converts
    // Expected codec of the single output; an empty string expects no stream of that kind.
    const char* videoCodec;
    const char* audioCodec;
};

void PrintTo(const StreamCase& c, std::ostream* out) { *out << c.tag; }

const StreamCase kStreamCases[] = {
    // A video format given only sound writes the sound alone.
    {"AudioOnlyToMp4", false, true, 2006, nullptr, "", "aac"},
    // PSP needs a picture and sound: the program's own words say so.
    {"AudioOnlyToPsp", false, true, 2011,
     "Can't convert file to PSP because both, Audio & Video, streams are required.", "", ""},
    {"VideoOnlyToMp3", true, false, 2015, "Output file #0 does not contain any stream", "", ""},
    {"VideoOnlyToOgg", true, false, 2016, "Output file #0 does not contain any stream", "", ""},
};

class StreamMismatch : public FaultTest,
                       public testing::WithParamInterface<std::tuple<StreamCase, Way>>
{
};

TEST_P(StreamMismatch, ConvertsWhatFitsOrFailsClearly)
{
    const StreamCase& c = std::get<0>(GetParam());
    // A two-second clip with only the streams the case asks for: picture-only Matroska for a video
    // case, sound-only WAV for an audio case.
    const wxString clip = TestClip(c.video ? "picture only.mkv" : "sound only.wav", 2, c.video, c.audio);
    const wxString ext = c.video ? ".mkv" : ".wav";
    const wxString path = Source("source" + ext, clip);
    const std::string before = Contents(path);

    const long row = Add(path, std::get<1>(GetParam()));
    ASSERT_EQ("ready", Cell(row, 5));
    Prepare(row, c.format);
    // A non-null failure text selects the failure branch; otherwise the conversion must finish.
    if (c.failure)
    {
        wxTEST_DIALOG(ConvertAndWait(), ExpectFailureBox("source", c.failure));
        ExpectMarked(row, "failed", path);
        EXPECT_TRUE(EntriesIn(m_out->Dir()).empty());
    }
    else
    {
        ConvertAndWait();
        EXPECT_EQ("finished", Cell(row, 5));
        EXPECT_EQ(1, Image(row));
        // The output's name is not fixed here, so the single entry found is the one probed.
        const std::vector<wxString> outputs = EntriesIn(m_out->Dir());
        ASSERT_EQ(1u, outputs.size());
        const MediaInfo info = ProbeMedia(m_out->Path(outputs[0]));
        EXPECT_EQ(c.videoCodec, info.videoCodec);
        EXPECT_EQ(c.audioCodec, info.audioCodec);
    }
    EXPECT_EQ(before, Contents(path));
    ExpectIdle();
}

INSTANTIATE_TEST_SUITE_P(Faults, StreamMismatch,
                         testing::Combine(testing::ValuesIn(kStreamCases),
                                          testing::Values(Way::Drop, Way::Dialog)),
                         [](const testing::TestParamInfo<std::tuple<StreamCase, Way>>& info) {
                             return std::string(std::get<0>(info.param).tag) + "_" +
                                    WayName(std::get<1>(info.param));
                         });

// ---------------------------------------------------------------------------
// Names that break commands built as one string, or file systems' limits.

struct NameCase
{
    const char* tag;
    std::string name; // UTF-8, without the extension
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.tag; }

const NameCase kNameCases[] = {
    {"Blanks", "  two  blanks and a tab\there "},
    {"Quotes", "it's \"quoted\" twice"},
    {"Backslash", "back\\slash\\"},
    {"LeadingDash", "-y"},
    {"LeadingDashes", "--help -i x"},
    {"NonAscii", "M\xc3\xbcller \xc3\xb1 \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e \xd0\xb6"},
    // 246 bytes of two-byte letters and ".mp4": 250 bytes, near the limit of
    // a file name; the output's suffix does not fit behind it.
    {"NearTheLimit", [] {
         std::string s;
         // 123 two-byte letters make 246 bytes; with "_Converted.mp3" (14 bytes) the output would
         // need 260, over the 255 checked below, so the shortened branch applies.
         for (int i = 0; i < 123; ++i)
             s += "\xc3\xa9";
         return s;
     }()},
};

class OddName : public FaultTest, public testing::WithParamInterface<std::tuple<NameCase, Way>>
{
};

TEST_P(OddName, AddsProbesAndConvertsNextToOtherFiles)
{
    const NameCase& c = std::get<0>(GetParam());
    // Decoded from UTF-8, so non-ASCII names reach the program as letters, not as single bytes.
    const wxString name = wxString::FromUTF8(c.name.c_str());
    const wxString path = Source(name + ".mp4", TestClip("whole.mp4", 4));
    // A neighbour that a badly split command could hit instead.
    const wxString neighbour = Source("x.mp4", TestClip("whole.mp4", 4));
    const std::string before = Contents(path);

    const long row = Add(path, std::get<1>(GetParam()));
    // Column 1 must hold the path unchanged, with its blanks, quotes and dashes.
    EXPECT_EQ(path, Cell(row, 1));
    // The format the probe reports, which shows that the probe read the file under its odd name.
    EXPECT_EQ("mov,mp4,m4a,3gp,3g2,mj2", Cell(row, 3));
    EXPECT_EQ("0h 0m 4s", Cell(row, 4));
    ASSERT_EQ("ready", Cell(row, 5));
    Prepare(row, 2015);
    // A plain click rather than ConvertAndWait, so the progress dialog can be inspected while the
    // conversion runs.
    Click(m_frame, ID_CONVERT);
    // However long the name, the dialog's Cancel stays where a user can
    // reach it.
    wxProgressDialog* dialog = ProgressDialog();
    ASSERT_NE(nullptr, dialog);
    wxWindow* cancel = dialog->FindWindow(wxID_CANCEL);
    ASSERT_NE(nullptr, cancel);
    const wxRect screen = wxDisplay(wxDisplay::GetFromWindow(m_frame)).GetGeometry();
    EXPECT_TRUE(screen.Contains(cancel->GetScreenRect()))
        << "Cancel at " << cancel->GetScreenRect().x << ", dialog " << dialog->GetSize().x << " wide";
    // Waits up to 60 seconds for the run to end, then pumps once more so the row shows its final
    // status.
    EXPECT_TRUE(WaitIdle(60000));
    Pump(50);

    EXPECT_EQ("finished", Cell(row, 5));
    const std::vector<wxString> outputs = EntriesIn(m_out->Dir());
    ASSERT_EQ(1u, outputs.size());
    const wxString output = outputs[0];
    EXPECT_TRUE(output.EndsWith("_Converted.mp3")) << output;
    // At most 255 bytes, counted in UTF-8 as the file system stores the name.
    EXPECT_LE(strlen(output.utf8_str()), 255u);
    const wxString stem = output.Left(output.length() - wxString("_Converted.mp3").length());
    // Names under 200 bytes must be kept whole; only the 246-byte case takes the other branch.
    if (c.name.size() < 200)
    {
        EXPECT_EQ(name, stem);
    }
    else
    {
        // Shortened to fit, and still recognisably the source's name.
        EXPECT_TRUE(name.StartsWith(stem) && stem.length() >= 100) << output;
    }
    const MediaInfo info = ProbeMedia(m_out->Path(output));
    EXPECT_EQ("mp3", info.audioCodec);
    EXPECT_NEAR(4.0, info.duration, 0.2);

    EXPECT_EQ(before, Contents(path));
    // The neighbour still matches a fresh copy of the clip, so no badly split command wrote over
    // it.
    EXPECT_EQ(Contents(TestClip("whole.mp4", 4)), Contents(neighbour));
    // Exactly the source and its neighbour: nothing was written into the source folder.
    EXPECT_EQ(2u, EntriesIn(m_in->Dir()).size());
    ExpectIdle();
}

INSTANTIATE_TEST_SUITE_P(Faults, OddName,
                         testing::Combine(testing::ValuesIn(kNameCases), testing::Values(Way::Drop, Way::Dialog)),
                         [](const testing::TestParamInfo<std::tuple<NameCase, Way>>& info) {
                             return std::string(std::get<0>(info.param).tag) + "_" +
                                    WayName(std::get<1>(info.param));
                         });
