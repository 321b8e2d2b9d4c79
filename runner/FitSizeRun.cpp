/*
 * Converts a file to a target size by running FFmpeg several times under one controller. PlanJob
 * measures the source and asks PlanFit for a first video bitrate. Each pass is a plain MPlayer
 * whose view is this object, so its state, time and failure arrive here. RunEnded defers to
 * PassDone or PassFailed, and PassDone starts the next pass or ends the run. Every end goes
 * through Succeed or Fail, both guarded by m_ending, and CleanUp removes the private folders and
 * stops any running pass.
 */
#include "runner/FitSizeRun.h"

#include "runner/Execute.h"
#include "runner/FitFacts.h"
#include "runner/MProcess.h"
#include "runner/OutputFile.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/progdlg.h>

#include <algorithm>
#include <cmath>

namespace
{
// How often a Cancel in the dialog is looked at while the passes run.
const int kPollMilliseconds = 100;

// Shared by the first plan and by MeasureSound's second plan, so both refusals read the same.
wxString RefusalText(const wxString& name, double targetBytes, double smallestBytes)
{
    return wxString::Format(_("'%s' cannot be made as small as %s MB: the smallest size that works for this file "
                              "is %s MB."),
                            name, FormatMegabytes(targetBytes), FormatMegabytes(smallestBytes));
}

// When the source cannot be measured, request and plan keep their defaults and only error counts.
struct JobPlan
{
    wxString error; // why no plan could be made
    FitRequest request;
    FitPlan plan;
};

// The span that is converted, and what goes into the target besides the
// picture, from the job and the source as FFprobe reads it.
JobPlan PlanJob(const ConversionJob& job, const wxString& path, const wxString& scratchDir)
{
    // Worked spans for a 120 s source starting at 30 s: a span of 60 gives min(60, 90) = 60, and
    // toFileEnd gives 90. A job with no span counts the whole 120, whatever its start.
    JobPlan out;
    const wxString name = wxFileName(path).GetName();
    const SourceFacts facts = MeasureSource(path, scratchDir);
    if (!facts.ok)
    {
        out.error = wxString::Format(_("The length of '%s' could not be read, so it cannot be fitted to a size."),
                                     name);
        return out;
    }
    const double rest = std::max(0.0, facts.duration - job.startSec);
    double span = facts.duration;
    if (job.spanSec > 0)
        span = job.toFileEnd ? rest : std::min<double>(job.spanSec, rest);

    FitRequest& r = out.request;
    r.targetBytes = job.targetBytes;
    r.spanSec = span;
    r.videoArgs = job.videoArgs;
    r.extension = job.extension;
    // EstimatedAudioBitrate gives -1 for copied audio, whose bitrate is then taken from the source
    // as measured.
    const double audio = EstimatedAudioBitrate(job.audioArgs, job.extraArgs);
    r.audioBitrate = audio < 0 ? facts.audioBitrate : audio;
    out.plan = PlanFit(r);
    if (out.plan.refused)
        out.error = RefusalText(name, job.targetBytes, out.plan.smallestBytes);
    return out;
}

wxString ProgressTimeText(float seconds)
{
    const int whole = static_cast<int>(seconds);
    return wxString::Format("%02d:%02d:%02d.%02d", whole / 3600, whole / 60 % 60, whole % 60,
                            static_cast<int>((seconds - whole) * 100));
}

// Gives -1 when the size cannot be read. PassDone's bytes > 0 test then keeps such a file out of
// the target.
double FileBytes(const wxString& path)
{
    const wxULongLong size = wxFileName::GetSize(path);
    return size == wxInvalidSize ? -1 : size.ToDouble();
}
}

// Only a job with a positive target gets the multi-pass controller.
MPlayer* NewConversionController(RunView* view, const wxString& path, const ConversionJob& job)
{
    MPlayer* controller = job.targetBytes > 0 ? new FitSizeRun(view, path) : new MPlayer(view, path);
    controller->SetJob(job);
    return controller;
}

// Plans the job in a scratch folder that is removed at once, so only the refusal text remains.
wxString FitSizeRefusal(const ConversionJob& job, const wxString& path)
{
    if (job.targetBytes <= 0)
        return wxString();
    const wxString scratch = MakePrivateFolder(wxFileName::GetTempDir() + "/tarnwick-fit-");
    if (scratch.empty())
        return _("No private temporary folder could be made for the size's passes.");
    const JobPlan planned = PlanJob(job, path, scratch);
    wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE);
    return planned.error;
}

