// Fitting a size, measured: a set of generated clips, each converted to two
// target sizes. Per conversion: the target, the size reached, the passes
// taken, the time, and the time of one plain pass at the same bitrate (what
// a converter that computes a bitrate once would take, and where it lands).
#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
#include "runner/FitPlan.h"
#include "runner/FitSizeRun.h"
#include "runner/RunModes.h"
#include "tests/support/Install.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// A RunView that shows nothing and only records what the benchmark reads after a run: the last row
// state, a failure's reason, the output path, and for fitted runs the passes and video bitrate.
// RunToEnd waits on `ended`.
class QuietView : public RunView
{
public:
    void ShowProbe(long, const ProbeResult&) override {}
    void ProbeEnded(long, const wxString&) override {}
    void ShowErrorMarker(long, const ErrorMarker&) override {}
    void ShowRowState(long, RowState state) override { last = state; }
    void ShowConversionTime(long, float) override {}
    void ShowPreviewPosition(const wxString&, int) override {}
    void ReportFailure(const RunFailure& failure) override { reason = failure.reason; }
    void RunEnded(MPlayer* run) override
    {
        // A fitting run reports its final file and the bitrate its encode used; any other
        // controller gives only its output path.
        if (FitSizeRun* fit = dynamic_cast<FitSizeRun*>(run))
        {
            passes = fit->PassesTaken();
            bitrate = fit->VideoBitrate();
            path = fit->FinalPath();
        }
        else
            path = run->GetOutputPath();
        ended = true;
    }
    wxWindow* DialogParent() override { return nullptr; }

    // Starts as Converting, so a run that never reports a state does not count as finished.
    RowState last = RowState::Converting;
    wxString reason;
    wxString path;
    int passes = 0;
    double bitrate = 0;
    bool ended = false;
};

// One generated test source and the format it is converted to; its argument strings go into
// ConversionJob as they are.
struct Clip
{
    const char* name;
    const char* picture; // lavfi
    const char* videoArgs;
    const char* extension;
    const char* audioArgs;
    const char* extraArgs;
};

// kMoving is 8 s of a moving test picture at 480x270 and 25 fps with noise that varies over time;
// kStill holds the first frame of a test picture by cloning it 199 times, 200 frames or 8 s at 25
// fps.
const char* const kMoving = "testsrc2=s=480x270:r=25:d=8,noise=alls=30:allf=t+u";
const char* const kStill = "testsrc=s=480x270:r=25:d=8,trim=end_frame=1,tpad=stop=199:stop_mode=clone";

const Clip kClips[] = {
    {"moving-h264-aac", kMoving, "-c:v libx264", "mp4", "-c:a aac -strict -2", " -b:a 128k -ac 2"},
    {"still-h264-copy", kStill, "-c:v libx264", "mp4", "-c:a copy", " -ac 2"},
    {"moving-h265-opus", kMoving, "-c:v libx265", "mkv", "-c:a libopus", " -b:a 96k -ac 2"},
    {"moving-vp9-opus", kMoving, "-c:v libvpx-vp9", "webm", "-c:a libopus", " -b:a 96k -ac 2"},
    {"moving-mpeg4-mp3", kMoving, "-c:v mpeg4", "avi", "-c:a libmp3lame", " -q:a 4 -ac 2"},
    {"moving-xvid-mp3", kMoving, "-c:v libxvid", "avi", "-c:a libmp3lame", " -q:a 4 -ac 2"},
};
// Megabytes of 10^6 bytes: 1.0 becomes a target of 1,000,000 bytes and 0.4 one of 400,000.
const double kTargetsMB[] = {1.0, 0.4};

wxString MakeSource(const TempFolder& media, const Clip& clip)
{
    // Each source is encoded losslessly (-qp 0) with x264, plus AAC audio, into Matroska named
    // after the clip; the exit status is not checked.
    const wxString path = media.Path(wxString(clip.name) + ".mkv");
    RunProgram({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", clip.picture, "-f", "lavfi", "-i",
                "sine=frequency=440:duration=8", "-c:v", "libx264", "-preset", "ultrafast", "-qp", "0",
                "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "128k", "-shortest", "-y",
                std::string(path.utf8_str())});
    return path;
}

// Runs one controller to its end; its wall time in seconds.
double RunToEnd(MPlayer* run, QuietView& view, const wxString& folder)
{
    const Usage start = Now();
    // Row id 1 and no progress dialog of its own; when Run returns false the controller is shut
    // down, and the loop then ticks every 20 ms until view.ended holds and no MPlayer is live.
    run->SetRowId(1);
    run->SetOwnProgressDialog(false);
    if (!run->Run(RUN_CONVERT, folder))
        run->ShutDown();
    RunLoopUntil([&] { return view.ended && MPlayer::LiveCount() == 0; }, 20);
    return Now().wall - start.wall;
}
}

int BenchBody(const wxArrayString&)
{
    TestInstall install;
    TempFolder media("fitbench-media");
    TempFolder out("fitbench-out");

    printf("%-18s %7s %9s %6s %7s %8s %9s %8s\n", "clip", "target", "reached", "share", "passes", "time s",
           "one pass", "its size");
    int failures = 0;
    for (const Clip& clip : kClips)
    {
        const wxString source = MakeSource(media, clip);
        for (const double mb : kTargetsMB)
        {
            ConversionJob job;
            job.extension = clip.extension;
            job.videoArgs = clip.videoArgs;
            job.audioArgs = clip.audioArgs;
            job.extraArgs = clip.extraArgs;
            job.targetBytes = mb * 1e6;

            QuietView fitView;
            const double fitTime = RunToEnd(NewConversionController(&fitView, source, job), fitView, out.Dir());
            // Only a Finished state counts as reached; then the file's size is read and the file
            // removed.
            const bool ok = fitView.last == RowState::Finished;
            const double reached = ok ? wxFileName::GetSize(fitView.path).ToDouble() : 0;
            if (ok)
                wxRemoveFile(fitView.path);

            // One plain pass at the bitrate the fitted file's encode used.
            ConversionJob plain = job;
            // The same job with the target cleared and the recorded bitrate appended to the video
            // arguments, e.g. a recorded 812345.6 gives " -b:v 812346".
            plain.targetBytes = 0;
            plain.videoArgs << wxString::Format(" -b:v %.0f", fitView.bitrate);
            QuietView plainView;
            const double plainTime = RunToEnd(NewConversionController(&plainView, source, plain), plainView, out.Dir());
            const double plainSize = wxFileName::GetSize(plainView.path).ToDouble();
            wxRemoveFile(plainView.path);

            // A failed fit is counted and printed with its reason; the plain pass has run anyway
            // and its file is already removed.
            if (!ok)
            {
                ++failures;
                printf("%-18s %7s failed: %s\n", clip.name, (FormatMegabytes(job.targetBytes) + " MB").utf8_str().data(),
                       fitView.reason.utf8_str().data());
                continue;
            }
            // The share is reached size over target: 392,000 bytes against 0.4 MB prints 98.0%;
            // "(over)" marks a plain pass larger than the target.
            printf("%-18s %4s MB %9.0f %5.1f%% %7d %8.1f %9.1f %8.0f%s\n", clip.name,
                   FormatMegabytes(job.targetBytes).utf8_str().data(), reached, 100 * reached / job.targetBytes,
                   fitView.passes, fitTime, plainTime, plainSize, plainSize > job.targetBytes ? " (over)" : "");
        }
    }
    // Status 1 when any fit failed; plain passes do not count.
    return failures == 0 ? 0 : 1;
}
