#include "settings/BorderRun.h"

#include "runner/Execute.h"
#include "runner/LineReader.h"
#include "runner/Spawn.h"

#include <wx/intl.h>
#include <wx/process.h>
#include <wx/progdlg.h>
#include <wx/time.h>
#include <wx/utils.h>

namespace
{
class Measurement : public wxProcess
{
public:
    Measurement() : wxProcess(nullptr, wxID_ANY) { Redirect(); }
    void OnTerminate(int, int) override { m_ended = true; }
    bool m_ended = false;
};

// Reads whatever the run has written so far; its pipes never fill up.
void Drain(Measurement& run, LineReader& err, std::vector<wxString>* lines)
{
    LineReader out;
    std::vector<wxString> ignored;
    out.Drain(run.GetInputStream(), ignored);
    err.Drain(run.GetErrorStream(), *lines);
}

const int kStepMilliseconds = 20;
}

BorderRunEnd RunBorderDetection(wxWindow* parent, const ArgVector& argv, int limitMs,
                                std::vector<wxString>* errorLines)
{
    // Its end is reported by the event loop; it lives until then.
    Measurement* run = new Measurement;
    const long pid = ExecuteTool(argv, wxEXEC_ASYNC, run);
    if (pid == 0)
    {
        delete run;
        return BorderRunEnd::NotStarted;
    }

    BorderRunEnd end = BorderRunEnd::Ended;
    LineReader err;
    {
        wxProgressDialog dialog(_("Remove Border"), _("Measuring the black borders..."), 100, parent,
                                wxPD_APP_MODAL | wxPD_CAN_ABORT);
        const wxLongLong started = wxGetLocalTimeMillis();
        while (!run->m_ended)
        {
            Drain(*run, err, errorLines);
            if (!dialog.Pulse())
                end = BorderRunEnd::Stopped;
            else if (wxGetLocalTimeMillis() - started > limitMs)
                end = BorderRunEnd::TimedOut;
            if (end != BorderRunEnd::Ended)
                break;
            // The window is drawn and takes the Cancel meanwhile; everything
            // else is disabled while the dialog shows.
            wxSafeYield(&dialog, true);
            if (!run->m_ended)
                wxMilliSleep(kStepMilliseconds);
            ReapEndedTools();
        }
    }
    if (end != BorderRunEnd::Ended)
    {
        wxKill(pid, wxSIGKILL, nullptr, wxKILL_NOCHILDREN);
        // Reported within moments of the kill.
        const wxLongLong killed = wxGetLocalTimeMillis();
        while (!run->m_ended && wxGetLocalTimeMillis() - killed < 2000)
        {
            wxMilliSleep(5);
            ReapEndedTools();
        }
    }
    Drain(*run, err, errorLines);
    err.Flush(*errorLines);
    if (run->m_ended)
        delete run;
    return end;
}
