// The application object: start-up with the splash picture, the main
// window, and the last-chance error trap.
#pragma once

#include <wx/app.h>
#include <wx/timer.h>

#include <memory>

class InstanceServer;

class MediaFrame;

class mediaApp : public wxApp
{
public:
    mediaApp();
    ~mediaApp() override;
    bool OnInit() override;
    int OnExit() override;
    void OnUnhandledException() override;
    bool OnExceptionInMainLoop() override;

    // The trap's work: the message box for the exception in flight, then
    // the shutdown of the current tool controller.
    void ReportCurrentException();

    // Ends the program as closing the main window does: every child ended,
    // a running conversion's partial file removed. SIGTERM, SIGINT and
    // SIGHUP come here, from the event loop.
    void EndProgram();

    MediaFrame* m_frame = nullptr;

protected:
    bool m_ending = false;
    // Ends the program for certain when a modal box keeps the event loop
    // from returning after EndProgram.
    wxTimer m_endTimer;

    // Seconds the splash stays before the main window shows.
    int m_splashSeconds = 3;
    // Takes the files of later starts while this window runs.
    std::unique_ptr<InstanceServer> m_instanceServer;
};

// "An unexpected error has occurred and\nTarnwick may need to close\n\n" + what.
wxString UnexpectedErrorText(const char* what);
