// Planning a conversion to a target size: what is offered for which codec,
// the bitrate that fills a target without passing it, the smallest size a
// refusal names, the correction after a miss, and the typed size.
#include "runner/ArgVector.h"
#include "runner/FitPlan.h"
#include "settings/ChoicePieces.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
FitRequest Request(double targetBytes, double spanSec, double audioBitrate, const char* videoArgs,
                   const char* extension)
{
    FitRequest r;
    r.targetBytes = targetBytes;
    r.spanSec = spanSec;
    r.audioBitrate = audioBitrate;
    r.videoArgs = videoArgs;
    r.extension = extension;
    return r;
}

double Bytes(const FitRequest& r, double videoBitrate)
{
    return (videoBitrate + r.audioBitrate) * r.spanSec / 8 + ContainerOverhead(r.extension, r.spanSec);
}
}

TEST(FitPlan, OfferedForTheCodecsThatEncodeToABitrate)
{
    const struct
    {
        const char* videoArgs;
        bool fits;
    } cases[] = {
        {"-c:v libx264", true},       {"-c:v libx265 -tag:v hvc1", true}, {"-c:v libvpx-vp9", true},
        {"-c:v libvpx", true},        {"-c:v mpeg4", true},               {"-c:v msmpeg4v2", true},
        {"-c:v msmpeg4v3", true},     {"-c:v libxvid", true},             {"-c:v wmv1", true},
        {"-c:v wmv2", true},          {"-c:v h263p", true},               {"-c:v libtheora", true},
        {"-c:v copy", false},         {"-vn", false},                     {"-c:v libsvtav1", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.fits, CanFitSize(c.videoArgs)) << c.videoArgs;
}

// Each accepted plan fills the aimed share of the target and stays below
// it with the container's overhead counted; each refusal names a smallest
// size that is accepted, while a hundredth of a MB less is not.
TEST(FitPlan, PlansFillTheTargetOrNameTheSmallestSizeThatWorks)
{
    const struct
    {
        const char* name;
        double targetBytes;
        double spanSec;
        double audioBitrate;
        const char* videoArgs;
        const char* extension;
        bool refused;
        int passes;
    } cases[] = {
        {"mail attachment", 25e6, 180, 131840, "-c:v libx264", "mp4", false, 2},
        {"hevc chat upload", 8e6, 60, 98880, "-c:v libx265", "mkv", false, 2},
        {"vp9 without sound", 2e6, 30, 0, "-c:v libvpx-vp9", "webm", false, 2},
        {"old codec, avi", 1e6, 10, 128000, "-c:v msmpeg4v2", "avi", false, 2},
        {"tiny clip", 0.3e6, 3, 64000, "-c:v libx264", "mp4", false, 2},
        {"sound alone is larger", 1e6, 600, 192000, "-c:v libx264", "mp4", true, 2},
        {"below the picture's floor", 0.5e6, 120, 0, "-c:v libx264", "mp4", true, 2},
        {"copied video cannot aim", 25e6, 60, 0, "-c:v copy", "mkv", true, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const FitRequest r = Request(c.targetBytes, c.spanSec, c.audioBitrate, c.videoArgs, c.extension);
        const FitPlan plan = PlanFit(r);
        EXPECT_EQ(c.refused, plan.refused);
        if (!plan.refused)
        {
            EXPECT_EQ(c.passes, plan.passes);
            EXPECT_GE(plan.videoBitrate, kFloorVideoBitrate);
            EXPECT_LE(Bytes(r, plan.videoBitrate), c.targetBytes * kFirstAim);
            EXPECT_GE(Bytes(r, plan.videoBitrate), c.targetBytes * kFirstAim - c.spanSec / 8);
        }
        if (!CanFitSize(c.videoArgs))
            continue;
        // The smallest size, as a person would type it back.
        FitRequest smallest = r;
        smallest.targetBytes = ParseMegabytes(FormatMegabytes(plan.smallestBytes));
        EXPECT_EQ(plan.smallestBytes, smallest.targetBytes);
        EXPECT_FALSE(PlanFit(smallest).refused) << FormatMegabytes(plan.smallestBytes);
        smallest.targetBytes -= 10000;
        EXPECT_TRUE(PlanFit(smallest).refused) << FormatMegabytes(smallest.targetBytes);
        if (c.refused)
        {
            EXPECT_GT(plan.smallestBytes, c.targetBytes);
        }
    }
}

TEST(FitPlan, AMissLowersTheBitrateByItsVideoShare)
{
    const FitRequest r = Request(1e6, 20, 64000, "-c:v libx264", "mp4");
    const double first = PlanFit(r).videoBitrate;

    // 8 % above the target: the next encode, if it misses by the same
    // share, still lands below the target.
    const double measured = 1.08e6;
    const double corrected = CorrectedBitrate(r, first, measured);
    ASSERT_GT(corrected, 0);
    const double videoMade = measured - ContainerOverhead("mp4", 20) - 64000.0 * 20 / 8;
    const double missShare = videoMade / (first * 20 / 8);
    EXPECT_LT(Bytes(r, corrected * missShare), r.targetBytes);
    EXPECT_LT(corrected, first * r.targetBytes / measured);

    // A miss so large that the corrected bitrate falls below the floor: no
    // further try.
    EXPECT_EQ(0, CorrectedBitrate(r, first, 40e6));
}

// After each encode: another one while the largest file within the target
// is short of the fill share and encodes are left, at a bitrate that closes
// in on the target from the side or sides seen so far.
TEST(FitPlan, EncodesCloseInOnTheTargetFromBothSides)
{
    const FitRequest r = Request(1e6, 20, 64000, "-c:v mpeg4", "avi");
    const double b = PlanFit(r).videoBitrate;
    const double under = 0.75e6;
    const double over = 1.12e6;

    // Filled, or spent: no more.
    EXPECT_EQ(0, NextBitrate(r, {{b, 0.95e6}}));
    EXPECT_EQ(0, NextBitrate(r, {{b, 1.2e6}, {b * 0.8, 1.05e6}, {b * 0.7, 1.01e6}}));
    EXPECT_EQ(0, NextBitrate(r, {{b, 1.2e6}, {b * 0.8, 0.5e6}, {b * 0.9, 0.6e6}}));
    EXPECT_EQ(0, NextBitrate(r, {}));

    // Above only: the miss comes out of the video's share.
    EXPECT_EQ(CorrectedBitrate(r, b, over), NextBitrate(r, {{b, over}}));

    // One on each side: on the line between them, aimed between the fill
    // share and the target.
    const double low = b * 0.8;
    const double between = NextBitrate(r, {{b, over}, {low, under}});
    EXPECT_GT(between, low);
    EXPECT_LT(between, b);
    const double onLine = under + (between - low) * (over - under) / (b - low);
    EXPECT_GT(onLine, r.targetBytes * kFillShare);
    EXPECT_LT(onLine, r.targetBytes);
    // A larger file at a lower bitrate makes no line to read.
    EXPECT_EQ(0, NextBitrate(r, {{b, over}, {b * 1.2, under}}));

    // Below only: the video's share grows to fill the target, four times at most.
    const double up = NextBitrate(r, {{b, under}});
    EXPECT_GT(up, b * r.targetBytes / under);
    EXPECT_LT(up, b * 2);
    EXPECT_DOUBLE_EQ(std::floor(b * 4), NextBitrate(r, {{b, 0.25e6}}));
    // A higher bitrate that gave almost nothing more: the source has no
    // more detail to spend it on.
    EXPECT_EQ(0, NextBitrate(r, {{b, 0.3e6}, {b * 3, 0.31e6}}));
    EXPECT_GT(NextBitrate(r, {{b, 0.3e6}, {b * 2, 0.6e6}}), b * 2);
}

TEST(FitPlan, PassOptionsFollowTheCodecsWayOfNamingAPass)
{
    const FitCodec* x264 = FindFitCodec("-c:v libx264");
    const FitCodec* x265 = FindFitCodec("-c:v libx265 -tag:v hvc1");
    ASSERT_TRUE(x264 && x265);
    const wxString stats = "/tmp/a folder/pass";

    const ArgVector first = SplitOptions(PassOptions(*x264, 400000, 1, 2, stats));
    ASSERT_EQ(6u, first.size());
    EXPECT_EQ("-b:v", first[0].text);
    EXPECT_EQ("400000", first[1].text);
    EXPECT_EQ("-pass", first[2].text);
    EXPECT_EQ("1", first[3].text);
    EXPECT_EQ("-passlogfile", first[4].text);
    EXPECT_EQ(stats, first[5].text); // one argument, blank and all

    const ArgVector second = SplitOptions(PassOptions(*x265, 250000, 2, 2, "/tmp/f/pass"));
    ASSERT_EQ(4u, second.size());
    EXPECT_EQ("-x265-params", second[2].text);
    EXPECT_EQ("pass=2:stats=/tmp/f/pass.log", second[3].text);
    // The first pass only gathers statistics, at x265's quick analysis.
    EXPECT_EQ("pass=1:stats=/tmp/f/pass.log:slow-firstpass=0",
              SplitOptions(PassOptions(*x265, 250000, 1, 2, "/tmp/f/pass"))[3].text);

    EXPECT_EQ(" -b:v 250000", PassOptions(*x265, 250000, 1, 1, "/tmp/f/pass"));

    // The folder comes from $TMPDIR: whatever it holds stays one argument,
    // and x265's separators in it are escaped.
    const wxString odd = "/tmp/a:b=c\"d\\e' f/pass";
    EXPECT_EQ(odd, SplitOptions(PassOptions(*x264, 400000, 2, 2, odd))[5].text);
    EXPECT_EQ("pass=2:stats=/tmp/a\\:b\\=c\"d\\\\e\\' f/pass.log",
              SplitOptions(PassOptions(*x265, 250000, 2, 2, odd))[3].text);
}

TEST(FitPlan, TypedSizesAreNumbersAboveZero)
{
    const struct
    {
        const char* typed;
        double bytes;
    } cases[] = {
        {"25", 25e6}, {"7.5", 7.5e6}, {" 12 ", 12e6}, {".5", 0.5e6}, {"8.", 8e6}, {"0", 0},
        {"0.0", 0},   {"-3", 0},      {"abc", 0},     {"1e3", 0},    {"1,5", 0}, {"", 0},
        {".", 0},     {"1.2.3", 0},   {"25 MB", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.bytes, ParseMegabytes(c.typed)) << "'" << c.typed << "'";

    EXPECT_EQ("25", FormatMegabytes(25e6));
    EXPECT_EQ("12.5", FormatMegabytes(12.5e6));
    EXPECT_EQ("0.35", FormatMegabytes(0.35e6));
}

TEST(FitPlan, TheFormatLabelOfACustomSettingCarriesTheSize)
{
    EXPECT_EQ("mp4 (libx264) - Custom Setting (25 MB)", LabelWithTargetSize("mp4 (libx264) - Custom Setting", 25e6));
    EXPECT_EQ("avi - Custom Setting (7.5 MB)", LabelWithTargetSize("avi - Custom Setting", 7.5e6));
    EXPECT_EQ("avi - Custom Setting", LabelWithTargetSize("avi - Custom Setting", 0));
    EXPECT_EQ("not chosen", LabelWithTargetSize("not chosen", 25e6));
}

TEST(FitPlan, TheSoundsBitrateComesFromItsCodecAndQuality)
{
    EXPECT_EQ(0, EstimatedAudioBitrate("-an", " -q:v 1"));
    EXPECT_EQ(-1, EstimatedAudioBitrate("-c:a copy", " -ac 2"));
    // Rewritten qualities name a bitrate; a little is added for the
    // encoders' swings.
    const double aac = EstimatedAudioBitrate("-c:a aac -strict -2", " -b:a 128k -ac 2");
    EXPECT_GE(aac, 128000);
    EXPECT_LE(aac, 128000 * 1.05);
    EXPECT_GE(EstimatedAudioBitrate("-c:a libopus", " -b:a 96k -ac 2"), 96000);
    // Quality levels: mono takes half of stereo; a lower level less.
    const double mp3Stereo = EstimatedAudioBitrate("-c:a libmp3lame", " -q:a 4 -ac 2");
    EXPECT_DOUBLE_EQ(mp3Stereo / 2, EstimatedAudioBitrate("-c:a libmp3lame", " -q:a 4 -ac 1"));
    EXPECT_LT(EstimatedAudioBitrate("-c:a libmp3lame", " -q:a 9 -ac 2"), mp3Stereo);
    EXPECT_GT(EstimatedAudioBitrate("-c:a libmp3lame", " -q:a 0 -ac 2"), mp3Stereo);
    // Lossless sound is counted at its most.
    EXPECT_GE(EstimatedAudioBitrate("-c:a flac", " -ac 2"), 1000000);
}
