// The application object: start-up with the splash picture, the main
// window, and the last-chance error trap.
#pragma once

#include <wx/app.h>

class MediaFrame;

class mediaApp : public wxApp
{
public:
    bool OnInit() override;
    int OnExit() override;
    void OnUnhandledException() override;
    bool OnExceptionInMainLoop() override;

    // The trap's work: the message box for the exception in flight, then
    // the shutdown of the current tool controller.
    void ReportCurrentException();

    MediaFrame* m_frame = nullptr;

protected:
    // Seconds the splash stays before the main window shows.
    int m_splashSeconds = 3;
};

// "An unexpected error has occurred and\nVORN may need to close\n\n" + what.
wxString UnexpectedErrorText(const char* what);
