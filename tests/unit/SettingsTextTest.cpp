// Embedded text: whatever is typed must be drawn exactly as typed. The
// program's option string is split by its own tokenizer, as the conversion
// does, and the frame FFmpeg draws with it is compared pixel for pixel with
// the frame drawn from the same text read literally from a file.
#include "runner/ArgVector.h"
#include "runner/CommandLines.h"
#include "settings/TextFilter.h"
#include "tests/support/Install.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filefn.h>

#include <string>
#include <vector>

#include <unistd.h>

namespace
{
// The same font, size, colours and shadow as the program's template (see the template test below),
// so the reference and the program's text differ only in how the text reaches FFmpeg. The font
// path is relative, so FFmpeg must run inside m_dir.
const char* const kStyle = "fontfile=mply/subfont.ttf:fontsize=18:fontcolor=white@0.6:shadowcolor=black@0.5:"
                           "shadowx=1:shadowy=1";

// Each test gets its own folder holding a font link. Render runs FFmpeg in that folder, and the
// two filter builders give the program's filter and the literal reference for the same text.
class TextRender : public testing::Test
{
protected:
    void SetUp() override
    {
        const wxString font = m_dir.Path("mply");
        wxMkdir(font);
        // If the system font is missing, the link fails and the test stops here instead of
        // comparing frames drawn without a font.
        ASSERT_EQ(0, symlink("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             (font + "/subfont.ttf").utf8_str().data()));
    }

    // One 320x240 frame of a grey picture with `filter`, as raw RGB bytes;
    // FFmpeg runs in the folder that holds mply/subfont.ttf.
    std::string Render(const std::string& filter, int* status = nullptr)
    {
        // The folder is passed to the shell as $0, not pasted into the script, so blanks or quotes
        // in its path need no quoting. exec makes the status FFmpeg's own. The colour source gives
        // 5 frames in one second, and -frames:v 1 keeps the first.
        std::vector<std::string> argv = {"sh", "-c", "cd \"$0\" && exec \"$@\"", std::string(m_dir.Dir().utf8_str()),
                                         "ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                                         "color=c=0x405060:s=320x240:r=5:d=1", "-frames:v", "1"};
        // An empty filter leaves out -vf and gives the bare grey frame that the tests use as a
        // baseline.
        if (!filter.empty())
        {
            argv.push_back("-vf");
            argv.push_back(filter);
        }
        // rgb24 is 3 bytes per pixel, so a whole frame is 320*240*3 = 230400 bytes on standard
        // output.
        for (const char* a : {"-f", "rawvideo", "-pix_fmt", "rgb24", "-"})
            argv.push_back(a);
        std::string pixels;
        // After a failed run the pixels may be short or empty, so the status lets the caller tell
        // that apart from a mismatch.
        const int rc = RunProgram(argv, &pixels);
        if (status)
            *status = rc;
        return pixels;
    }

    // The filter the program builds, after its own tokenizer.
    std::string ProgramFilter(const wxString& typed, bool scroll)
    {
        // The option is " -vf drawtext=…", so it must split into exactly two words. A third word,
        // or a missing one, means the typed text escaped its quoting.
        const ArgVector args = SplitOptions(TextFilterOption(typed, scroll));
        EXPECT_EQ(2u, args.size()) << "the text added or removed an option";
        // On a bad split it returns an empty filter, so Render draws the bare frame and the
        // comparison fails instead of indexing past the end.
        if (args.size() != 2)
            return std::string();
        EXPECT_EQ("-vf", args[0].text);
        return std::string(args[1].text.utf8_str());
    }

    // The same text, read literally from a file.
    std::string LiteralFilter(const wxString& typed, bool scroll)
    {
        const wxString file = m_dir.Path("text.txt");
        wxFFile out(file, "wb");
        const wxScopedCharBuffer utf8 = typed.utf8_str();
        // The text is written as raw UTF-8 bytes. textfile reads them unchanged, and
        // expansion=none keeps %{pts} and %% from being expanded, so the reference shows each
        // character exactly.
        out.Write(utf8.data(), utf8.length());
        out.Close();
        // These are the program's two positions. With w=320 and a 100-pixel text, the fixed text
        // starts at x=320-5-100=215. At t=0 the scrolling text starts at x=100+400=500.
        return std::string("drawtext=") + kStyle + ":textfile=" + std::string(file.utf8_str()) +
               ":expansion=none:" + (scroll ? "x=(-25*t)+text_w+400" : "x=w-5-text_w") + ":y=h-5-line_h";
    }

    TempFolder m_dir{"text"};
};
}

TEST_F(TextRender, TypedTextIsDrawnExactlyAsTyped)
{
    const std::string plain = Render("");
    // The size check shows FFmpeg ran and gave one whole frame before any comparison relies on it.
    ASSERT_EQ(320u * 240u * 3u, plain.size());

    // The texts cover quotes of both kinds, backslashes, the filter separators : , ; [ ], percent
    // expansion, blanks at the ends, a tab, text shaped like filter options or extra command-line
    // words, and non-ASCII letters.
    const char* const texts[] = {
        "Hello world",
        "it's",
        "'",
        "''quoted''",
        "say \"hi\"",
        "\"",
        "back\\slash \\ \\\\ end\\",
        "\\'",
        "\\\"",
        "a:b:c",
        "x=1,y=2;[in][out]",
        "100% %{pts} %%",
        "  blanks at both ends  ",
        "text='evil':fontsize=99",
        "'; drawbox=c=red",
        "\" -y /tmp/other.mp4 \"",
        "tab\there",
        "Grüße, €5 — naïve 日本",
    };
    for (const char* typed : texts)
    {
        const wxString text = wxString::FromUTF8(typed);
        SCOPED_TRACE(typed);
        // Both the typed text and the built option string are printed on a failure.
        SCOPED_TRACE(std::string(TextFilterOption(text, false).utf8_str()));
        int status = -1;
        const std::string drawn = Render(ProgramFilter(text, false), &status);
        EXPECT_EQ(0, status);
        const std::string expected = Render(LiteralFilter(text, false));
        ASSERT_EQ(plain.size(), expected.size());
        // If the reference drew nothing, a program filter that also drew nothing would still
        // match.
        EXPECT_NE(plain, expected) << "the reference drew nothing";
        // Comparing with == inside EXPECT_TRUE keeps gtest from printing two 230400-byte strings
        // when they differ.
        EXPECT_TRUE(drawn == expected) << "the picture differs from the literal text";
    }
}

TEST_F(TextRender, ScrollingTextStartsWhereTheLiteralTextDoes)
{
    // The text mixes a colon, an apostrophe, a percent sign and double quotes.
    const wxString text = wxString::FromUTF8("scroll: it's 50% \"off\"");
    const std::string drawn = Render(ProgramFilter(text, true));
    const std::string expected = Render(LiteralFilter(text, true));
    ASSERT_EQ(320u * 240u * 3u, expected.size());
    EXPECT_TRUE(drawn == expected);
    // The fixed and the scrolling text sit in different places.
    EXPECT_FALSE(Render(ProgramFilter(text, false)) == drawn);
}

TEST(TextFilterOption, KeepsTheTemplatesAroundTheText)
{
    // The whole option has a leading blank and -vf. The drawtext value is in double quotes, and
    // the text is in single quotes between the style and the position.
    EXPECT_EQ(" -vf drawtext=\"fontfile=mply/subfont.ttf:fontsize=18:fontcolor=white@0.6:shadowcolor=black@0.5:"
              "shadowx=1:shadowy=1:text='Hello':x=w-5-text_w:y=h-5-line_h\"",
              TextFilterOption("Hello", false));
    EXPECT_EQ(" -vf drawtext=\"fontfile=mply/subfont.ttf:fontsize=18:fontcolor=white@0.6:shadowcolor=black@0.5:"
              "shadowx=1:shadowy=1:text='Hello':x=(-25*t)+text_w+400:y=h-5-line_h\"",
              TextFilterOption("Hello", true));
}

TEST(QuotedValue, AnyPathSurvivesTheTokenizerAsOneArgument)
{
    for (const char* path : {"/tmp/plain/~tempImage.png", "/tmp/with blank/~tempImage.png",
                             "/tmp/quote\"d/~tempImage.png", "/tmp/back\\slash\\/~tempImage.png", "/tmp/\\\"/x.png",
                             "/tmp/tail\\"})
    {
        const wxString value = wxString::FromUTF8(path);
        // A trailing backslash or a quote in the path must not end or extend the quoted word. The
        // split must give exactly four words, with the path unchanged and the next option intact.
        const ArgVector args = SplitOptions("-i \"" + EscapeQuotedValue(value) + "\" -filter_complex \"overlay\"");
        ASSERT_EQ(4u, args.size()) << path;
        EXPECT_EQ(value, args[1].text);
        EXPECT_EQ("-filter_complex", args[2].text);
    }
}
