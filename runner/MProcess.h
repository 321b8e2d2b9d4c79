// The child-process object of a tool controller: reads the child's standard
// output and standard error, turns what it finds into results for the run's
// view (file type, duration, error markers, the preview position, the
// conversion's progress and state), and winds the run up when the child
// ends.
//
// It keeps its own copy of what the end of a run needs (view, row, mode,
// output file, cancel request), because a command may shut the controller
// down before the child's end is reported. It deletes itself once that end
// has been handled.
#pragma once

#include "runner/LineReader.h"
#include "runner/RunView.h"

#include <wx/process.h>
#include <wx/progdlg.h>
#include <wx/weakref.h>

#include <deque>
#include <memory>

class MPlayer;
class OutputFile;
class RunView;

class MProcess : public wxProcess
{
public:
    explicit MProcess(MPlayer* owner);
    ~MProcess() override;

    void OnTerminate(int pid, int status) override;

    // Reads what the child has written so far and interprets every complete
    // line. Returns true if anything was read. Never waits.
    bool ReadOutput();

    // FFmpeg has started: the row is "converting" and, for a conversion of
    // its own, the progress dialog opens at once, so that a FFmpeg that
    // hangs before its first progress line can still be cancelled.
    void BeginConversion(bool ownDialog);
    // Stops the conversion (see MPlayer::Cancel).
    void Cancel();

    void UpdateProgress();
    // Acts on a Cancel pressed while no progress line arrives (a tool that
    // hangs): the drain timer asks.
    void PollCancel();
    // Shows the newest progress that a recent redraw held back.
    void ShowPendingProgress();

    // Run facts, copied from the controller when the run starts.
    void StartRun(int mode, long rowId, const wxString& outputPath, float spanSec,
                  const wxString& name);
    // Where FFmpeg writes; named once the run has finished, removed otherwise.
    void SetOutput(const std::shared_ptr<OutputFile>& output) { m_output = output; }
    // The source and the output as the tool was given them: never read
    // for error markers.
    void SetPaths(const wxString& source, const wxString& toolOutput)
    {
        m_sourcePath = source;
        m_toolOutputPath = toolOutput;
    }
    // The finished file takes its source's modification time.
    void SetKeepDates(bool keep) { m_keepDates = keep; }
    // The child's end has been reported (its results may still be unread).
    bool HasEnded() const { return m_ended; }
    // The command line as shown in a failure's details.
    void SetCommandLine(const wxString& commandLine) { m_commandLine = commandLine; }
    // The controller is gone; the end of the child is still handled.
    void DetachOwner() { m_owner = nullptr; }

    wxWeakRef<MPlayer> m_owner;
    RunViewRef m_view;
    bool m_progressShown = false;
    wxWeakRef<wxProgressDialog> m_progress;
    bool m_progressGone = false;     // destroyed by a cancel
    wxString m_value;
    wxLongLong m_lastProgressUpdate = 0; // when the dialog was last redrawn
    bool m_progressPending = false;

private:
    void HandleOutputLine(const wxString& line);
    void HandleErrorLine(const wxString& line);
    // The probe's whole output has been read: its result goes to the row.
    void ShowProbe();
    void FinishConversion(int status);
    void CloseProgress();
    void OpenProgress();
    // Why a conversion that was not cancelled failed, in a line or two.
    wxString FailureReason(int status) const;

    LineReader m_out;
    // A probe's JSON, collected until FFprobe ends. A few streams take a few
    // KB; the limit only guards against a file that claims thousands.
    std::string m_probeJson;
    static constexpr size_t kProbeJsonLimit = 4 << 20;
    LineReader m_err;
    // A conversion's last lines, for the details of a failure.
    std::deque<wxString> m_recentLines;
    static constexpr size_t kRecentLineLimit = 200;
    bool m_reading = false;
    bool m_ended = false;
    int m_status = 0;

    int m_mode = 0;
    long m_rowId = -1;
    wxString m_outputPath;
    std::shared_ptr<OutputFile> m_output;
    wxString m_sourcePath;
    wxString m_toolOutputPath;
    float m_spanSec = 0;
    wxString m_name;
    wxString m_commandLine;
    bool m_ownDialog = true;
    bool m_keepDates = false;
    bool m_cancelRequested = false;
    wxString m_markerMessage; // a marker's message, for a failed conversion
    wxString m_writeError;    // FFmpeg could not write its output
    wxString m_failureReason; // reported once the run has been wound up
};
