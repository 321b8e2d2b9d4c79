// Conversion benchmark: the program's own conversion path (the real window,
// tool controller, output reader and progress dialog) against the same
// FFmpeg argument vector run directly, alternately, several times.
//
// Prints the median wall-time ratio program/direct and the program's own CPU
// time as a share of FFmpeg's. Run with bench/run.sh [rounds] [picture size].
#include "app/AppPaths.h"
#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
#include "mainwin/FileList.h"
#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"
#include "runner/CommandLines.h"
#include "runner/MPlayer.h"
#include "tests/support/Gui.h"
#include "tests/support/Install.h"

#include <wx/dir.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/filefn.h>
#include <wx/image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <vector>

namespace
{
// Sorts a copy and takes the element at size/2: for 5 rounds the third smallest, for 4 rounds the
// upper of the two middle values. It always gets at least one value, since rounds is at least 1.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int RunBenchmark(int rounds, const wxString& size)
{
    TestInstall install;
    TempFolder out("bench");
    const wxString clip = TestClip("bench.mkv", 30, true, true, size.utf8_str());
    std::printf("clip: %s (30 s, %s, 25 fps, sine tone); format: MP4 (libx264 + AAC)\n",
                static_cast<const char*>(clip.utf8_str()), static_cast<const char*>(size.utf8_str()));

    MediaFrame* frame = new MediaFrame("Tarnwick");
    frame->Show();
    // Waits up to 5 s here, and up to 10 s after adding the clip, until no MPlayer is live, so the
    // work of showing the window and adding the clip is over before any timing.
    WaitFor([] { return MPlayer::LiveCount() == 0; }, 5000);
    frame->AddFile(clip, ID_ADD);
    WaitFor([] { return MPlayer::LiveCount() == 0; }, 10000);
    frame->SelectRow(0);
    Pump(50);
    Click(frame, 2006);
    frame->m_outputDir = out.Dir();

    std::vector<double> ratios, cpuShares;
    for (int round = 0; round < rounds; ++round)
    {
        // The program's path.
        frame->SelectRow(0);
        Pump(20);
        const Usage before = Now();
        Click(frame, ID_CONVERT);
        // The end is seen only on a 200 ms tick, so up to about 200 ms after the conversion ends
        // can count into programWall.
        RunLoopUntil([&] { return !frame->m_converting && MPlayer::LiveCount() == 0; }, 200);
        const Usage after = Now();
        const double programWall = after.wall - before.wall;
        const double programCpu = after.selfCpu - before.selfCpu;
        const double ffmpegCpu = after.childCpu - before.childCpu;
        // A round whose row does not read "finished" ends the benchmark with status 1, before its
        // direct run.
        if (CellText(*frame->m_rows.At(0), COL_STATUS) != "finished")
        {
            std::printf("conversion did not finish: %s\n",
                        static_cast<const char*>(CellText(*frame->m_rows.At(0), COL_STATUS).utf8_str()));
            return 1;
        }

        // The same argument vector, run directly.
        ConversionJob job;
        job.source = clip;
        job.folder = out.Dir();
        job.extension = frame->m_extension;
        job.extraArgs = frame->m_extraArgs;
        job.audioArgs = frame->m_audioArgs;
        job.videoArgs = frame->m_videoArgs;
        // The span covers the clip's full 30 s from its start.
        job.startSec = 0;
        job.spanSec = 30;
        std::vector<std::string> argv;
        for (const Arg& a : ConversionCommand(job, out.Path("direct.mp4")))
            argv.push_back(a.text.utf8_string());
        const Usage directBefore = Now();
        RunProgram(argv);
        const Usage directAfter = Now();
        const double directWall = directAfter.wall - directBefore.wall;

        ratios.push_back(programWall / directWall);
        // A zero FFmpeg CPU time gives a share of 0 instead of a division by zero.
        cpuShares.push_back(ffmpegCpu > 0 ? programCpu / ffmpegCpu : 0);
        std::printf("round %d: program %.2f s, direct %.2f s, ratio %.3f; program CPU %.3f s, FFmpeg CPU %.2f s "
                    "(%.2f %%)\n",
                    round + 1, programWall, directWall, ratios.back(), programCpu, ffmpegCpu,
                    100 * cpuShares.back());
        // Both outputs are deleted so the next round starts with an empty folder.
        wxArrayString written;
        wxDir::GetAllFiles(out.Dir(), &written);
        for (const wxString& f : written)
            wxRemoveFile(f);
    }
    std::printf("median wall-time ratio program/direct: %.3f (goal <= 1.03)\n", Median(ratios));
    std::printf("median program CPU as share of FFmpeg's: %.2f %% (goal <= 2 %%)\n", 100 * Median(cpuShares));
    frame->Destroy();
    Pump(200);
    return 0;
}
}

int BenchBody(const wxArrayString& args)
{
    // Rounds default to 5 and are at least 1: a word that wxAtoi reads as 0, such as "x", gives 1.
    // The picture size defaults to 1280x720.
    const int rounds = args.size() > 0 ? std::max(1, wxAtoi(args[0])) : 5;
    const wxString size = args.size() > 1 ? args[1] : wxString("1280x720");
    return RunBenchmark(rounds, size);
}
