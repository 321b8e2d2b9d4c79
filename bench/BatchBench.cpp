// Batch benchmark: "Convert all" through the program (the real window,
// controllers, output readers and the batch's dialog) against the same
// FFmpeg argument vectors run directly one after another, and run directly
// N at a time by a plain process pool (as `xargs -P N` would).
//
// Two batches: 40 WAV songs of 10 s (44.1 kHz stereo) to MP3, and 6 clips of
// 10 s at 1280x720 to MP4. Prints wall times, their ratios and the
// program's own CPU time as a share of FFmpeg's. Run with
// bench/batch.sh [audio|video] (both batches when not named).
#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
#include "mainwin/BatchConversion.h"
#include "mainwin/FileList.h"
#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"
#include "mainwin/SimultaneousSetting.h"
#include "runner/CommandLines.h"
#include "runner/MPlayer.h"
#include "tests/support/Expect.h"
#include "tests/support/Gui.h"
#include "tests/support/Install.h"

#include <gdk/gdk.h>
#include <wx/app.h>
#include <wx/dir.h>
#include <wx/evtloop.h>
#include <wx/filefn.h>
#include <wx/thread.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

// Needed by Spawn, which hands each child the benchmark's own environment, including the PATH that
// RunBenchmark extends.
extern char** environ;

namespace
{
using Argv = std::vector<std::string>;

// Starts argv[0], looked up on PATH by posix_spawnp, with standard input, output and error all on
// /dev/null, and returns its process id, or 0 when it could not be started. The char pointers
// point into the strings of argv, so they stay valid only while argv lives, which covers the spawn
// call.
pid_t Spawn(const Argv& argv)
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0)
        pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Runs every command, at most `width` at once; returns the wall time.
double RunPool(const std::vector<Argv>& commands, int width)
{
    // The clock starts before the first spawn and stops after the last child is reaped; with width
    // 1 the commands run one after another.
    const double start = Now().wall;
    size_t next = 0;
    int running = 0;
    while (next < commands.size() || running > 0)
    {
        while (running < width && next < commands.size())
        {
            if (Spawn(commands[next++]) > 0)
                ++running;
        }
        int status = 0;
        // wait reaps whichever child ends first, so a slot frees as soon as any command finishes;
        // a command that failed to start was never counted as running.
        if (wait(&status) > 0)
            --running;
    }
    return Now().wall - start;
}

// A source that cannot be made ends the whole benchmark with exit status 1, since every comparison
// needs all the files.
void Generate(const Argv& argv)
{
    if (RunProgram(argv) != 0)
    {
        std::printf("could not generate a source\n");
        std::exit(1);
    }
}

