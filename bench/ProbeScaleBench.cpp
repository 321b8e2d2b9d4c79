// Scale benchmark for adding many files: 1000 tiny WAV files dropped on the
// list in one go, through the program's own path (drop target, rows, probe
// queue, controllers, output reader), against the same FFprobe argument
// vectors run directly by a plain pool of as many processes as the program
// allows at once (as `xargs -P` would).
//
// Prints the time until every row is "ready" against the pool's time, the
// longest gap between ticks of a 10 ms timer while probing (how long the
// window did not answer), and the most file descriptors held at once. Run
// with bench/probe_scale.sh [files] [rounds] [folder]; "folder" adds the
// files as a tree of sub-folders through "Add folder..." instead.
#include "bench/BenchMain.h"
#include "mainwin/FileList.h"
#include "mainwin/FolderAdd.h"
#include "mainwin/MediaFrame.h"
#include "mainwin/ProbeQueue.h"
#include "runner/CommandLines.h"
#include "runner/MPlayer.h"
#include "tests/support/Gui.h"
#include "tests/support/Install.h"

#include <wx/dir.h>
#include <wx/evtloop.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace
{
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double SelfCpu()
{
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    return self.ru_utime.tv_sec + self.ru_utime.tv_usec / 1e6 + self.ru_stime.tv_sec + self.ru_stime.tv_usec / 1e6;
}

int OpenDescriptors()
{
    int count = 0;
    if (DIR* fds = opendir("/proc/self/fd"))
    {
        while (dirent* entry = readdir(fds))
            count += entry->d_name[0] != '.';
        closedir(fds);
    }
    return count - 1; // the listing's own descriptor
}

// The program's path: the drop, then the event loop until every probe has
// ended. A 10 ms timer measures how long the loop went without handling
// events, and looks for the end.
struct ProgramRun
{
    double seconds = 0;
    double cpuSeconds = 0; // the program's own, not FFprobe's
    double longestGapMs = 0;
    int mostDescriptors = 0;
    long ready = 0;
};

ProgramRun RunProgramPath(MediaFrame* frame, const wxArrayString& files, const wxString& folder)
{
    ProgramRun run;
    const double cpuBefore = SelfCpu();
    wxGUIEventLoop loop;
    wxTimer ticker;
    Clock::time_point last;
    const Clock::time_point start = Clock::now();
    ticker.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        const Clock::time_point now = Clock::now();
        run.longestGapMs = std::max(run.longestGapMs, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
        run.mostDescriptors = std::max(run.mostDescriptors, OpenDescriptors());
        if (!frame->m_folderAdder->IsBusy() && frame->m_probes.Running() == 0 && frame->m_probes.Waiting() == 0 &&
            MPlayer::LiveCount() == 0)
        {
            run.seconds = Since(start);
            loop.Exit();
        }
    });
    // The drop (or the chosen folder) is taken before the loop: rows are
    // inserted and the first probes started there, and its time counts as
    // a gap too.
    last = start;
    if (folder.empty())
        frame->m_dropTarget->OnDropFiles(0, 0, files);
    else
        frame->AddPaths(wxArrayString(1, &folder)); // what "Add folder..." does with the chosen folder
    ticker.Start(10);
    loop.Run();
    ticker.Stop();
    run.cpuSeconds = SelfCpu() - cpuBefore;
    for (size_t row = 0; row < frame->m_rows.Count(); ++row)
        run.ready += frame->m_rows.At(row)->status == RowStatus::Ready;
    return run;
}

