// The common start of a benchmark program: the toolkit set up as the
// program sets it up, the benchmark run once from inside the real main loop
// with its command-line words, and its result returned as the exit status.
// Each benchmark defines BenchBody and includes this header once.
#pragma once

#include "app/ToolkitSetup.h"

#include <gdk/gdk.h>
#include <wx/app.h>
#include <wx/filename.h>

#include <cstdio>
#include <cstdlib>

// The benchmark: `args` are the words after the program's name.
int BenchBody(const wxArrayString& args);

namespace
{
int g_benchResult = 1;

class BenchApp : public wxApp
{
public:
    bool OnInit() override
    {
        wxSetAssertHandler(nullptr);
        setvbuf(stdout, nullptr, _IOLBF, 0);
        SetUpToolkit();
        SetExitOnFrameDelete(false);
        CallAfter([this] {
            wxArrayString args;
            for (int i = 1; i < argc; ++i)
                args.Add(argv[i]);
            g_benchResult = BenchBody(args);
            ExitMainLoop();
        });
        return true;
    }
};
}

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    gdk_set_allowed_backends("x11");
    // The user's remembered choices stay out of the measurement, and the
    // benchmark's out of the user's configuration.
    char config[] = "/tmp/tarnwick-bench-config-XXXXXX";
    if (mkdtemp(config))
        setenv("XDG_CONFIG_HOME", config, 1);
    wxEntry(argc, argv);
    wxFileName::Rmdir(config, wxPATH_RMDIR_RECURSIVE);
    return g_benchResult;
}
