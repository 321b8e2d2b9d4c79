// Runs the GUI tests inside the toolkit's real main loop. Test discovery
// (--gtest_list_tests) is answered before the toolkit starts, so it works
// without a display.
#include "app/ToolkitSetup.h"
#include "app/MediaApp.h"
#include "tests/support/Install.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/TestHooks.h"

#include <gdk/gdk.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <cstdio>
#include <cstdlib>
#include <memory>


namespace
{
int g_result = 1;

// A dialog shown outside any expectation fails the test and is cancelled.
class UnexpectedDialogHook : public wxModalDialogHook
{
protected:
    int Enter(wxDialog* dialog) override
    {
        ADD_FAILURE() << "unexpected dialog: " << dialog->GetTitle().utf8_str().data();
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

class TestApp : public mediaApp
{
public:
    bool OnInit() override
    {
        wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                              const wxString& msg) {
            ADD_FAILURE_AT(file.utf8_str().data(), line)
                << "wx assertion in " << func.utf8_str().data() << ": " << cond.utf8_str().data() << " "
                << msg.utf8_str().data();
        });
        SetUpToolkit();
        SetExitOnFrameDelete(false);
        m_hook.Register();
        CallAfter([this] {
            g_result = RUN_ALL_TESTS();
            ExitMainLoop();
        });
        return true;
    }

private:
    UnexpectedDialogHook m_hook;
};
}

wxIMPLEMENT_APP_NO_MAIN(TestApp);

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    // A test that pops up lists, takes grabs or sends synthetic input runs
    // on an X server of its own: tests running meanwhile share no pointer,
    // keyboard or grab with it.
    std::unique_ptr<PrivateDisplay> own;
    if (OnOwnDisplay())
    {
        own = std::make_unique<PrivateDisplay>();
        if (own->Name().empty())
        {
            fprintf(stderr, "no X server of its own could be started (Xvfb)\n");
            return 1;
        }
        setenv("DISPLAY", own->Name().c_str(), 1);
        SetServerChild(own->Pid());
    }
    gdk_set_allowed_backends("x11");
    // Every window test has its own configuration folder (FrameTest); this
    // one holds whatever runs outside them, never the user's.
    char config[] = "/tmp/tarnwick-test-config-XXXXXX";
    if (mkdtemp(config))
        setenv("XDG_CONFIG_HOME", config, 1);
    wxEntry(argc, argv);
    wxFileName::Rmdir(config, wxPATH_RMDIR_RECURSIVE);
    return g_result;
}
