/*
 * Checks the argument vectors built for conversion, probing, preview and warm-up against their
 * rendered one-line forms. It also checks the choice of numbered output names, and that a job's
 * sub-folder cannot lead out of the output folder.
 */
#include "app/AppPaths.h"
#include "runner/CommandLines.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include <cstdlib>

class CommandLines : public testing::Test
{
protected:
    // Every expected command starts with this install folder, so each test sets it first.
    void SetUp() override { AppPaths::SetInstallDir("/opt/tw"); }
};

TEST_F(CommandLines, ConversionOfTheAviExample)
{
    ConversionJob job;
    job.source = "/media/clip.avi";
    job.folder = "/out";
    job.extension = "avi";
    job.extraArgs = "-q:v 1 -q:a 1 -ac 2 -threads auto";
    job.audioArgs = "-c:a libmp3lame";
    job.videoArgs = "-c:v msmpeg4v2";
    job.startSec = 0;
    job.spanSec = 60;
    // A counter of 0 gives the plain name with no number.
    const wxString out = OutputPath(job.folder, "clip", job.extension, 0);
    EXPECT_EQ("/out/clip_Converted.avi", out);
    // The arguments come in a fixed order: the source, the extra, audio and video options, the
    // span, then -y and the output; only the paths are quoted.
    EXPECT_EQ("/opt/tw/conv/ffmpeg -i \"/media/clip.avi\" -q:v 1 -q:a 1 -ac 2 -threads auto -c:a libmp3lame "
              "-c:v msmpeg4v2 -ss 0.000000 -t 60.000000 -y \"/out/clip_Converted.avi\"",
              RenderCommand(ConversionCommand(job, out)));

    // Trimmed; and an unknown length converts the whole file.
    job.startSec = 12;
    job.spanSec = 30;
    EXPECT_NE(wxNOT_FOUND, RenderCommand(ConversionCommand(job, out)).Find("-ss 12.000000 -t 30.000000 -y"));
    // An end left at the file's own end is no limit: the start stays.
    job.toFileEnd = true;
    EXPECT_NE(wxNOT_FOUND, RenderCommand(ConversionCommand(job, out)).Find("-ss 12.000000 -y"));
    EXPECT_EQ(wxNOT_FOUND, RenderCommand(ConversionCommand(job, out)).Find("-t "));
    // A span of 0 stands for an unknown length, and then neither -ss nor -t is written, even with
    // a start of 12.
    job.spanSec = 0;
    EXPECT_EQ(wxNOT_FOUND, RenderCommand(ConversionCommand(job, out)).Find("-ss"));
    EXPECT_EQ(wxNOT_FOUND, RenderCommand(ConversionCommand(job, out)).Find("-t "));
}

TEST_F(CommandLines, PathsStayOneArgumentWhateverTheyHold)
{
    ConversionJob job;
    job.source = "/m/it's \"odd\" -name.mp4";
    job.folder = "/o";
    job.extension = "mp3";
    job.videoArgs = "-vn";
    job.audioArgs = "-c:a libmp3lame";
    const ArgVector argv = ConversionCommand(job, "/o/x_Converted.mp3");
    ASSERT_GE(argv.size(), 3u);
    // The odd path is still exactly the third argument, unsplit and unquoted in the vector.
    EXPECT_EQ("-i", argv[1].text);
    EXPECT_EQ(job.source, argv[2].text);
    EXPECT_EQ("/o/x_Converted.mp3", argv.back().text);

    // A relative name is made absolute, so it cannot pass for an option.
    const ArgVector probe = ProbeCommand("-rf.mp4");
    EXPECT_TRUE(probe.back().text.StartsWith("/"));
    EXPECT_TRUE(probe.back().text.EndsWith("/-rf.mp4"));
}

TEST_F(CommandLines, ProbePreviewAndWarmUp)
{
    EXPECT_EQ("/opt/tw/conv/ffprobe -loglevel error -of json -show_entries "
              "format=format_name,duration:stream=index,codec_type,codec_name:stream_disposition=default,"
              "attached_pic:stream_tags=language,title:chapter=id \"/media/a b.avi\"",
              RenderCommand(ProbeCommand("/media/a b.avi")));
    // The first two values reappear in the preview line as -wid and -ss.
    const wxString preview = RenderCommand(PreviewCommand(4194307, 75, "/media/a.avi"));
    EXPECT_TRUE(preview.StartsWith("/opt/tw/mply/mplayer -msglevel all=5 -wid 4194307 ")) << preview;
    EXPECT_TRUE(preview.EndsWith(" -ss 75 \"/media/a.avi\"")) << preview;
    EXPECT_EQ("/opt/tw/mply/mplayer", RenderCommand(WarmUpCommand()));
}

TEST_F(CommandLines, NumberedOutputNames)
{
    // mkdtemp fills in the X's in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/tarnwick-names-XXXXXX";
    const wxString dir = mkdtemp(pattern);
    EXPECT_EQ(dir + "/clip_Converted.avi", ChooseOutputPath(dir, "/media/clip.avi", "avi"));
    wxFFile(dir + "/clip_Converted.avi", "w").Close();
    wxFFile(dir + "/clip_001_Converted.avi", "w").Close();
    int counter = -1;
    // With the plain name and _001 taken, the next free number, 2, is used and written to counter.
    EXPECT_EQ(dir + "/clip_002_Converted.avi", ChooseOutputPath(dir, "/media/clip.avi", "avi", &counter));
    EXPECT_EQ(2, counter);
    // Only the last dot starts the extension, so my.clip keeps its inner dot.
    EXPECT_EQ(dir + "/my.clip_Converted.mp4", ChooseOutputPath(dir, "/m/my.clip.avi", "mp4"));
    // Numbers are padded to three digits but never cut, so 1000 stays four digits.
    EXPECT_EQ("/o/c_1000_Converted.avi", OutputPath("/o", "c", "avi", 1000));
    wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
}

TEST(JobFolder, ASubFolderStaysInsideTheOutputFolder)
{
    // Any sub-folder that is absolute or has a ".." part falls back to the folder itself, and a
    // trailing slash on the folder is not doubled.
    const struct
    {
        const char* folder;
        const char* subFolder;
        const char* expected;
    } cases[] = {
        {"/out", "", "/out"},
        {"/out", "albums/first", "/out/albums/first"},
        {"/out/", "a", "/out/a"},
        {"/out", "/etc", "/out"},      // absolute: not below the folder
        {"/out", "a/../../x", "/out"}, // would climb out
        {"/out", "..", "/out"},
        {"/out", "a..b", "/out/a..b"}, // only a whole ".." part climbs
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, JobFolder(c.folder, c.subFolder)) << c.subFolder;
}
