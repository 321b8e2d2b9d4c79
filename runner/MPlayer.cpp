/*
 * Runs one external tool per controller. Run picks the command for the mode, and Launch starts it
 * asynchronously with an MProcess as its process object. Output is then pulled both on idle and by
 * a 50 ms drain timer. Each controller sits in a static set from construction to destruction,
 * which is how ShutDownAll reaches it. ShutDown is the single way out: it stops the timer, kills
 * any child ids still held, discards an unfinished conversion's output, tells the view and
 * destroys the frame.
 */
#include "runner/MPlayer.h"

#include "app/Icon.h"
#include "runner/Execute.h"
#include "runner/MProcess.h"
#include "runner/OutputFile.h"

#include <wx/filefn.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <set>

namespace
{
// A function-local static, so the set exists before the first controller is made; its raw pointers
// are valid only between a controller's constructor and its destructor.
std::set<MPlayer*>& LiveControllers()
{
    static std::set<MPlayer*> live;
    return live;
}

// Drain interval: short enough that a chatty tool never fills its pipe.
const int kDrainMilliseconds = 50;

}

wxBEGIN_EVENT_TABLE(MPlayer, wxFrame)
    EVT_IDLE(MPlayer::OnIdle)
    EVT_TIMER(wxID_ANY, MPlayer::OnDrainTimer)
wxEND_EVENT_TABLE()

MPlayer::MPlayer(RunView* view, const wxString& path)
    : wxFrame(nullptr, wxID_ANY, _("Playback info..."), wxDefaultPosition, wxSize(650, 425),
              wxDEFAULT_FRAME_STYLE, wxEmptyString),
      m_drainTimer(this)
{
    SetIcon(ProgramIcon());
    // Without this style, OnIdle would not run when idle events go only to windows that ask for
    // them.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
    m_view = view;
    // The process object copies m_view from its owner when it is built, so m_view has to be set on
    // the line above first.
    m_process = new MProcess(this);
    m_file = wxFileName(path);
    m_process->Redirect();
    Show(false);
    LiveControllers().insert(this);
}

MPlayer::~MPlayer()
{
    ShutDown();
    LiveControllers().erase(this);
    if (m_process)
    {
        // Once launched, the process object must live until the child's end is reported. It is
        // only detached then; if it was never launched, nothing else would delete it.
        if (m_launched)
            m_process->DetachOwner(); // it deletes itself when the child's end is reported
        else
            delete m_process;
        m_process = nullptr;
    }
}

bool MPlayer::Launch(const ArgVector& argv, long* pid, const char* toolName, const std::vector<int>& inherit)
{
    m_commandLine = RenderCommand(argv);
    m_process->SetCommandLine(m_commandLine);

    const long started = ExecuteTool(argv, wxEXEC_ASYNC, m_process, inherit);
    if (pid)
        *pid = started;
    if (started == 0)
    {
        if (toolName)
            wxMessageBox(BlockedMessage(toolName), _("Error"), wxOK | wxICON_ERROR);
        return false;
    }
    // Read by the destructor to choose between deleting the process object and detaching it.
    m_launched = true;
    m_drainTimer.Start(kDrainMilliseconds);
    return true;
}

void MPlayer::SetPreview(unsigned long windowId, int fromSec)
{
    m_previewWindow = windowId;
    m_previewFrom = fromSec;
}

bool MPlayer::Run(int mode, const wxString& folder)
{
    // Cleared so that a conversion refused before Launch does not keep the previous run's command
    // line.
    m_commandLine.clear();
    m_mode = mode;
    m_refusedForFile = false;
    const wxString name = m_file.GetName();

    bool started = false;
    switch (mode)
    {
    case RUN_PROBE_MENU:
    case RUN_PROBE:
    {
        m_process->StartRun(mode, m_rowId, wxString(), 0, name);
        const ArgVector argv = ProbeCommand(m_file.GetFullPath());
        m_process->SetPaths(argv.back().text, wxString());
        started = Launch(argv, &m_pid, "FFprobe");
        break;
    }

    case RUN_PREVIEW:
        m_process->StartRun(mode, m_rowId, wxString(), 0, name);
        started = Launch(PreviewCommand(m_previewWindow, m_previewFrom, m_file.GetFullPath()), &m_playPid,
                         "MPlayer");
        break;

    case RUN_CONVERT:
        started = StartConversion(folder);
        break;

    case RUN_WARM_UP:
        m_process->StartRun(mode, m_rowId, wxString(), 0, wxString());
        started = Launch(WarmUpCommand(), nullptr, nullptr);
        break;

    default:
        return false;
    }

    if (started)
    {
        // The dialog opens before the first read, so a tool that hangs before any progress line
        // can still be cancelled.
        if (mode == RUN_CONVERT)
            m_process->BeginConversion(m_ownProgressDialog);
        m_process->ReadOutput();
    }
    return started;
}

