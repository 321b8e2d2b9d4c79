/*
 * Checks how option text is split into arguments and rendered back as one line, and how several
 * -vf options are merged into one filter chain.
 */
#include "runner/ArgVector.h"
#include "runner/FilterChain.h"

#include <gtest/gtest.h>

namespace
{
// Flattens the vector to UTF-8 strings so that whole results compare with EXPECT_EQ.
std::vector<std::string> Words(const ArgVector& argv)
{
    std::vector<std::string> out;
    for (const Arg& a : argv)
        out.push_back(a.text.utf8_string());
    return out;
}
}

TEST(ArgVector, SplitsAtBlanksAndHonoursQuotes)
{
    EXPECT_EQ((std::vector<std::string>{"-q:v", "1", "-ac", "2"}), Words(SplitOptions("-q:v 1  -ac\t2 ")));
    EXPECT_EQ((std::vector<std::string>{"-global_quality:v", "10*QP2LAMBDA"}),
              Words(SplitOptions(" -global_quality:v \"10*QP2LAMBDA\"")));
    // Inside double quotes a backslash escapes a quote, so each \" becomes a plain quote character
    // within the one word.
    EXPECT_EQ((std::vector<std::string>{"-vf", "drawtext=\"text='a b':x=1\""}),
              Words(SplitOptions("-vf drawtext=\"\\\"text='a b':x=1\\\"\"")));
    EXPECT_EQ((std::vector<std::string>{"-i", "/tmp/my logo.png"}), Words(SplitOptions("-i \"/tmp/my logo.png\"")));
    // A backslash before anything but a quote stays as it is, whether in quotes or not.
    EXPECT_EQ((std::vector<std::string>{"a\\b", "c\\d"}), Words(SplitOptions("a\\b \"c\\d\"")));
    // Blanks alone give no argument, while an empty quoted pair gives one empty argument.
    EXPECT_TRUE(SplitOptions("   ").empty());
    EXPECT_EQ((std::vector<std::string>{""}), Words(SplitOptions("\"\"")));
}

TEST(ArgVector, RendersTheOneLineForm)
{
    ArgVector argv;
    AppendArg(argv, "conv/ffmpeg");
    AppendArg(argv, "-i");
    AppendArg(argv, "/media/a b.avi", true);
    AppendOptions(argv, "-global_quality:v \"6*QP2LAMBDA\"");
    EXPECT_EQ("conv/ffmpeg -i \"/media/a b.avi\" -global_quality:v \"6*QP2LAMBDA\"", RenderCommand(argv));
}

TEST(FilterChain, JoinsVideoFiltersInTheirOrder)
{
    struct Case
    {
        const char* options;
        std::vector<std::string> joined;
    };
    // The expected results gather every -vf filter into one -vf at the first one's place, with
    // crop moved ahead of the rest. When a -filter_complex is present, the filters are appended to
    // its graph and the -vf is dropped.
    const Case cases[] = {
        {"-q:v 1 -ac 2", {"-q:v", "1", "-ac", "2"}},
        {"-s qqvga -vf setdar=16/9 -ac 2", {"-s", "qqvga", "-vf", "setdar=16/9", "-ac", "2"}},
        {" -vf scale=2*iw:2*ih -q:v 1 -vf drawtext=text=a -vf crop=640:352:0:64",
         {"-vf", "crop=640:352:0:64,scale=2*iw:2*ih,drawtext=text=a", "-q:v", "1"}},
        {"-i \"/t/logo.png\" -filter_complex \"overlay=main_w-overlay_w-10:main_h-overlay_h-10\" -vf scale=2*iw:2*ih",
         {"-i", "/t/logo.png", "-filter_complex", "overlay=main_w-overlay_w-10:main_h-overlay_h-10,scale=2*iw:2*ih"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.joined, Words(JoinVideoFilters(SplitOptions(c.options)))) << c.options;
}
