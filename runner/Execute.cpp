#include "runner/Execute.h"

#include "app/AppPaths.h"

#include <vector>

long ExecuteTool(const ArgVector& argv, int flags, wxProcess* process)
{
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
