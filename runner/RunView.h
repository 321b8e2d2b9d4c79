// The one channel from a tool run to the window it works for. The main
// window implements it; a run knows nothing else of the window, so it can
// run against any view (the tests use a small fake one).
//
// Results name their row by its stable id (see MediaFrame::RowIdOf): a run
// finds its row again after other rows were deleted, and its results are
// dropped when the row itself is gone.
#pragma once

#include <wx/string.h>

#include <memory>

class MPlayer;
class wxWindow;
struct ErrorMarker;
struct ProbeResult;

// How a row's conversion stands.
enum class RowState
{
    Converting,
    Finished,
    Failed,
    Cancelled
};

// Why a conversion failed, for the user and for a bug report.
struct RunFailure
{
    long rowId = -1;
    wxString name;        // the source's name without folder and extension
    wxString reason;      // why, in a line or two
    wxString message;     // "The conversion of '<name>' failed:\n\n<reason>"
    wxString commandLine; // the FFmpeg command in its one-line form
    wxString output;      // the last lines FFmpeg wrote
};

class RunView
{
public:
    RunView() : m_alive(std::make_shared<RunView*>(this)) {}
    RunView(const RunView&) = delete;
    RunView& operator=(const RunView&) = delete;
    virtual ~RunView() = default;

    // A run may outlive its view (a child's end is reported after the
    // window has gone): it holds the view through this.
    std::weak_ptr<RunView*> Handle() const { return m_alive; }

    // A probe read the file's container format, length and streams: the row
    // is "ready".
    virtual void ShowProbe(long rowId, const ProbeResult& probe) = 0;
    // A probe's tool has ended; `lastError` is the last line it wrote to its
    // error output that says something (empty if none). A row the probe
    // found nothing for must not wait any longer.
    virtual void ProbeEnded(long rowId, const wxString& lastError) = 0;
    // A probe met one of the error markers: the row is "error".
    virtual void ShowErrorMarker(long rowId, const ErrorMarker& marker) = 0;
    // A conversion's row: its status word, picture and colour.
    virtual void ShowRowState(long rowId, RowState state) = 0;
    // A conversion got this far into its span (seconds of output).
    virtual void ShowConversionTime(long rowId, float seconds) = 0;
    // The preview's (or the start-up run's) position.
    virtual void ShowPreviewPosition(const wxString& timeText, int seconds) = 0;
    // A conversion that was not cancelled failed. Reported after its run
    // has ended.
    virtual void ReportFailure(const RunFailure& failure) = 0;
    // The run's controller has been shut down: the window takes back what
    // the run held. Called exactly once for every controller.
    virtual void RunEnded(MPlayer* run) = 0;
    // Dialogs of runs (the progress dialog) belong to this window.
    virtual wxWindow* DialogParent() = 0;

private:
    std::shared_ptr<RunView*> m_alive;
};

// A run's hold on its view: empty once the view has gone.
class RunViewRef
{
public:
    RunViewRef() = default;
    RunViewRef(RunView* view) : m_view(view ? view->Handle() : std::weak_ptr<RunView*>()) {}
    RunView* get() const
    {
        const std::shared_ptr<RunView*> alive = m_view.lock();
        return alive ? *alive : nullptr;
    }

private:
    std::weak_ptr<RunView*> m_view;
};
