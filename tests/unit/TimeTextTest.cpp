/*
 * These tests check four text conversions: FFmpeg clock text to seconds, seconds text to the
 * window's "Xh Ym Zs" form, that form back to seconds, and number reading with '.' as the decimal
 * point.
 */
#include "runner/TimeText.h"

#include <gtest/gtest.h>

TEST(TimeText, FfmpegTimesToSeconds)
{
    struct Case
    {
        const char* text;
        float seconds;
    };
    // The fraction is dropped (01:02:03.45 gives 3723). Two fields read as hours and minutes
    // (10:00 gives 36000). A minus applies to the whole time, and unreadable text gives 0.
    const Case cases[] = {
        {"01:02:03.45", 3723}, {"00:00:04.00", 4},  {"00:00:30.00", 30}, {"00:00:00.00", 0},
        {"N/A", 0},            {"", 0},             {"10:00", 36000},    {"-01:00:00.00", -3600},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.seconds, TimeToSeconds(c.text)) << c.text;
}

TEST(TimeText, SecondsToTimeText)
{
    struct Case
    {
        const char* seconds;
        const char* text;
    };
    // Seconds are truncated (12.9 gives 12s). Leading blanks and trailing junk are skipped ("
    // 75x" gives 1m 15s).
    const Case cases[] = {
        {"125", "0h 2m 5s"}, {"12.9", "0h 0m 12s"}, {"3723", "1h 2m 3s"}, {"9", "0h 0m 9s"},
        {"3600", "1h 0m 0s"}, {"N/A", "0h 0m 0s"},  {"  75x", "0h 1m 15s"}, {"", "0h 0m 0s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, FormatTime(c.seconds)) << c.seconds;
    EXPECT_EQ("1h 2m 5s", FormatSeconds(3725));
}

TEST(TimeText, TimeTextToSeconds)
{
    EXPECT_FLOAT_EQ(3723, TimeTextToSeconds("1h 2m 3s"));
    EXPECT_FLOAT_EQ(1800, TimeTextToSeconds("0h 30m 0s"));
    EXPECT_FLOAT_EQ(0, TimeTextToSeconds("0h 0m 0s"));
    EXPECT_FLOAT_EQ(0, TimeTextToSeconds(""));
    // Text with no digits gives 0.
    EXPECT_FLOAT_EQ(0, TimeTextToSeconds("   ----"));
    // Round trip for the texts the window writes.
    for (int s : {0, 1, 59, 60, 61, 3599, 3600, 86399, 360000})
        EXPECT_FLOAT_EQ(s, TimeTextToSeconds(FormatSeconds(s))) << s;
}

// Reading stops at the first character that cannot continue a number. Exponents and a missing
// leading zero are accepted.
TEST(TimeText, NumbersReadLikeAtofWhateverTheLocale)
{
    EXPECT_DOUBLE_EQ(12.5, ReadNumber(" 12.5abc"));
    EXPECT_DOUBLE_EQ(-3, ReadNumber("-3"));
    EXPECT_DOUBLE_EQ(0, ReadNumber("abc"));
    EXPECT_DOUBLE_EQ(1500, ReadNumber("1.5e3"));
    EXPECT_DOUBLE_EQ(0.5, ReadNumber(".5"));
}
