// A conversion to a target size. To the window it is one conversion
// controller like any other (one row, one progress, one end, Cancel); inside
// it runs FFmpeg once per pass, each pass as a plain controller whose view is
// this run: a first pass that only gathers statistics, the encode, and, when
// the finished file is above the target or well below it, up to two more
// encodes at a bitrate computed from the misses. The passes write into a
// private folder beside the output; only the largest file within the target
// gets the output name.
#pragma once

#include "runner/FitPlan.h"
#include "runner/MPlayer.h"

#include <wx/timer.h>
#include <wx/weakref.h>

#include <vector>

// A controller for `job`: a target-size run when the job has a target, a
// plain conversion otherwise.
MPlayer* NewConversionController(RunView* view, const wxString& path, const ConversionJob& job);

// Why `job` cannot meet its target for the file `path` ("...the smallest size
// that works for this file is 0.42 MB."); empty when it can (or has no target).
wxString FitSizeRefusal(const ConversionJob& job, const wxString& path);

class FitSizeRun : public MPlayer, public RunView
{
public:
    FitSizeRun(RunView* view, const wxString& path);
    ~FitSizeRun() override;

    bool Run(int mode, const wxString& folder) override;
    // The run's end (also a cancel and the program's end): the running pass
    // is stopped and the private folders go.
    bool Destroy() override;

    // FFmpeg runs so far, and the size of the file kept.
    int PassesTaken() const { return m_passesTaken; }
    double ReachedBytes() const { return m_reachedBytes; }
    // The video bitrate of the encode that made the file kept (bits per second).
    double VideoBitrate() const { return m_keptBitrate; }
    // Where the file went (empty until it is named).
    const wxString& FinalPath() const { return m_finalPath; }

    // What the passes report.
    void ShowProbe(long, const ProbeResult&) override {}
    void ProbeEnded(long, const wxString&) override {}
    void ShowErrorMarker(long, const ErrorMarker&) override {}
    void ShowRowState(long rowId, RowState state) override;
    void ShowConversionTime(long rowId, float seconds) override;
    void ShowPreviewPosition(const wxString&, int) override {}
    void ReportFailure(const RunFailure& failure) override;
    void RunEnded(MPlayer* run) override;
    wxWindow* DialogParent() override;

private:
    void StartPass(int pass);
    void PassDone();
    void PassFailed();
    // The first pass's sound, measured: the encode's bitrate is planned
    // again with it. False when the target cannot be met after all.
    bool MeasureSound();
    void Succeed();
    void Fail(const wxString& reason);
    void Progress(float workSeconds);
    void OnTimer(wxTimerEvent& event);
    void CleanUp();
    void SetTotalWork(float seconds);

    RunViewRef m_outer;
    ConversionJob m_job;
    wxString m_source;
    wxString m_folder;
    wxString m_name;
    FitRequest m_request;
    FitPlan m_plan;
    const FitCodec* m_codec = nullptr;
    double m_bitrate = 0;
    wxString m_statsDir;
    wxString m_workDir;

    wxWeakRef<MPlayer> m_pass;
    int m_passNumber = 0;
    RowState m_passState = RowState::Converting;
    RunFailure m_passFailure;
    bool m_passReported = false;
    wxString m_lastOutput;
    std::vector<FitTry> m_tries; // the encodes so far
    wxString m_keptOutput;       // the largest of them within the target
    double m_keptBitrate = 0;
    int m_passesTaken = 0;
    double m_reachedBytes = 0;
    wxString m_finalPath;

    float m_doneWork = 0;   // seconds of span encoded by the passes that ended
    float m_totalWork = 0;  // the same for every pass planned so far
    bool m_ownDialog = true;
    bool m_updating = false;
    bool m_ending = false;
    wxTimer m_timer;
};