// Deletes the plain files of dir, hidden ones too, without going into sub-folders, so each run
// writes into an empty folder.
void Empty(const wxString& dir)
{
    wxArrayString written;
    wxDir::GetAllFiles(dir, &written, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    for (const wxString& f : written)
        wxRemoveFile(f);
}

// One "Convert all" run: wall seconds, this process's own CPU seconds, and the CPU seconds of
// children reaped during the run, which getrusage counts only once they have been waited for.
struct ProgramRun
{
    double wall;
    double selfCpu;
    double ffmpegCpu;
};

// Fills the list afresh, waits up to 60 s until no MPlayer is live so the work of adding files
// stays outside the timed span, sets how many conversions run at once, then times from the menu
// command to the closing message.
ProgramRun RunProgramBatch(MediaFrame* frame, const std::vector<wxString>& sources, int jobs)
{
    Menu(frame, ID_CLEAR_ALL);
    for (const wxString& source : sources)
        frame->AddFile(source, ID_ADD);
    WaitFor([] { return MPlayer::LiveCount() == 0; }, 60000);
    SetSimultaneousConversions(jobs);
    Pump(200);

    const Usage before = Now();
    // The closing message must report every file converted and none failed; for the 40 songs it
    // reads "Converted: 40 of 40 files." then "Failed: 0.". The loop inside polls every 10 ms
    // until the batch is gone and no MPlayer remains live.
    wxTEST_DIALOG(
        {
            Menu(frame, ID_CONVERT_ALL);
            RunLoopUntil([&] { return !frame->m_batch && MPlayer::LiveCount() == 0; }, 10);
        },
        ExpectMessage("Convert all",
                      wxString::Format("Converted: %d of %d files.\nFailed: 0.", int(sources.size()), int(sources.size()))));
    const Usage after = Now();
    return {after.wall - before.wall, after.selfCpu - before.selfCpu, after.childCpu - before.childCpu};
}

void Batch(MediaFrame* frame, const char* title, int formatButton, const std::vector<wxString>& sources,
           const wxString& out)
{
    // The click sets the frame's extension and argument strings, which are copied into one job;
    // only the source and target change per file.
    Click(frame, formatButton);
    ConversionJob job;
    job.folder = out;
    job.extension = frame->m_extension;
    job.extraArgs = frame->m_extraArgs;
    job.audioArgs = frame->m_audioArgs;
    job.videoArgs = frame->m_videoArgs;
    std::vector<Argv> commands;
    for (size_t i = 0; i < sources.size(); ++i)
    {
        job.source = sources[i];
        Argv argv;
        // Direct outputs are named by index, e.g. the fourth source becomes direct3 with the
        // frame's extension in the output folder, so no two commands write the same file.
        const wxString target = wxString::Format("%s/direct%zu.%s", out, i, job.extension);
        for (const Arg& a : ConversionCommand(job, target))
            argv.push_back(a.text.utf8_string());
        argv[0] = "ffmpeg"; // the installed link, found on the path
        commands.push_back(argv);
    }

    // Both the pool's width and the highest number of simultaneous program conversions tried.
    const int cores = wxThread::GetCPUCount();
    std::printf("\n%s (%zu files, %d cores)\n", title, sources.size(), cores);
    // The folder is emptied before and after each run, so no run finds a previous run's outputs.
    Empty(out);
    const double sequential = RunPool(commands, 1);
    Empty(out);
    const double pool = RunPool(commands, cores);
    Empty(out);
    std::printf("  direct, one after another: %7.2f s\n", sequential);
    std::printf("  direct, pool of %d:         %7.2f s (%.3f x sequential)\n", cores, pool, pool / sequential);
    // Each program run is set against the faster direct run; with 8 cores the program batch runs 8
    // times, with 1 to 8 at once.
    const double best = std::min(sequential, pool);
    for (int jobs = 1; jobs <= cores; ++jobs)
    {
        const ProgramRun run = RunProgramBatch(frame, sources, jobs);
        Empty(out);
        std::printf("  program, %d at once:        %7.2f s (%.3f x pool, %.3f x sequential, %.3f x the faster); "
                    "program CPU %.3f s = %.2f %% of FFmpeg's %.1f s\n",
                    jobs, run.wall, run.wall / pool, run.wall / sequential, run.wall / best, run.selfCpu,
                    100 * run.selfCpu / run.ffmpegCpu, run.ffmpegCpu);
    }
}

// `which`: "audio", "video" or empty for both.
int RunBenchmark(const wxString& which)
{
    TestInstall install;
    TempFolder sources("sources");
    TempFolder out("out");
    std::vector<wxString> songs, clips;
    // Song i is a sine of 220 + 10*i Hz, so 220 Hz to 610 Hz over the 40 songs; below, clip i
    // carries a tone of 300 + 50*i Hz, 300 to 550 Hz over the 6 clips.
    for (int i = 0; i < 40; ++i)
    {
        songs.push_back(sources.Path(wxString::Format("song%02d.wav", i)));
        Generate({"ffmpeg", "-y", "-v", "error", "-f", "lavfi", "-i",
                  "sine=frequency=" + std::to_string(220 + 10 * i) + ":sample_rate=44100:duration=10", "-ac", "2",
                  songs.back().utf8_string()});
    }
    for (int i = 0; i < 6; ++i)
    {
        clips.push_back(sources.Path(wxString::Format("clip%d.mp4", i)));
        Generate({"ffmpeg", "-y", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=1280x720:rate=25:duration=10",
                  "-f", "lavfi", "-i", "sine=frequency=" + std::to_string(300 + 50 * i) + ":duration=10", "-c:v",
                  "libx264", "-preset", "veryfast", "-c:a", "aac", "-shortest", clips.back().utf8_string()});
    }
    std::printf("sources: 40 WAV of 10 s (44.1 kHz stereo), 6 MP4 of 10 s at 1280x720 (H.264 + AAC)\n");
    // The tools of the temporary installation come first on the path, so the
    // direct runs start the very same FFmpeg.
    wxSetEnv("PATH", install.Path("conv") + ":" + wxGetenv("PATH"));

    MediaFrame* frame = new MediaFrame("Tarnwick");
    frame->Show();
    WaitFor([] { return MPlayer::LiveCount() == 0; }, 5000);
    // One output folder serves both batches and the direct runs.
    frame->m_outputDir = out.Dir();

    // "audio" leaves out the video batch, "video" the audio one, and any other word, or none, runs
    // both.
    if (which != "video")
        Batch(frame, "Audio: WAV to MP3", 2015, songs, out.Dir());
    if (which != "audio")
        Batch(frame, "Video: MP4 (1280x720) to MP4", 2006, clips, out.Dir());
    std::printf("\ngoals: audio program <= 1.05 x pool; video program <= 1.03 x the faster of sequential and "
                "pool; program CPU <= 2 %% of FFmpeg's\n");
    frame->Destroy();
    Pump(200);
    return 0;
}

}

int BenchBody(const wxArrayString& args)
{
    // Only the first word counts; no words gives an empty string, which runs both batches.
    return RunBenchmark(args.empty() ? wxString() : args[0]);
}