// The window's view sits in m_outer and is checked for null at every use, since it may be gone by
// then.
FitSizeRun::FitSizeRun(RunView* view, const wxString& path)
    : MPlayer(view, path), m_outer(view), m_timer(this)
{
    m_source = wxFileName(path).GetFullPath();
    m_name = wxFileName(path).GetName();
    Bind(wxEVT_TIMER, &FitSizeRun::OnTimer, this, m_timer.GetId());
}

FitSizeRun::~FitSizeRun()
{
    CleanUp();
}

// Modes other than conversion behave as a plain controller.
bool FitSizeRun::Run(int mode, const wxString& folder)
{
    if (mode != RUN_CONVERT)
        return MPlayer::Run(mode, folder);

    m_job = GetJob();
    m_job.source = m_source;
    m_folder = folder;
    m_ownDialog = HasOwnProgressDialog();

    // Statistics go to a private folder of their own in the temporary
    // folder; the passes' files beside the output, so the finished one is
    // only renamed, never copied.
    m_statsDir = MakePrivateFolder(wxFileName::GetTempDir() + "/tarnwick-fit-");
    m_workDir = MakePrivateFolder(folder + "/.tarnwick-fit-");
    wxString error;
    if (m_statsDir.empty() || m_workDir.empty())
        error = _("No private temporary folder could be made for the size's passes.");
    JobPlan planned;
    if (error.empty())
    {
        planned = PlanJob(m_job, m_job.source, m_statsDir);
        error = planned.error;
    }
    // Copied even when planning failed. The fields are then defaults, and the run only goes as far
    // as Fail.
    m_request = planned.request;
    m_plan = planned.plan;
    m_codec = FindFitCodec(m_job.videoArgs);
    m_bitrate = m_plan.videoBitrate;

    MProcess* process = GetProcess();
    if (!process)
        return false;
    process->StartRun(RUN_CONVERT, GetRowId(), wxString(), 0, m_name);
    // The progress total is span times passes, so a 60 s span with two passes gives 120.
    SetTotalWork(static_cast<float>(m_request.spanSec * std::max(1, m_plan.passes)));
    process->BeginConversion(m_ownDialog);
    if (m_ownDialog)
        m_timer.Start(kPollMilliseconds);

    // A failure still starts the run, and it is reported through CallAfter, so the row ends once,
    // like any conversion.
    if (!error.empty() || !m_codec)
    {
        if (error.empty())
            error = wxString::Format(_("The video codec of '%s' cannot aim at a size."), m_name);
        CallAfter([this, error] { Fail(error); });
        return true;
    }
    StartPass(1);
    return true;
}

// Starts the run's progress again with the new total. This is used when another encode is added
// after the first plan.
void FitSizeRun::SetTotalWork(float seconds)
{
    m_totalWork = seconds;
    if (MProcess* process = GetProcess())
        process->StartRun(RUN_CONVERT, GetRowId(), wxString(), m_totalWork, m_name);
}

// Resets the state the pass will report into, so a failure is tied to this pass alone.
void FitSizeRun::StartPass(int pass)
{
    m_passNumber = pass;
    m_passState = RowState::Converting;
    m_passReported = false;

    ConversionJob job = m_job;
    // The pass job has no target and writes into the work folder, so it converts once as a plain
    // controller.
    job.targetBytes = 0;
    job.folder = m_workDir;
    // The size's options follow the codec's own, at this one place.
    job.videoArgs = m_job.videoArgs +
                    PassOptions(*m_codec, m_bitrate, pass, m_plan.passes, m_statsDir + "/pass");
    // The first of two passes also encodes the sound, which is then
    // measured instead of estimated: a plain tone takes far less than its
    // nominal bitrate, a rich one more.

    MPlayer* run = new MPlayer(this, m_job.source);
    run->SetRowId(GetRowId());
    run->SetJob(job);
    run->SetOwnProgressDialog(false);
    m_pass = run;
    ++m_passesTaken;
    if (!run->Run(RUN_CONVERT, m_workDir))
        run->ShutDown(); // its end reports the failure
}

// Converting is ignored, so the pass's last state (Finished, Cancelled or Failed) is still there
// when RunEnded reads it.
void FitSizeRun::ShowRowState(long, RowState state)
{
    // The passes' own states stay inside: the row sees one conversion.
    if (state != RowState::Converting)
        m_passState = state;
}

// The pass's time is capped at the span and added to the finished passes. For example, 60 s done
// plus 75 s reported on a 60 s span gives 120.
void FitSizeRun::ShowConversionTime(long, float seconds)
{
    Progress(m_doneWork + std::min<float>(seconds, static_cast<float>(m_request.spanSec)));
}

void FitSizeRun::ReportFailure(const RunFailure& failure)
{
    m_passFailure = failure;
    m_passReported = true;
}

