#include "runner/OutputFile.h"

#include "runner/CommandLines.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <string>
#include <unistd.h>

wxString TemporaryPath(const wxString& finalPath)
{
    const wxFileName name(finalPath);
    wxString folder = name.GetPath();
    if (folder.empty() && finalPath.StartsWith("/"))
        folder = "/";
    const wxString prefix = folder.empty() ? wxString() : (folder.EndsWith("/") ? folder : folder + "/");
    if (!name.HasExt())
        return prefix + "." + name.GetName() + ".part";
    return prefix + "." + name.GetName() + ".part." + name.GetExt();
}

bool IsOpenByAnyProcess(const wxString& path)
{
    const wxString full = wxFileName(path).GetAbsolutePath();
    const std::string wanted(full.utf8_str());
    DIR* proc = opendir("/proc");
    if (!proc)
        return false;
    bool open = false;
    while (!open)
    {
        const dirent* entry = readdir(proc);
        if (!entry)
            break;
        if (atoi(entry->d_name) <= 0)
            continue;
        const std::string fdDir = std::string("/proc/") + entry->d_name + "/fd";
        DIR* fds = opendir(fdDir.c_str());
        if (!fds) // gone, or another user's
            continue;
        while (const dirent* fd = readdir(fds))
        {
            char target[4096];
            const std::string link = fdDir + "/" + fd->d_name;
            const ssize_t length = readlink(link.c_str(), target, sizeof(target) - 1);
            if (length > 0 && std::string(target, static_cast<size_t>(length)) == wanted)
            {
                open = true;
                break;
            }
        }
        closedir(fds);
    }
    closedir(proc);
    return open;
}

namespace
{
// Names handed to runs of this program that have not ended yet. Only the
// main thread starts and ends runs.
std::set<wxString>& ClaimedPaths()
{
    static std::set<wxString> claimed;
    return claimed;
}
}

wxString ReserveOutputPath(const wxString& folder, const wxString& source, const wxString& extension)
{
    for (int n = 0;; ++n)
    {
        const wxString path = NumberedOutputPath(folder, source, extension, n);
        if (ClaimedPaths().count(path) || wxFileName::Exists(path, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW))
            continue;
        const wxString temp = TemporaryPath(path);
        if (!wxFileName::Exists(temp, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW))
            return path;
        // A temporary that a live run still writes holds its name; one that
        // nobody writes was left by a run killed outright and goes.
        if (!IsOpenByAnyProcess(temp) && wxFileName::Exists(temp, wxFILE_EXISTS_REGULAR | wxFILE_EXISTS_NO_FOLLOW) &&
            wxRemoveFile(temp))
            return path;
    }
}

wxString ClaimOutputPath(const wxString& folder, const wxString& source, const wxString& extension)
{
    const wxString path = ReserveOutputPath(folder, source, extension);
    ClaimedPaths().insert(path);
    return path;
}

void ReleaseOutputPath(const wxString& path)
{
    ClaimedPaths().erase(path);
}

wxString CommitOutput(const wxString& tempPath, const wxString& finalPath, const wxString& source,
                      const wxString& extension)
{
    wxString target = finalPath;
    for (int attempt = 0; attempt < 1000; ++attempt)
    {
        const int rc = renameat2(AT_FDCWD, tempPath.utf8_str(), AT_FDCWD, target.utf8_str(), RENAME_NOREPLACE);
        if (rc == 0)
            return target;
        if (errno == EINVAL || errno == ENOSYS)
        {
            // A file system that cannot refuse to replace: look first.
            if (wxFileName::Exists(target, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW))
            {
                target = ReserveOutputPath(wxFileName(finalPath).GetPath(), source, extension);
                continue;
            }
            return wxRenameFile(tempPath, target, false) ? target : wxString();
        }
        if (errno != EEXIST)
            return wxString();
        target = ReserveOutputPath(wxFileName(finalPath).GetPath(), source, extension);
    }
    return wxString();
}

void DiscardOutput(const wxString& tempPath)
{
    if (!tempPath.empty() && wxFileName::Exists(tempPath, wxFILE_EXISTS_REGULAR | wxFILE_EXISTS_NO_FOLLOW))
        wxRemoveFile(tempPath);
}
