/*
 * Drives the event loop from test code: waiting polls a condition between yields, and commands are
 * processed synchronously as events.
 */
#include "tests/support/Gui.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

bool WaitFor(const std::function<bool()>& done, int timeoutMs)
{
    wxStopWatch watch;
    while (!done())
    {
        // After the timeout the condition is checked once more, so a late success still counts.
        if (watch.Time() > timeoutMs)
            return done();
        wxYield();
        wxMilliSleep(5);
    }
    return true;
}

void Pump(int ms)
{
    WaitFor([] { return false; }, ms);
}

void Click(wxWindow* window, int id)
{
    wxWindow* control = window->FindWindow(id);
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(control ? control : window);
    window->GetEventHandler()->ProcessEvent(event);
}

void Menu(wxWindow* window, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}
