#include "runner/MPlayer.h"

#include "app/Icon.h"
#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"
#include "runner/Execute.h"
#include "runner/MProcess.h"
#include "runner/OutputFile.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <set>

namespace
{
std::set<MPlayer*>& LiveControllers()
{
    static std::set<MPlayer*> live;
    return live;
}

// Drain interval: short enough that a chatty tool never fills its pipe.
const int kDrainMilliseconds = 50;

wxString BlockedMessage(const char* tool)
{
    return wxString::Format(
        wxGetTranslation("%s is being blocked or is missing. If this problem\npersists verify it's "
                         "not being blocked by your firewall\nor try reinstalling this software."),
        tool);
}
}

wxBEGIN_EVENT_TABLE(MPlayer, wxFrame)
    EVT_IDLE(MPlayer::OnIdle)
    EVT_TIMER(wxID_ANY, MPlayer::OnDrainTimer)
wxEND_EVENT_TABLE()

MPlayer::MPlayer(MediaFrame* frame, const wxString& path)
    : wxFrame(nullptr, wxID_ANY, wxGetTranslation("Playback info..."), wxDefaultPosition,
              wxSize(650, 425), wxDEFAULT_FRAME_STYLE, wxEmptyString),
      m_drainTimer(this)
{
    SetIcon(ProgramIcon());
    SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
    m_cancelRequested = false;
    m_playing = false;
    m_frame = frame;
    m_pid = 0;
    m_playPid = 0;
    m_process = new MProcess(this);
    m_file = wxFileName(path);
    m_probing = false;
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
        if (m_launched)
            m_process->DetachOwner(); // it deletes itself when the child's end is reported
        else
            delete m_process;
        m_process = nullptr;
    }
}

bool MPlayer::Launch(const ArgVector& argv, long* pid, const char* toolName)
{
    m_commandLine = RenderCommand(argv);

    const long started = ExecuteTool(argv, wxEXEC_ASYNC, m_process);
    if (pid)
        *pid = started;
    if (started == 0)
    {
        if (toolName)
            wxMessageBox(BlockedMessage(toolName), wxGetTranslation("Error"), wxOK | wxICON_ERROR);
        return false;
    }
    m_launched = true;
    m_drainTimer.Start(kDrainMilliseconds);
    return true;
}

bool MPlayer::Run(int mode, const wxString& folder)
{
    m_commandLine.clear();
    m_mode = mode;
    m_spanSec = m_frame ? m_frame->m_spanSec : 0;

    bool started = false;
    switch (mode)
    {
    case ID_MENU_ADD:
    case ID_ADD:
        m_probing = true;
        m_playing = false;
        m_process->StartRun(mode, m_rowId, wxString(), m_spanSec, m_file.GetName());
        started = Launch(ProbeCommand(m_file.GetFullPath()), &m_pid, "FFprobe");
        break;

    case ID_PLAY:
    {
        m_playing = true;
        const int from = m_frame ? m_frame->m_positionSlider->GetValue() : 0;
        const unsigned long wid = m_frame ? m_frame->m_previewHandle : 0;
        m_process->StartRun(mode, m_rowId, wxString(), m_spanSec, m_file.GetName());
        started = Launch(PreviewCommand(wid, from, m_file.GetFullPath()), &m_playPid, "MPlayer");
        break;
    }

    case ID_CONVERT:
    {
        m_playPid = 0;
        m_playing = false;
        ConversionJob job;
        job.source = m_file.GetFullPath();
        job.folder = folder;
        if (m_frame)
        {
            job.extension = m_frame->m_extension;
            job.extraArgs = m_frame->m_extraArgs;
            job.audioArgs = m_frame->m_audioArgs;
            job.videoArgs = m_frame->m_videoArgs;
            job.startSec = m_frame->m_startSec;
            job.toFileEnd = m_frame->EndIsFileEnd();
        }
        // An end of 0 means the length is unknown: convert the whole file.
        job.spanSec = (m_frame && m_frame->m_endSec > 0) ? m_spanSec : 0;
        m_outputPath = ReserveOutputPath(folder, job.source, job.extension);
        m_temporaryPath = TemporaryPath(m_outputPath);
        m_process->StartRun(mode, m_rowId, m_outputPath, job.spanSec, m_file.GetName());
        m_process->SetTemporaryPath(m_temporaryPath, job.source, job.extension);
        started = Launch(ConversionCommand(job, m_temporaryPath), &m_pid, "FFmpeg");
        break;
    }

    case ID_WARM_UP:
        m_playing = true;
        m_process->StartRun(mode, m_rowId, wxString(), 0, wxString());
        started = Launch(WarmUpCommand(), nullptr, nullptr);
        break;

    default:
        return false;
    }

    if (started)
    {
        // The dialog, with its Cancel, is there from the start: a FFmpeg
        // that hangs before its first progress line can still be stopped.
        if (mode == ID_CONVERT)
            m_process->OpenProgress();
        m_process->ReadOutput();
    }
    return started;
}

void MPlayer::SetCancelRequested(bool cancel)
{
    m_cancelRequested = cancel;
    if (m_process)
        m_process->SetCancelRequested(cancel);
}

void MPlayer::OnIdle(wxIdleEvent& event)
{
    if (m_process && !m_shutDown && m_process->ReadOutput())
        event.RequestMore();
}

void MPlayer::OnDrainTimer(wxTimerEvent&)
{
    if (m_process && !m_shutDown)
        m_process->ReadOutput();
    if (m_process && !m_shutDown)
        m_process->ShowPendingProgress();
    if (m_process && !m_shutDown)
        m_process->PollCancel();
}

void MPlayer::OnChildEnded()
{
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

    MediaFrame* frame = m_frame.get();
    if (frame)
    {
        if (frame->m_player == this)
            frame->m_player = nullptr;

        // A probe or a preview that ends while a conversion runs, or a probe
        // that ends while a preview plays, must not hand the window back as
        // if that run were over.
        const bool otherRunHolds = frame->OtherRunHoldsWindow(this);
        if (frame->m_preview == this)
            frame->m_preview = nullptr;
        if (frame->m_conversion == this)
            frame->m_conversion = nullptr;
        if (!otherRunHolds)
        {
            frame->m_converting = false;
            frame->m_deleteButton->Enable(true);
            frame->m_addButton->Enable(true);
            frame->m_statusPicture->SetBitmap(frame->m_idleBitmap);
            if (!m_probing && frame->m_selectedRow != -1)
                frame->m_playButton->Enable(true);
        }
    }

    // The ids are cleared as soon as the child's end is reported, so a kill
    // never reaches a process that merely got the same id later.
    const bool conversionRuns = m_mode == ID_CONVERT && m_pid != 0;
    if (m_pid != 0)
        wxKill(m_pid, wxSIGKILL, nullptr, wxKILL_NOCHILDREN);
    if (m_playPid != 0)
        wxKill(m_playPid, wxSIGKILL, nullptr, wxKILL_NOCHILDREN);
    m_pid = 0;
    m_playPid = 0;
    // A conversion stopped before its end leaves no partial file, also when
    // the program ends before the end of the killed FFmpeg is reported.
    if (conversionRuns)
        DiscardOutput(m_temporaryPath);

    Destroy();
}

void MPlayer::ShutDownAll()
{
    const std::set<MPlayer*> live = LiveControllers();
    for (MPlayer* controller : live)
    {
        controller->m_frame = nullptr;
        controller->ShutDown();
    }
}

size_t MPlayer::LiveCount()
{
    return LiveControllers().size();
}
