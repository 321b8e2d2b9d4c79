// The tool controller: runs one external tool for one job step (probe,
// preview, conversion or the MPlayer start-up run), reads its output while it
// runs, and on shutdown restores the main window's controls and kills
// whatever child it still has.
//
// It is a hidden frame without parent, so it never keeps the program alive
// and can carry the program icon. A new controller is made for every run; the
// main window keeps the newest in m_player.
#pragma once

#include "runner/CommandLines.h"

#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/weakref.h>

class MediaFrame;
class MProcess;

class MPlayer : public wxFrame
{
public:
    MPlayer(MediaFrame* frame, const wxString& path);
    ~MPlayer() override;

    // Builds and starts the command line of `mode` (1001/2000 probe,
    // 2019 preview, 2001 conversion, 3000 start-up run). Returns false when
    // nothing was started; the tool's message has then been shown.
    bool Run(int mode, const wxString& folder);

    // The shutdown: restores the main window's controls, kills the children
    // and destroys this controller. Safe to call more than once; only the
    // first call acts.
    void ShutDown();
    bool IsShutDown() const { return m_shutDown; }

    long GetPid() const { return m_pid; }
    long GetPlayPid() const { return m_playPid; }
    void SetCancelRequested(bool cancel);

    // Shuts every controller still alive down; the main window calls it when
    // it goes, so the program ends and leaves no child behind.
    static void ShutDownAll();
    static size_t LiveCount();

    // The row the run belongs to (see MediaFrame::RowIdOf); -1 for none.
    void SetRowId(long rowId) { m_rowId = rowId; }
    long GetRowId() const { return m_rowId; }

    // The command line of the last run, in its one-line form.
    const wxString& GetCommandLine() const { return m_commandLine; }

    bool ShouldPreventAppExit() const override { return false; }

    wxWeakRef<MediaFrame> m_frame;
    wxFileName m_file;
    bool m_probing = false;
    bool m_playing = false;
    float m_spanSec = 0;
    MProcess* m_process = nullptr;
    wxString m_outputPath;     // the visible name a finished conversion gets
    wxString m_temporaryPath;  // what FFmpeg writes until then
    long m_pid = 0;
    long m_playPid = 0;
    bool m_cancelRequested = false;
    int m_mode = 0;

    // Called by the process object once its child has ended.
    void OnChildEnded();

private:
    bool Launch(const ArgVector& argv, long* pid, const char* toolName);
    void OnIdle(wxIdleEvent& event);
    void OnDrainTimer(wxTimerEvent& event);

    wxTimer m_drainTimer;
    long m_rowId = -1;
    bool m_shutDown = false;
    bool m_launched = false;
    wxString m_commandLine;

    wxDECLARE_EVENT_TABLE();
};
