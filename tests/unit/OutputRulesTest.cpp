/*
 * Tests the rules that read the text coming back from the preview player and from FFmpeg. The
 * preview player's status lines give a position in seconds. FFmpeg's progress lines give a time,
 * which becomes a percent and then a bar value. Error markers map to messages, and a run's last
 * meaningful line is picked for display. LineReader cuts a byte stream into lines, and MarkerText
 * chooses what part of a line may be searched for error markers.
 */
#include "runner/LineReader.h"
#include "runner/OutputRules.h"

#include <gtest/gtest.h>

TEST(OutputRules, PreviewPositions)
{
    struct Case
    {
        const char* line;
        int seconds;
    };
    // Positions are cut down to whole seconds (12.3 gives 12, 75.9 gives 75), and lines with no
    // position, the empty one included, give 0.
    const Case cases[] = {
        {"A:  12.3 V:  12.3 A-V: 0.000 ct: 0.000  37/ 37 ??% ??% ??,?% 0 0", 12},
        {"A:  75.9 (01:15.8) of 120.0 (02:00.0)  0.4%", 75},
        {"V:   7.4  185/185  1%  2%  0.0% 0 0", 7},
        {"Playing /tmp/a.avi.", 0},
        {"VIDEO:  [MP4V]  320x240  24bpp  25.000 fps", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.seconds, PreviewPositionSeconds(PreviewPositionText(c.line))) << c.line;
}

TEST(OutputRules, ProgressLines)
{
    wxString value;
    EXPECT_TRUE(ParseProgressTime("size=     512kB time=00:00:04.00 bitrate=1048.6kbits/s", &value));
    EXPECT_EQ("00:00:04.00", value);
    EXPECT_TRUE(ParseProgressTime("frame=  1 fps=0.0 q=0.0 size=       0kB time=N/A bitrate=N/A", &value));
    EXPECT_EQ("N/A", value);
    EXPECT_FALSE(ParseProgressTime("Stream mapping:", &value));

    // 30 s of 60 s is 50 percent and a zero duration gives 0. The bar value trails the percent by
    // one and stops at 99, so even 100 s out of 60 s ends at 99.
    EXPECT_EQ(50, ProgressPercent(30, 60));
    EXPECT_EQ(49, ProgressBarValue(50));
    EXPECT_EQ(0, ProgressPercent(30, 0));
    EXPECT_EQ(0, ProgressBarValue(0));
    EXPECT_EQ(99, ProgressBarValue(ProgressPercent(100, 60)));
    EXPECT_EQ(99, ProgressBarValue(100));
}

TEST(OutputRules, ErrorMarkersAndReasons)
{
    EXPECT_EQ(4u, kErrorMarkerCount);
    // Find returns wxNOT_FOUND when the marker is absent, so this checks that the first marker
    // occurs in a missing-file message.
    EXPECT_NE(wxNOT_FOUND, wxString("/x.avi: No such file or directory").Find(kErrorMarkers[0].marker));
    EXPECT_EQ("Cannot convert (file doesn't exist).", wxString(kErrorMarkers[0].message));
    EXPECT_STREQ("   ----   ", kTypeDashes);
    EXPECT_STREQ("   ----", kDurationDashes);

    // The closing "Conversion failed!" and blank lines are passed over, so the error line before
    // them is the one reported.
    EXPECT_EQ("Error while opening encoder for output stream #0:0",
              LastMeaningfulLine("frame= 0 size= 0kB time=00:00:00.00\nError while opening encoder for output "
                                 "stream #0:0\n\nConversion failed!\n"));
    EXPECT_EQ("", LastMeaningfulLine("\n\n"));
}

TEST(LineReader, SplitsAtEveryLineEndAndKeepsUnfinishedLines)
{
    LineReader reader;
    std::vector<wxString> lines;
    // "\r\n" and a lone "\r" both end a line, and "thr" is held back until the next feed completes
    // it as "three".
    const char part1[] = "one\r\ntwo\rthr";
    reader.Feed(part1, sizeof(part1) - 1, lines);
    EXPECT_EQ((std::vector<wxString>{"one", "two"}), lines);
    // Line bytes are decoded as UTF-8, so a two-byte letter survives as one character.
    const char part2[] = "ee\nM\xc3\xbcller\n";
    reader.Feed(part2, sizeof(part2) - 1, lines);
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ("three", lines[2]);
    EXPECT_EQ(wxString::FromUTF8("M\xc3\xbcller"), lines[3]);
    reader.Feed("tail", 4, lines);
    // Flush hands out the unfinished last line that no line end closed.
    reader.Flush(lines);
    EXPECT_EQ("tail", lines.back());

    // After a single 20000-byte line, the text kept in Tail stays within kTailLimit.
    std::string flood(20000, 'x');
    flood += '\n';
    reader.Feed(flood.data(), flood.size(), lines);
    EXPECT_LE(reader.Tail().length(), LineReader::kTailLimit);
}

// Error markers are looked for in FFmpeg's own lines only: its input and
// output descriptions echo names and tags, and the run's own paths may hold
// any words.
TEST(OutputRules, MarkerTextLeavesOutDescriptionsAndOwnPaths)
{
    // Both paths hold the words of a marker, and the count 2 passed below tells MarkerText how
    // many paths there are.
    const wxString paths[] = {"/in/a Invalid Data b.wav", "/proc/self/fd/3/a Invalid Data b_Converted.mp3"};
    const std::pair<const char*, const char*> cases[] = {
        {"Input #0, wav, from '/in/a Invalid Data b.wav':", ""},
        {"Output #0, mp3, to '/proc/self/fd/3/a Invalid Data b_Converted.mp3':", ""},
        {"  Metadata:", ""},
        {"    title           : a Invalid Data b", ""},
        {"                    : x: Invalid data", ""},
        {"  Duration: 00:00:01.00, bitrate: 705 kb/s", ""},
        {"Stream mapping:", ""},
        {"/in/a Invalid Data b.wav: Invalid data found when processing input", ": Invalid data found when processing input"},
        {"[mp3 @ 0x55] Invalid Data in frame", "[mp3 @ 0x55] Invalid Data in frame"},
        {"/elsewhere/x.wav: No such file or directory", "/elsewhere/x.wav: No such file or directory"},
    };
    // Description lines give empty text. A line that begins with one of the run's paths keeps only
    // what follows the path, while an unknown path stays in the text whole.
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(wxString(expected), MarkerText(line, paths, 2)) << line;
}
