/*
 * Gives each conversion an output name that no other file and no running conversion holds, and has
 * the tool write into a private folder beside it. A half-written file therefore never carries the
 * final name. Prepare opens the output folder, sweeps unlocked leftover private folders, claims
 * the first free numbered name, and makes a private folder with a locked lock file. Commit later
 * moves the finished file to its claimed name without replacing anything. Discard empties and
 * removes the private folder, closes each descriptor and releases the claim.
 */
#include "runner/OutputFile.h"

#include "runner/CommandLines.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// The number of numbered names tried per folder; the refusal message quotes it as well.
const int kOutputNameLimit = 1000;

namespace
{
// Names handed to runs of this program that have not ended yet: several
// conversions start at the same moment, before any of them has a file.
// Only the main thread starts and ends runs.
std::set<wxString>& ClaimedPaths()
{
    // A name enters on a successful claim and leaves on Release, so two runs prepared together
    // never get the same name, even before either file exists.
    static std::set<wxString> claimed;
    return claimed;
}

const char* const kPrivatePrefix = ".tarnwick-";
const char* const kLockName = "lock";

wxString ErrorText(int error)
{
    return wxString(strerror(error), wxConvLocal);
}

wxString FolderOf(const wxString& folder)
{
    // Example: "out" becomes "out/", while "out/" stays as it is.
    return folder.EndsWith("/") ? folder : folder + "/";
}

std::string BaseName(const wxString& path)
{
    // Works on the file-system bytes: "a/b.mkv" gives "b.mkv", and a path without a slash comes
    // back whole.
    const std::string bytes = PathBytes(path);
    const size_t slash = bytes.rfind('/');
    return slash == std::string::npos ? bytes : bytes.substr(slash + 1);
}

int OpenFolder(const wxString& folder)
{
    // An empty folder means the current directory. O_DIRECTORY refuses anything that is not a
    // folder, and later lookups go through this descriptor rather than the name.
    return open(PathBytes(folder.empty() ? wxString(".") : folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

bool IsFree(int outFd, const wxString& path)
{
    // A name is free only if no run holds it and nothing, not even a dangling symlink, exists
    // there. Any stat error other than ENOENT also counts as taken.
    if (ClaimedPaths().count(path))
        return false;
    struct stat st;
    return fstatat(outFd, BaseName(path).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

wxString FirstFree(int outFd, const wxString& folder, const wxString& source, const wxString& extension)
{
    // One look per name, never more than the limit: a folder filled with
    // planted names costs a few milliseconds, then the run is refused.
    for (int n = 0; n < kOutputNameLimit; ++n)
    {
        const wxString path = NumberedOutputPath(folder, source, extension, n);
        if (IsFree(outFd, path))
            return path;
    }
    return wxString();
}

bool SameFile(const struct stat& a, dev_t dev, ino_t ino)
{
    return a.st_dev == dev && a.st_ino == ino;
}

// Empties and removes a private folder opened as `dirFd`, named `name` in
// `outFd`: only regular files of this user inside it, and the folder only
// while `name` still is that very folder.
void RemovePrivate(int outFd, const std::string& name, int dirFd)
{
    // The identity is taken from the open descriptor before emptying, to compare with whatever the
    // name leads to afterwards.
    struct stat dirSt;
    if (fstat(dirFd, &dirSt) != 0)
        return;
    // fdopendir takes over the descriptor it is given, so it gets a duplicate, and closedir leaves
    // dirFd open for the caller.
    if (DIR* d = fdopendir(dup(dirFd)))
    {
        while (const dirent* e = readdir(d))
        {
            struct stat st;
            // Only this user's regular files go, the lock file among them. A subfolder or link
            // inside stays, and the folder removal below then fails because the folder is not
            // empty.
            if (fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
                st.st_uid == geteuid())
                unlinkat(dirFd, e->d_name, 0);
        }
        closedir(d);
    }
    struct stat now;
    // The folder is removed only if its name still leads to the very folder that was emptied, so a
    // folder swapped in under that name is left alone.
    if (fstatat(outFd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(now.st_mode) &&
        SameFile(now, dirSt.st_dev, dirSt.st_ino))
        unlinkat(outFd, name.c_str(), AT_REMOVEDIR);
}

// The private folder `name` of `outFd`, when it is this user's and nobody
// holds its lock any more; removed then.
bool RemoveIfLeftOver(int outFd, const char* name)
{
    struct stat st;
    // Symlinks are not followed, and folders of other users are never touched.
    if (fstatat(outFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return false;
    const int dirFd = openat(outFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0)
        return false;
    bool removed = false;
    struct stat opened;
    // O_NONBLOCK keeps the open from waiting on a lock name that is not a regular file; the checks
    // below reject such a file anyway.
    const int lockFd = openat(dirFd, kLockName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    struct stat lockSt;
    // A folder counts as left over only when its lock file exists, is this user's regular file,
    // and its exclusive lock is free. A live run holds that lock through its own descriptor or
    // through its child's.
    if (lockFd >= 0 && fstat(dirFd, &opened) == 0 && SameFile(opened, st.st_dev, st.st_ino) &&
        fstat(lockFd, &lockSt) == 0 && S_ISREG(lockSt.st_mode) && lockSt.st_uid == geteuid() &&
        flock(lockFd, LOCK_EX | LOCK_NB) == 0)
    {
        RemovePrivate(outFd, name, dirFd);
        removed = true;
    }
    if (lockFd >= 0)
        close(lockFd);
    close(dirFd);
    return removed;
}
}

std::string PathBytes(const wxString& path)
{
    // fn_str converts to the file-name encoding; null data is taken as an empty buffer.
    const wxScopedCharBuffer bytes = path.fn_str();
    return std::string(bytes.data() ? bytes.data() : "", bytes.length());
}

wxString FreeOutputPath(const wxString& folder, const wxString& source, const wxString& extension)
{
    // A folder that cannot be opened gives an empty path, the same result as when every name is
    // taken.
    const int outFd = OpenFolder(folder);
    if (outFd < 0)
        return wxString();
    const wxString path = FirstFree(outFd, folder, source, extension);
    close(outFd);
    return path;
}

int RemoveLeftOvers(const wxString& folder)
{
    const int outFd = OpenFolder(folder);
    if (outFd < 0)
        return 0;
    int removed = 0;
    // Returns the number of prefixed folders actually removed; locked ones are skipped.
    if (DIR* d = fdopendir(dup(outFd)))
    {
        const size_t prefix = strlen(kPrivatePrefix);
        while (const dirent* e = readdir(d))
        {
            if (strncmp(e->d_name, kPrivatePrefix, prefix) == 0 && RemoveIfLeftOver(outFd, e->d_name))
                ++removed;
        }
        closedir(d);
    }
    close(outFd);
    return removed;
}

OutputFile::~OutputFile()
{
    Discard();
}

bool OutputFile::ClaimFreeName(wxString* error)
{
    // An earlier claim is given back first, so a retry from Commit does not leave the old name
    // blocked.
    Release();
    m_finalPath = FirstFree(m_outFd, m_folder, m_source, m_extension);
    if (m_finalPath.empty())
    {
        *error = wxString::Format(_("Every name for the converted file is taken in '%s' (%d names tried)."),
                                  m_folder, kOutputNameLimit);
        return false;
    }
    // Reserved before any file exists under that name. The check and the claim both run on the
    // main thread, so no other run can take the name in between.
    ClaimedPaths().insert(m_finalPath);
    m_claimed = true;
    return true;
}

void OutputFile::Release()
{
    if (m_claimed)
        ClaimedPaths().erase(m_finalPath);
    m_claimed = false;
}

bool OutputFile::Prepare(const wxString& folder, const wxString& source, const wxString& extension,
                         wxString* error)
{
    // Discard first, so the descriptors and claims of an earlier preparation are closed and
    // released.
    Discard();
    m_folder = folder;
    m_source = source;
    m_extension = extension;
    m_outFd = OpenFolder(folder);
    if (m_outFd < 0)
    {
        *error = wxString::Format(_("Cannot open the folder '%s': %s"), folder, ErrorText(errno));
        return false;
    }
    // Runs with every preparation, so folders left by runs that ended abruptly do not pile up; the
    // count is not needed here.
    RemoveLeftOvers(folder);
    if (!ClaimFreeName(error))
        return false;
    m_fileName = BaseName(m_finalPath);

    // Made through the folder's descriptor, so the folder meant is the one
    // opened above.
    std::string pattern = "/proc/self/fd/" + std::to_string(m_outFd) + "/" + kPrivatePrefix + "XXXXXX";
    if (!mkdtemp(&pattern[0]))
    {
        *error = wxString::Format(_("Cannot write into the folder '%s': %s"), folder, ErrorText(errno));
        Discard();
        return false;
    }
    // Only the last component is kept; it is used with openat relative to the output folder.
    m_privateName = pattern.substr(pattern.rfind('/') + 1);
    m_privatePath = FolderOf(folder) + wxString(m_privateName.c_str(), *wxConvFileName);
    // Someone who can write the output folder could have put a folder of
    // their own there in the meantime: it must be the one just made, ours
    // and private.
    m_dirFd = openat(m_outFd, m_privateName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    // Accepted only if the opened folder belongs to this user and gives no rights to group or
    // others, as mkdtemp made it.
    if (m_dirFd < 0 || fstat(m_dirFd, &st) != 0 || st.st_uid != geteuid() || (st.st_mode & 077) != 0)
    {
        *error = wxString::Format(_("Cannot write into the folder '%s': %s"), folder,
                                  m_dirFd < 0 ? ErrorText(errno) : wxString(_("its contents changed")));
        if (m_dirFd >= 0)
            close(m_dirFd);
        m_dirFd = -1;
        m_privateName.clear();
        Discard();
        return false;
    }
    m_dirDev = st.st_dev;
    m_dirIno = st.st_ino;
    // O_EXCL creates a fresh lock file for this run. Holding its flock is what tells
    // RemoveLeftOvers, in any program, that the folder is in use.
    m_lockFd = openat(m_dirFd, kLockName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_lockFd < 0 || flock(m_lockFd, LOCK_EX | LOCK_NB) != 0)
    {
        *error = wxString::Format(_("Cannot write into the folder '%s': %s"), folder, ErrorText(errno));
        Discard();
        return false;
    }
    return true;
}

// The path is resolved in the child, so the tool writes into the private folder however names in
// the output folder change in the meantime.
wxString OutputFile::ToolPath() const
{
    // The tool's descriptor 3 is the private folder (see FolderFd).
    return "/proc/self/fd/3/" + wxString(m_fileName.c_str(), *wxConvFileName);
}

bool OutputFile::Written() const
{
    struct stat st;
    // Counts as written only for a non-empty regular file of this user in the private folder.
    return m_dirFd >= 0 && fstatat(m_dirFd, m_fileName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(st.st_mode) && st.st_uid == geteuid() && st.st_size > 0;
}

wxString OutputFile::Commit(wxString* error)
{
    struct stat written;
    if (m_dirFd < 0 || fstatat(m_dirFd, m_fileName.c_str(), &written, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(written.st_mode))
    {
        *error = _("FFmpeg ended without writing the converted file.");
        Discard();
        return wxString();
    }
    // Each EEXIST means the claimed name appeared after it was checked. Up to 100 names are tried;
    // then the last error is reported.
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const std::string target = BaseName(m_finalPath);
        // RENAME_NOREPLACE fails with EEXIST instead of overwriting a file that took the name in
        // the meantime.
        int rc = renameat2(m_dirFd, m_fileName.c_str(), m_outFd, target.c_str(), RENAME_NOREPLACE);
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS))
        {
            // A file system that cannot rename without replacing: a link
            // never replaces either.
            rc = linkat(m_dirFd, m_fileName.c_str(), m_outFd, target.c_str(), 0);
            // If the unlink fails, the private copy stays, and Discard removes it with the folder.
            if (rc == 0)
                unlinkat(m_dirFd, m_fileName.c_str(), 0);
        }
        if (rc == 0)
        {
            const wxString named = m_finalPath;
            // The claim ends once the file really holds the name; Discard then removes the emptied
            // private folder and closes the descriptors.
            Release();
            Discard();
            return named;
        }
        // Any other error will not go away with another name, so the loop stops.
        if (errno != EEXIST)
            break;
        // Taken meanwhile (by another program): the next free name.
        if (!ClaimFreeName(error))
        {
            Discard();
            return wxString();
        }
    }
    *error = wxString::Format(_("Cannot name the converted file '%s': %s"), m_finalPath, ErrorText(errno));
    Discard();
    return wxString();
}

wxString OutputFile::Adopt(const wxString& finishedPath, wxString* error)
{
    const std::string from = PathBytes(finishedPath);
    // Moves a file finished elsewhere into the private folder under the tool's file name, then
    // names it the way Commit names a tool's output.
    int rc = m_dirFd < 0 ? -1 : renameat2(AT_FDCWD, from.c_str(), m_dirFd, m_fileName.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && m_dirFd >= 0 && (errno == EINVAL || errno == ENOSYS))
    {
        rc = linkat(AT_FDCWD, from.c_str(), m_dirFd, m_fileName.c_str(), 0);
        if (rc == 0)
            unlink(from.c_str());
    }
    if (rc != 0)
    {
        *error = wxString::Format(_("Cannot name the converted file '%s': %s"), m_finalPath, ErrorText(errno));
        Discard();
        return wxString();
    }
    return Commit(error);
}

void OutputFile::Discard()
{
    // Called by the destructor, on each failed step and after Commit. Each descriptor is checked
    // and reset to -1, so a second call does nothing more. The private folder is removed before
    // the output folder descriptor it is named in is closed.
    if (m_dirFd >= 0)
    {
        RemovePrivate(m_outFd, m_privateName, m_dirFd);
        close(m_dirFd);
        m_dirFd = -1;
    }
    // Closing this descriptor drops the flock, unless a child still holds the same open lock file.
    if (m_lockFd >= 0)
        close(m_lockFd);
    m_lockFd = -1;
    if (m_outFd >= 0)
        close(m_outFd);
    m_outFd = -1;
    m_privateName.clear();
    Release();
}
