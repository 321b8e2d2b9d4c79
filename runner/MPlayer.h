// The tool controller: runs one external tool for one job step (probe,
// preview, conversion or the MPlayer start-up run), reads its output while it
// runs, and on shutdown kills whatever child it still has and tells its view
// that the run is over.
//
// It is a hidden frame without parent, so it never keeps the program alive
// and can carry the program icon. A new controller is made for every run.
// It reaches the window only through its RunView.
#pragma once

#include "runner/CommandLines.h"
#include "runner/RunModes.h"
#include "runner/RunView.h"

#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <memory>

class MProcess;
class OutputFile;
class wxProgressDialog;

class MPlayer : public wxFrame
{
public:
    MPlayer(RunView* view, const wxString& path);
    ~MPlayer() override;

    // What a conversion converts: everything but the source and the folder,
    // which the controller and Run give.
    void SetJob(const ConversionJob& job) { m_job = job; }
    const ConversionJob& GetJob() const { return m_job; }
    // Where a preview draws and where it starts.
    void SetPreview(unsigned long windowId, int fromSec);
    // A conversion shows its own progress dialog unless it is one of many
    // (the batch shows one dialog for all).
    void SetOwnProgressDialog(bool own) { m_ownProgressDialog = own; }
    bool HasOwnProgressDialog() const { return m_ownProgressDialog; }

    // Builds and starts the command line of `mode` (see RunMode). Returns
    // false when nothing was started; the tool's message has then been shown.
    // A run of several passes (FitSizeRun) starts its own way.
    virtual bool Run(int mode, const wxString& folder);
    // The last Run was refused for its file alone (no free output name, a
    // folder that cannot be written): its row has failed and says why. A
    // false Run without it is the tool's: missing or blocked.
    bool RefusedForItsFile() const { return m_refusedForFile; }

    // Stops a running conversion: FFmpeg is killed, its partial output
    // removed, the row "cancelled". A conversion whose FFmpeg has already
    // ended is left to its end (a finished file is kept).
    void Cancel();

    // The shutdown: kills the children, tells the view, and destroys this
    // controller. Safe to call more than once; only the first call acts.
    void ShutDown();
    bool IsShutDown() const { return m_shutDown; }

    long GetPid() const { return m_pid; }
    long GetPlayPid() const { return m_playPid; }
    int GetMode() const { return m_mode; }

    // Shuts every controller still alive down; the main window calls it when
    // it goes, so the program ends and leaves no child behind.
    static void ShutDownAll();
    static size_t LiveCount();

    // The row the run belongs to; -1 for none.
    void SetRowId(long rowId) { m_rowId = rowId; }
    long GetRowId() const { return m_rowId; }

    // The command line of the last run, in its one-line form.
    const wxString& GetCommandLine() const { return m_commandLine; }
    // The child-process object, while the run's end is not handled yet.
    MProcess* GetProcess() const { return m_process; }
    // The conversion's own progress dialog, while it is open.
    wxProgressDialog* GetProgressDialog() const;
    // Where a conversion's file goes once it is finished.
    const wxString& GetOutputPath() const { return m_outputPath; }

    bool ShouldPreventAppExit() const override { return false; }

    // Called by the process object once its child has ended.
    void OnChildEnded();
    // The child is gone: its id may be given to another process from now on.
    void ForgetChild();

private:
    bool Launch(const ArgVector& argv, long* pid, const char* toolName, const std::vector<int>& inherit = {});
    bool StartConversion(const wxString& folder);
    void OnIdle(wxIdleEvent& event);
    void OnDrainTimer(wxTimerEvent& event);

    RunViewRef m_view;
    wxFileName m_file;
    MProcess* m_process = nullptr;
    ConversionJob m_job;
    unsigned long m_previewWindow = 0;
    int m_previewFrom = 0;
    bool m_ownProgressDialog = true;
    wxString m_outputPath;
    std::shared_ptr<OutputFile> m_output;
    long m_pid = 0;
    long m_playPid = 0;
    int m_mode = 0;

    wxTimer m_drainTimer;
    long m_rowId = -1;
    bool m_shutDown = false;
    bool m_refusedForFile = false;
    bool m_launched = false;
    wxString m_commandLine;

    friend class MProcess;

    wxDECLARE_EVENT_TABLE();
};