bool MPlayer::StartConversion(const wxString& folder)
{
    m_job.source = m_file.GetFullPath();
    m_job.folder = folder;
    m_output = std::make_shared<OutputFile>();
    wxString error;
    // A refused Prepare starts no child, so no end of process will report it; the row is marked
    // failed here, and only if the weakly held view still exists.
    if (!m_output->Prepare(folder, m_job.source, m_job.extension, &error))
    {
        // Refused before FFmpeg starts: the row says so, the box says why.
        m_output.reset();
        m_refusedForFile = true;
        if (RunView* view = m_view.get())
        {
            RunFailure failure;
            failure.rowId = m_rowId;
            failure.name = m_file.GetName();
            failure.reason = error;
            failure.message = wxString::Format(_("The conversion of '%s' failed:\n\n%s"), failure.name, error);
            view->ShowRowState(m_rowId, RowState::Failed);
            view->ReportFailure(failure);
        }
        return false;
    }
    m_outputPath = m_output->FinalPath();
    m_process->StartRun(RUN_CONVERT, m_rowId, m_outputPath, m_job.spanSec, m_file.GetName());
    m_process->SetOutput(m_output);
    m_process->SetKeepDates(m_job.keepDates);
    const ArgVector argv = ConversionCommand(m_job, m_output->ToolPath());
    m_process->SetPaths(argv[2].text, argv.back().text); // after "-i"; the output
    // Passing the lock descriptor to the child keeps the flock held while the child lives.
    // RemoveLeftOvers in any run then spares this private folder, even after this program is gone.
    return Launch(argv, &m_pid, "FFmpeg", {m_output->FolderFd(), m_output->LockFd()});
}

wxProgressDialog* MPlayer::GetProgressDialog() const
{
    return m_process ? m_process->m_progress.get() : nullptr;
}

void MPlayer::Cancel()
{
    if (m_process && !m_shutDown)
        m_process->Cancel();
}

void MPlayer::OnIdle(wxIdleEvent& event)
{
    // RequestMore keeps idle events coming while output arrives, so a burst is drained without
    // waiting for the timer.
    if (m_process && !m_shutDown && m_process->ReadOutput())
        event.RequestMore();
}

void MPlayer::OnDrainTimer(wxTimerEvent&)
{
    // Each step checks again, because ReadOutput can process events while it updates the progress
    // dialog, and the run may be shut down in between.
    if (m_process && !m_shutDown)
        m_process->ReadOutput();
    if (m_process && !m_shutDown)
        m_process->ShowPendingProgress();
    if (m_process && !m_shutDown)
        m_process->PollCancel();
}

void MPlayer::ForgetChild()
{
    // Called as soon as the end is reported, before it is handled. From then on the ids may belong
    // to other processes, so ShutDown must not kill by them.
    m_pid = 0;
    m_playPid = 0;
}

void MPlayer::OnChildEnded()
{
    // The ids are cleared first, so a normal end leads to no kill. conversionRuns also comes out
    // false, because the process object has already committed or discarded the file.
    m_pid = 0;
    m_playPid = 0;
    ShutDown();
}

void MPlayer::ShutDown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    m_drainTimer.Stop();

    // The ids are cleared as soon as the child's end is reported, so a kill
    // never reaches a process that merely got the same id later.
    const bool conversionRuns = m_mode == RUN_CONVERT && m_pid != 0;
    if (m_pid != 0)
        wxKill(m_pid, wxSIGKILL, nullptr, wxKILL_NOCHILDREN);
    if (m_playPid != 0)
        wxKill(m_playPid, wxSIGKILL, nullptr, wxKILL_NOCHILDREN);
    m_pid = 0;
    m_playPid = 0;
    // A conversion stopped before its end leaves no partial file, also when
    // the program ends before the end of the killed FFmpeg is reported.
    if (conversionRuns && m_output)
        m_output->Discard();
    m_output.reset();

    if (RunView* view = m_view.get())
        view->RunEnded(this);

    // Deletion waits for the event loop, so a caller may still read this controller right after
    // ShutDown returns.
    Destroy();
}

void MPlayer::ShutDownAll()
{
    // A copy, because every ShutDown leads to its controller being erased from the live set.
    const std::set<MPlayer*> live = LiveControllers();
    for (MPlayer* controller : live)
    {
        // The view is dropped first, so controllers shut down because the window goes report
        // nothing to it.
        controller->m_view = nullptr;
        controller->ShutDown();
    }
}

size_t MPlayer::LiveCount()
{
    return LiveControllers().size();
}
