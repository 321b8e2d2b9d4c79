#include "runner/Execute.h"

#include "app/AppPaths.h"
#include "runner/Spawn.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include <iterator>
#include <string>
#include <vector>

namespace
{
// util-linux's setpriv (always there on Debian) sets a parent-death signal
// and then execs the tool, so the child keeps its process id and dies with
// the program even when the program is killed outright or crashes. The
// toolkit forks for us, so this is the one place where it can be set.
const char* const kParentDeathWrapper = "/usr/bin/setpriv";
const char* const kParentDeathArgs[] = {"--pdeathsig", "KILL", "--"};
}

long ExecuteTool(const ArgVector& argv, int flags, wxProcess* process, const std::vector<int>& inherit)
{
    // A tool that is there but may not be run would fail only inside the
    // child, and its end would look like a failure of the tool's own work;
    // it is a launch failure.
    if (argv.empty() || !wxFileName::IsFileExecutable(argv[0].text))
        return (flags & wxEXEC_SYNC) ? -1 : 0;

    // The words of the command, behind the parent-death wrapper when it is
    // there (looked for once).
    static const bool wrapped = wxFileName::IsFileExecutable(kParentDeathWrapper);
    std::vector<wxString> words;
    if (wrapped)
    {
        words.push_back(kParentDeathWrapper);
        words.insert(words.end(), std::begin(kParentDeathArgs), std::end(kParentDeathArgs));
    }
    for (const Arg& a : argv)
        words.push_back(a.text);

    // A run that reports its end starts without copying the program.
    if (process && !(flags & wxEXEC_SYNC))
    {
        std::vector<std::string> bytes;
        for (const wxString& w : words)
            bytes.push_back(std::string(w.fn_str()));
        return SpawnTool(bytes, AppPaths::InstallDir(), process, inherit);
    }

    std::vector<const wchar_t*> raw;
    for (const wxString& w : words)
        raw.push_back(w.wc_str());
    raw.push_back(nullptr);
    wxExecuteEnv env;
    env.cwd = AppPaths::InstallDir();
    return wxExecute(raw.data(), flags, process, &env);
}

wxString BlockedMessage(const wxString& tool)
{
    return wxString::Format(_("%s is being blocked or is missing. If this problem\npersists verify it's "
                              "not being blocked by your firewall\nor try reinstalling this software."),
                            tool);
}