wxWindow* FitSizeRun::DialogParent()
{
    RunView* view = m_outer.get();
    return view ? view->DialogParent() : nullptr;
}

// Ends of passes other than the current one are ignored, such as one that CleanUp cancelled after
// clearing m_pass. The next step is deferred to the event loop.
void FitSizeRun::RunEnded(MPlayer* run)
{
    if (m_ending || run != m_pass.get())
        return;
    m_pass = nullptr;
    if (m_passState == RowState::Finished)
    {
        m_doneWork += static_cast<float>(m_request.spanSec);
        m_lastOutput = run->GetOutputPath();
        CallAfter(&FitSizeRun::PassDone);
    }
    else
    {
        // A failure is reported right after its run's end.
        CallAfter(&FitSizeRun::PassFailed);
    }
}

// Before the last pass, the sound is measured and the file thrown away. After it, the file is
// recorded as a try and compared with the kept one.
void FitSizeRun::PassDone()
{
    if (m_ending)
        return;
    if (m_passNumber < m_plan.passes)
    {
        if (!MeasureSound())
            return;
        wxRemoveFile(m_lastOutput); // its statistics and its sound's size were what it was for
        StartPass(m_passNumber + 1);
        return;
    }

    // The largest file within the target is kept while the encodes close in.
    const double bytes = FileBytes(m_lastOutput);
    m_tries.push_back({m_bitrate, bytes});
    // With a 25 MB target, tries of 24.1 MB and then 24.6 MB leave the second one kept and the
    // first removed.
    if (bytes > 0 && bytes <= m_request.targetBytes && bytes > m_reachedBytes)
    {
        if (!m_keptOutput.empty())
            wxRemoveFile(m_keptOutput);
        m_keptOutput = m_lastOutput;
        m_reachedBytes = bytes;
        m_keptBitrate = m_bitrate;
    }
    else
        wxRemoveFile(m_lastOutput);

    const double next = NextBitrate(m_request, m_tries);
    if (next > 0)
    {
        // Once more at the new bitrate; a codec with two passes keeps the
        // statistics of its first and only encodes again.
        m_bitrate = next;
        SetTotalWork(m_totalWork + static_cast<float>(m_request.spanSec));
        StartPass(m_plan.passes);
        return;
    }
    if (!m_keptOutput.empty())
    {
        Succeed();
        return;
    }
    // bytes may be -1 when the size could not be read, which is shown as 0.
    const wxString reached = FormatMegabytes(std::max(0.0, bytes));
    const wxString target = FormatMegabytes(m_request.targetBytes);
    // NextBitrate gave 0 with nothing kept. When the tries reached kMostEncodes, the encodes are
    // spent; otherwise the message names the floor.
    if (static_cast<int>(m_tries.size()) >= kMostEncodes)
        Fail(wxString::Format(_("The converted file came to %s MB, above the target of %s MB, after %d tries at "
                                "lower bitrates. Nothing was kept."),
                              reached, target, static_cast<int>(m_tries.size())));
    else
        Fail(wxString::Format(_("The converted file came to %s MB, above the target of %s MB, and a lower "
                                "bitrate would leave the picture unusable. Nothing was kept."),
                              reached, target));
}

// Only runs when audio was counted in the plan. It plans again with the measured audio bitrate,
// and a refusal ends the run here, so PassDone must stop.
bool FitSizeRun::MeasureSound()
{
    if (m_request.audioBitrate <= 0)
        return true;
    const SourceFacts made = MeasureSource(m_lastOutput, m_statsDir);
    if (!made.ok)
        return true; // the estimate stands
    m_request.audioBitrate = made.audioBitrate;
    const FitPlan plan = PlanFit(m_request);
    if (plan.refused)
    {
        Fail(RefusalText(m_name, m_request.targetBytes, plan.smallestBytes));
        return false;
    }
    m_bitrate = plan.videoBitrate;
    return true;
}

