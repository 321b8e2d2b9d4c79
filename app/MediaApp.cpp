#include "app/MediaApp.h"

#include "app/AppPaths.h"
#include "app/SingleInstance.h"
#include "app/ToolkitSetup.h"
#include "app/Icon.h"
#include "mainwin/MediaFrame.h"
#include "runner/MPlayer.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/splash.h>
#include <wx/utils.h>

#include <csignal>
#include <exception>
#include <string>

#include <unistd.h>

namespace
{
// Called by the toolkit from its event loop, not inside the signal itself,
// so it may do anything the program does.
void EndOnSignal(int)
{
    if (mediaApp* app = dynamic_cast<mediaApp*>(wxTheApp))
        app->EndProgram();
}

// How long a modal box may hold the program up once it has been told to end.
const int kEndGraceMilliseconds = 1500;
}

wxString UnexpectedErrorText(const char* what)
{
    return _("An unexpected error has occurred and\nTarnwick may need to close\n\n") +
           wxString::FromUTF8(what ? what : "");
}

mediaApp::mediaApp() = default;
mediaApp::~mediaApp() = default;

bool mediaApp::OnInit()
{
    wxSetAssertHandler(nullptr);
    SetUpToolkit();
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        SetSignalHandler(signal, EndOnSignal);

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
    for (int tenth = 0; tenth < m_splashSeconds * 10 && !m_ending; ++tenth)
    {
        wxMilliSleep(100);
        wxSafeYield();
    }
    if (m_ending)
    {
        // Told to end while starting: the main window goes before it shows.
        if (m_frame)
            m_frame->Destroy();
        CallAfter([this] { ExitMainLoop(); });
        return true;
    }
    m_frame->Show();

    // Later starts hand their files here; a file given now is added now.
    m_instanceServer = std::make_unique<InstanceServer>([this](const wxArrayString& paths) {
        if (!m_frame)
            return;
        if (!paths.empty())
            m_frame->AddPaths(paths);
        m_frame->BringToFront();
    });
    m_instanceServer->Listen();
    wxArrayString given;
    for (int i = 1; i < argc; ++i)
    {
        wxFileName path(argv[i]);
        path.MakeAbsolute();
        given.Add(path.GetFullPath());
    }
    if (!given.empty())
        m_frame->AddPaths(given);
    return true;
}

void mediaApp::EndProgram()
{
    if (m_ending)
        return;
    m_ending = true;
    // The children go at once, whatever happens next.
    MPlayer::ShutDownAll();

    m_endTimer.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
        MPlayer::ShutDownAll();
        AppPaths::RemoveTempDir();
        _exit(0);
    });
    m_endTimer.StartOnce(kEndGraceMilliseconds);

    // Starting up: OnInit finishes the job.
    if (!IsMainLoopRunning())
        return;
    if (m_frame)
        m_frame->Close(true);
    else
        ExitMainLoop();
}

int mediaApp::OnExit()
{
    m_instanceServer.reset();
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
    wxMessageBox(UnexpectedErrorText(what.c_str()), _("Error..."), wxOK | wxICON_ERROR);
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
