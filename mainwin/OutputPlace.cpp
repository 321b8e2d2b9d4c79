/*
 * Works out where a row's output goes and creates any sub-folders it needs below the base.
 * OutputFolderFor only joins strings. MakeSubFolders walks down one level at a time with openat,
 * each step relative to the handle of the last, so no level is looked up again by path and no link
 * is entered.
 */
#include "mainwin/OutputPlace.h"

#include <wx/filename.h>
#include <wx/tokenzr.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

wxString OutputFolderFor(const wxString& outputDir, const wxString& subFolder, const wxString& source,
                         bool nextToSource)
{
    if (nextToSource)
    {
        const wxString own = wxFileName(source).GetPath();
        // For example, /v/a.mkv gives /v, while a bare a.mkv has an empty path and gives ".".
        return own.empty() ? wxString(".") : own;
    }
    if (subFolder.empty())
        return outputDir;
    // For example, /out with x/y gives /out/x/y, and /out/ gives the same without a doubled slash.
    return outputDir.EndsWith("/") ? outputDir + subFolder : outputDir + "/" + subFolder;
}

bool MakeSubFolders(const wxString& base, const wxString& subFolder, wxString* why)
{
    int dir = open(base.fn_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
    {
        *why = std::strerror(errno);
        return false;
    }
    // wxTOKEN_STRTOK drops empty parts, so a//b/ is made as a and then b.
    for (const wxString& part : wxStringTokenize(subFolder, "/", wxTOKEN_STRTOK))
    {
        const wxCharBuffer name = part.fn_str();
        // The names "." and "..", and names the file-system encoding cannot convert, are refused
        // before anything is made.
        if (part == "." || part == ".." || !name.data())
        {
            close(dir);
            *why = "not a plain folder name: " + part;
            return false;
        }
        // An existing entry is accepted here; the openat that follows checks that it is a real
        // folder.
        if (mkdirat(dir, name.data(), 0777) != 0 && errno != EEXIST)
        {
            *why = std::strerror(errno);
            close(dir);
            return false;
        }
        // O_NOFOLLOW: a link at this name is refused, not entered.
        const int next = openat(dir, name.data(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // errno is saved before close, which may change it.
        const int error = errno;
        close(dir);
        if (next < 0)
        {
            *why = error == ELOOP || error == ENOTDIR ? wxString::Format("%s is not a folder", part)
                                                      : wxString(std::strerror(error));
            return false;
        }
        dir = next;
    }
    close(dir);
    return true;
}