// A cancelled pass adds no failure message of its own.
void FitSizeRun::PassFailed()
{
    if (m_ending)
        return;
    if (m_passState == RowState::Cancelled)
        return;
    // A pass that ended without reporting a failure gets BlockedMessage's text.
    if (!m_passReported)
    {
        Fail(BlockedMessage("FFmpeg"));
        return;
    }
    // A later encode that failed leaves the file already within the target.
    if (!m_keptOutput.empty())
    {
        Succeed();
        return;
    }
    RunFailure failure = m_passFailure;
    failure.rowId = GetRowId();
    failure.name = m_name;
    // Older codecs give up on a bitrate below what their coarsest
    // quantiser needs (and FFmpeg may crash saying so).
    if (failure.output.Contains("bitrate too low for this video"))
        failure.reason = wxString::Format(_("'%s' cannot be made as small as %s MB with this video codec: it "
                                            "needs a higher bitrate for this picture. A larger size or another "
                                            "codec may work."),
                                          m_name, FormatMegabytes(m_request.targetBytes));
    failure.message = wxString::Format(_("The conversion of '%s' failed:\n\n%s"), m_name, failure.reason);
    // The same order as Fail: the run is marked as ending before ShutDown, the row is marked
    // Failed first and the failure is reported after.
    m_ending = true;
    if (RunView* view = m_outer.get())
        view->ShowRowState(GetRowId(), RowState::Failed);
    ShutDown();
    if (RunView* view = m_outer.get())
        view->ReportFailure(failure);
}

// Prepare and Adopt give the kept file its output name. If either fails, m_finalPath stays empty
// and the error goes to Fail.
void FitSizeRun::Succeed()
{
    OutputFile output;
    wxString error;
    if (output.Prepare(m_folder, m_job.source, m_job.extension, &error))
        m_finalPath = output.Adopt(m_keptOutput, &error);
    if (m_finalPath.empty())
    {
        Fail(error);
        return;
    }
    m_ending = true;
    if (RunView* view = m_outer.get())
        view->ShowRowState(GetRowId(), RowState::Finished);
    ShutDown();
}

// Only the first ending reports. The command line and output come from the last pass that reported
// a failure, and are empty if none did.
void FitSizeRun::Fail(const wxString& reason)
{
    if (m_ending)
        return;
    m_ending = true;
    RunFailure failure;
    failure.rowId = GetRowId();
    failure.name = m_name;
    failure.reason = reason;
    failure.message = wxString::Format(_("The conversion of '%s' failed:\n\n%s"), m_name, reason);
    failure.commandLine = m_passFailure.commandLine;
    failure.output = m_passFailure.output;
    if (RunView* view = m_outer.get())
        view->ShowRowState(GetRowId(), RowState::Failed);
    ShutDown();
    if (RunView* view = m_outer.get())
        view->ReportFailure(failure);
}

// With the batch's dialog, the fraction is scaled back to the file's length. For example, 90 of
// 180 work seconds on a 60 s span shows as 30 s.
void FitSizeRun::Progress(float workSeconds)
{
    if (m_ending || m_totalWork <= 0)
        return;
    const float fraction = std::min(1.0f, workSeconds / m_totalWork);
    if (!m_ownDialog)
    {
        // The batch's dialog counts a file by its length.
        if (RunView* view = m_outer.get())
            view->ShowConversionTime(GetRowId(), fraction * static_cast<float>(m_request.spanSec));
        return;
    }
    MProcess* process = GetProcess();
    // m_updating keeps the dialog from being updated again while UpdateProgress runs, and OnTimer
    // checks the same flag.
    if (!process || m_updating)
        return;
    process->m_value = ProgressTimeText(workSeconds);
    m_updating = true;
    process->UpdateProgress();
    m_updating = false;
}

void FitSizeRun::OnTimer(wxTimerEvent&)
{
    MProcess* process = GetProcess();
    if (!process || m_updating || m_ending || IsShutDown())
        return;
    m_updating = true;
    process->ShowPendingProgress();
    m_updating = false;
    // Cancel is polled only if showing the progress left the run still going.
    if (!m_ending && !IsShutDown())
        process->PollCancel();
}

bool FitSizeRun::Destroy()
{
    CleanUp();
    return MPlayer::Destroy();
}

// m_ending is set and m_pass cleared before the pass is cancelled, so that pass's RunEnded is
// ignored. The folder names are cleared so that a second call from the destructor removes nothing
// again.
void FitSizeRun::CleanUp()
{
    m_ending = true;
    m_timer.Stop();
    if (MPlayer* pass = m_pass.get())
    {
        m_pass = nullptr;
        pass->Cancel();   // kills its FFmpeg and removes what it wrote
        pass->ShutDown(); // one whose FFmpeg had already ended
    }
    if (MProcess* process = GetProcess())
    {
        if (wxProgressDialog* dialog = process->m_progress.get())
            delete dialog;
        process->m_progress = nullptr;
    }
    if (!m_workDir.empty())
        wxFileName::Rmdir(m_workDir, wxPATH_RMDIR_RECURSIVE);
    if (!m_statsDir.empty())
        wxFileName::Rmdir(m_statsDir, wxPATH_RMDIR_RECURSIVE);
    m_workDir.clear();
    m_statsDir.clear();
}
