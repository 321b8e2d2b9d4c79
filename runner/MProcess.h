// The child-process object of a tool controller: reads the child's standard
// output and standard error, turns what it finds into list cells, status
// words, the preview position and the conversion progress, and writes the
// final result of a run when the child ends.
//
// It keeps its own copy of what the end of a run needs (main window, row,
// mode, output file, cancel request), because a command may shut the
// controller down before the child's end is reported. It deletes itself once
// that end has been handled.
#pragma once

#include "runner/LineReader.h"

#include <wx/process.h>
#include <wx/progdlg.h>
#include <wx/weakref.h>

class MPlayer;
class MediaFrame;

class MProcess : public wxProcess
{
public:
    explicit MProcess(MPlayer* owner);
    ~MProcess() override;

    void OnTerminate(int pid, int status) override;

    // Reads what the child has written so far and interprets every complete
    // line. Returns true if anything was read. Never waits.
    bool ReadOutput();

    void UpdateProgress();
    // Opens the dialog before FFmpeg's first progress line, so that a
    // FFmpeg that hangs before it can still be cancelled.
    void OpenProgress();
    // Acts on a Cancel pressed while no progress line arrives (a tool that
    // hangs): the drain timer asks.
    void PollCancel();
    // Shows the newest progress that a recent redraw held back.
    void ShowPendingProgress();

    // Run facts, copied from the controller when the run starts.
    void StartRun(int mode, long rowId, const wxString& outputPath, float spanSec,
                  const wxString& name);
    // The hidden file FFmpeg writes; renamed to the output path once the
    // run has finished, removed otherwise.
    void SetTemporaryPath(const wxString& path, const wxString& source, const wxString& extension);
    void SetCancelRequested(bool cancel) { m_cancelRequested = cancel; }
    // The controller is gone; the end of the child is still handled.
    void DetachOwner() { m_owner = nullptr; }

    wxWeakRef<MPlayer> m_owner;
    wxWeakRef<MediaFrame> m_frame;
    long m_row = -1;                 // the run's row, looked up from m_rowId
    bool m_progressShown = false;
    wxWeakRef<wxProgressDialog> m_progress;
    bool m_progressGone = false;     // destroyed by a cancel
    wxString m_value;
    wxLongLong m_lastProgressUpdate = 0; // when the dialog was last redrawn
    bool m_progressPending = false;

    const wxString& ErrorTail() const { return m_err.Tail(); }
    bool HasEnded() const { return m_ended; }
    int ExitStatus() const { return m_status; }

private:
    void HandleOutputLine(const wxString& line);
    void HandleErrorLine(const wxString& line);
    void ApplyErrorMarker(long row, size_t marker);
    void FinishConversion(int status);
    void CloseProgress();
    void OnCancelPressed();
    wxString FailureReason(int status) const;
    long CurrentRow() const;

    LineReader m_out;
    LineReader m_err;
    bool m_reading = false;
    bool m_ended = false;
    int m_status = 0;

    int m_mode = 0;
    long m_rowId = -1;
    wxString m_outputPath;
    wxString m_temporaryPath;
    wxString m_source;
    wxString m_extension;
    float m_spanSec = 0;
    wxString m_name;
    bool m_cancelRequested = false;
    wxString m_markerMessage; // a marker's message, for a failed conversion
    wxString m_writeError;    // FFmpeg could not write its output
    wxString m_failureReason; // shown once the run has been wound up
};