// The same argument vectors, `width` at a time, output thrown away.
double RunPool(const wxArrayString& files, size_t width, int* failures)
{
    std::vector<std::vector<std::string>> commands;
    for (const wxString& file : files)
    {
        std::vector<std::string> argv;
        for (const Arg& a : ProbeCommand(file))
            argv.push_back(a.text.utf8_string());
        commands.push_back(argv);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    const Clock::time_point start = Clock::now();
    size_t next = 0, running = 0;
    while (next < commands.size() || running > 0)
    {
        while (next < commands.size() && running < width)
        {
            std::vector<char*> argv;
            for (std::string& word : commands[next])
                argv.push_back(&word[0]);
            argv.push_back(nullptr);
            pid_t pid = 0;
            if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
                ++running;
            else
                ++*failures;
            ++next;
        }
        int status = 0;
        if (running > 0 && wait(&status) > 0)
        {
            --running;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                ++*failures;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return Since(start);
}

int RunBenchmark(int count, int rounds, bool asFolder)
{
    TestInstall install;
    TempFolder in("scale");
    const wxString tiny = in.Path("tiny.wav");
    if (RunProgram({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=0.2", "-y",
                    tiny.utf8_string()}) != 0)
        return 1;
    // As a folder: a tree of 100 files a sub-folder ("disc 07/track 042.wav"),
    // added through "Add folder..."; else the files dropped at once.
    const wxString tree = asFolder ? in.Path("tree") : wxString();
    wxArrayString files;
    for (int i = 0; i < count; ++i)
    {
        wxString copy = in.Path(wxString::Format("tiny%04d.wav", i));
        if (asFolder)
        {
            const wxString disc = wxString::Format("%s/disc %d", tree, i / 100 + 1);
            wxFileName::Mkdir(disc, 0755, wxPATH_MKDIR_FULL);
            copy = wxString::Format("%s/track %d.wav", disc, i % 100 + 1);
        }
        wxCopyFile(tiny, copy);
        files.Add(copy);
    }
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    const size_t width = ProbeQueue::Cap();
    std::printf("%d WAV files of 0.2 s%s; probes at once: %zu; open-file limit: %lu\n", count,
                asFolder ? " in a folder tree, added through Add folder" : ", dropped at once", width,
                static_cast<unsigned long>(limit.rlim_cur));

    MediaFrame* frame = new MediaFrame("Tarnwick");
    frame->Show();
    WaitFor([] { return MPlayer::LiveCount() == 0; }, 5000);
    Pump(200);

    std::vector<double> ratios, gaps;
    bool ok = true;
    for (int round = 0; round < rounds; ++round)
    {
        const ProgramRun program = RunProgramPath(frame, files, tree);
        int poolFailures = 0;
        const double pool = RunPool(files, width, &poolFailures);
        ratios.push_back(program.seconds / pool);
        gaps.push_back(program.longestGapMs);
        std::printf("round %d: program %.2f s (own CPU %.2f s; %ld of %d ready, longest gap %.0f ms, at most %d descriptors), "
                    "pool %.2f s (%d failures), ratio %.3f\n",
                    round + 1, program.seconds, program.cpuSeconds, program.ready, count, program.longestGapMs,
                    program.mostDescriptors, pool, poolFailures, ratios.back());
        ok = ok && program.ready == count && poolFailures == 0;
        frame->m_rows.Clear();
        frame->m_fileList->RowsCleared();
        frame->m_fileCount = 0;
        Pump(100);
    }
    std::printf("median ratio program/pool: %.3f (goal <= 1.2); median longest gap: %.0f ms, worst %.0f ms "
                "(goal < 100 ms); %s\n",
                Median(ratios), Median(gaps), *std::max_element(gaps.begin(), gaps.end()),
                ok ? "every row ready" : "ROWS NOT READY OR POOL FAILURES");
    frame->Destroy();
    Pump(200);
    return ok ? 0 : 1;
}
}

int BenchBody(const wxArrayString& args)
{
    const int count = args.size() > 0 ? std::max(1, wxAtoi(args[0])) : 1000;
    const int rounds = args.size() > 1 ? std::max(1, wxAtoi(args[1])) : 3;
    const bool asFolder = args.size() > 2 && args[2] == "folder";
    return RunBenchmark(count, rounds, asFolder);
}
