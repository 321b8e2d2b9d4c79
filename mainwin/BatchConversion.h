// "Convert all": every convertible row of the list converted as a whole
// file with the chosen format, up to a set number of conversions at once,
// under one progress dialog, with one summary at the end.
//
// Each file is converted by its own controller, started exactly as a single
// conversion is, but without a dialog of its own: its progress comes back as
// conversion times, which this batch sums into its one dialog. The window
// routes the reports of the batch's rows here.
#pragma once

#include "runner/CommandLines.h"
#include "runner/RunView.h"

#include <wx/event.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <deque>
#include <map>
#include <set>
#include <vector>

class MediaFrame;
class MPlayer;
class wxProgressDialog;

class BatchConversion : public wxEvtHandler
{
public:
    // `format` holds the chosen format's arguments; every file converts as a
    // whole (no start, no span).
    BatchConversion(MediaFrame* frame, const ConversionJob& format, const wxString& folder, int limit);
    ~BatchConversion() override;

    // Every output goes next to its source instead of below the folder.
    void SetNextToSource(bool on) { m_nextToSource = on; }
    // A row to convert; `seconds` is its length (0 when unknown), used only
    // for the overall percentage.
    void Queue(long rowId, float seconds);
    // A row still being probed: it joins once its probe finds it "ready".
    void Await(long rowId);
    // Opens the dialog and starts the first conversions.
    void Start();

    bool HasRow(long rowId) const;
    // What the window routes here.
    void ProbeReady(long rowId, float seconds);
    void ProbeEnded(long rowId);
    void ShowConversionTime(long rowId, float seconds);
    void RowFinished(long rowId, bool converted);
    void ReportFailure(const RunFailure& failure);
    void RunEnded(MPlayer* run);

    // Stops every running conversion; rows not started stay as they were.
    void Cancel();

    // Nothing runs, waits or is queued any more.
    bool IsDone() const { return m_running.empty() && m_queue.empty() && m_awaited.empty(); }
    // The dialog is being redrawn: it lets the toolkit run meanwhile, so the
    // batch must not be wound up from inside.
    bool IsUpdating() const { return m_updating; }
    // The one message at the end; none after a cancel unless a file failed.
    void ShowSummary();

    // The conversions running now, and how many have been started at most
    // at one time.
    size_t RunningCount() const { return m_running.size(); }
    wxProgressDialog* GetDialog() const;
    // How the batch ended, for the desktop notification.
    int ConvertedCount() const { return m_converted; }
    int FailedCount() const { return static_cast<int>(m_failedRows.size()); }

private:
    struct Running
    {
        long rowId;
        wxString name;
        float seconds; // reached so far
    };

    void StartMore();
    // A row whose output folder cannot be made counts as failed.
    void FolderFailed(long rowId, const wxString& path, const wxString& why);
    void CheckDone();
    void UpdateDialog(bool force);
    void OnTimer(wxTimerEvent& event);

    MediaFrame* m_frame;
    ConversionJob m_format;
    wxString m_folder;
    bool m_nextToSource = false;
    size_t m_limit;

    std::deque<long> m_queue;
    std::set<long> m_awaited;
    std::map<long, float> m_lengths;          // row -> length in seconds
    std::map<MPlayer*, Running> m_running;
    float m_doneSeconds = 0;                  // lengths of the rows that ended
    float m_totalSeconds = 0;
    int m_total = 0;
    int m_ended = 0;
    int m_converted = 0;
    std::vector<std::pair<long, wxString>> m_failedRows; // row and file name
    std::map<long, RunFailure> m_failures;
    bool m_cancelled = false;
    bool m_toolFailed = false; // FFmpeg could not be started: no more starts
    bool m_endPosted = false;
    bool m_updating = false;

    wxWeakRef<wxProgressDialog> m_dialog;
    wxTimer m_timer;
    wxLongLong m_lastDraw = 0;
};
