#include "app/MediaApp.h"

#include "app/AppPaths.h"
#include "app/ToolkitSetup.h"
#include "app/Icon.h"
#include "mainwin/MediaFrame.h"
#include "runner/MPlayer.h"

#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/splash.h>
#include <wx/utils.h>

#include <exception>
#include <string>

wxString UnexpectedErrorText(const char* what)
{
    return wxGetTranslation("An unexpected error has occurred and\nVORN may need to close\n\n") +
           wxString::FromUTF8(what ? what : "");
}

bool mediaApp::OnInit()
{
    wxSetAssertHandler(nullptr);
    SetUpToolkit();

    const wxBitmap splashPicture = LoadPicture("images/splash3_0.png");
    if (splashPicture.IsOk())
    {
        new wxSplashScreen(splashPicture, wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT, 3000, nullptr,
                           wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxSTAY_ON_TOP);
    }
    wxSafeYield();

    m_frame = new MediaFrame("Tarnwick");
    m_frame->SetIcon(ProgramIcon());
    // The program ends with its main window, whatever controllers remain.
    m_frame->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == m_frame)
        {
            m_frame = nullptr;
            ExitMainLoop();
        }
        event.Skip();
    });

    // Let the splash be seen (and painted) while the window waits.
    for (int tenth = 0; tenth < m_splashSeconds * 10; ++tenth)
    {
        wxMilliSleep(100);
        wxSafeYield();
    }
    m_frame->Show();
    return true;
}

int mediaApp::OnExit()
{
    MPlayer::ShutDownAll();
    AppPaths::RemoveTempDir();
    return wxApp::OnExit();
}

void mediaApp::ReportCurrentException()
{
    // Whatever was thrown: a library may throw something that is no
    // std::exception, and it must not end the program unreported.
    std::string what;
    try
    {
        throw;
    }
    catch (const std::exception& e)
    {
        what = e.what();
    }
    catch (...)
    {
    }
    wxMessageBox(UnexpectedErrorText(what.c_str()), wxGetTranslation("Error..."), wxOK | wxICON_ERROR);
    if (m_frame && m_frame->m_player)
        m_frame->m_player->ShutDown();
}

void mediaApp::OnUnhandledException()
{
    ReportCurrentException();
}

bool mediaApp::OnExceptionInMainLoop()
{
    ReportCurrentException();
    return true;
}
