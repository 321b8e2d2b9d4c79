#include "runner/Execute.h"

#include "app/AppPaths.h"

#include <wx/filename.h>

#include <vector>

long ExecuteTool(const ArgVector& argv, int flags, wxProcess* process)
{
    // A tool that is there but may not be run would fail only inside the
    // child, and its end would look like a failure of the tool's own work;
    // it is a launch failure.
    if (argv.empty() || !wxFileName::IsFileExecutable(argv[0].text))
        return (flags & wxEXEC_SYNC) ? -1 : 0;

    std::vector<wxString> words;
    for (const Arg& a : argv)
        words.push_back(a.text);
    std::vector<const wchar_t*> raw;
    for (const wxString& w : words)
        raw.push_back(w.wc_str());
    raw.push_back(nullptr);

    wxExecuteEnv env;
    env.cwd = AppPaths::InstallDir();
    return wxExecute(raw.data(), flags, process, &env);
}
