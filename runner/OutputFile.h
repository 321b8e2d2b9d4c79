// Where a conversion writes. The output folder may be one that other users
// can write, so nothing there is trusted: FFmpeg writes into a private
// folder (mode 0700, made for the run inside the output folder, so the final
// rename stays on one file system), reached through a descriptor the tool
// inherits, never through a name someone else could replace. Only once the
// run has finished, and only when what sits there is still the regular file
// FFmpeg wrote, does it get its visible "<name>_Converted.<ext>" name, and
// never over an existing entry. A link is never followed.
//
// The private folder holds a lock file that the program and its FFmpeg keep
// locked while the run lives; a private folder whose lock is free was left by
// a run that was killed outright, and is removed by the next run in that
// folder when it belongs to the same user. Nothing else is ever removed.
#pragma once

#include <wx/string.h>

#include <string>
#include <sys/types.h>

class OutputFile
{
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Claims the first free output name for `source` in `folder` and makes
    // the private folder with its lock. False, with the reason in *error,
    // when that cannot be done (no free name within the limit, a folder that
    // cannot be written).
    bool Prepare(const wxString& folder, const wxString& source, const wxString& extension, wxString* error);

    // The name the file is meant to get (it may get a later number if that
    // name is taken meanwhile).
    const wxString& FinalPath() const { return m_finalPath; }
    // What the tool is given as its output: the file inside the private
    // folder, reached through the inherited descriptor (ToolFolderFd).
    wxString ToolPath() const;
    // The descriptors the tool must inherit (as descriptors 3 and 4): the
    // private folder and its lock.
    int FolderFd() const { return m_dirFd; }
    int LockFd() const { return m_lockFd; }
    // The private folder's path, for messages and tests.
    const wxString& PrivateFolder() const { return m_privatePath; }

    // The tool has left a non-empty regular file of this user there.
    bool Written() const;
    // Moves the finished file out under its final name (the next free
    // numbered name when that was taken meanwhile) and removes the private
    // folder. Returns the name the file got; empty, with *error, when it
    // could not be named (the file is then discarded).
    wxString Commit(wxString* error);
    // Commit for a file the program finished itself in a private folder of
    // its own (the passes of a size-fitted conversion): it is moved into
    // this run's private folder, never over anything, then named as above.
    wxString Adopt(const wxString& finishedPath, wxString* error);
    // Removes what the run wrote, the lock and the private folder; releases
    // the name. Safe to call more than once.
    void Discard();

private:
    bool ClaimFreeName(wxString* error);
    void Release();

    wxString m_folder;
    wxString m_source;
    wxString m_extension;
    wxString m_finalPath;
    wxString m_privatePath;
    std::string m_fileName;     // the output's file name, in file-system bytes
    std::string m_privateName;  // the private folder's name inside the output folder
    int m_outFd = -1;
    int m_dirFd = -1;
    int m_lockFd = -1;
    dev_t m_dirDev = 0;
    ino_t m_dirIno = 0;
    bool m_claimed = false;
};

// The most names (the plain one and the numbered ones) tried for one output.
extern const int kOutputNameLimit;

// The first name of `folder` that neither exists (as anything, a link
// included) nor is claimed by a run of this program; empty when all names
// within kOutputNameLimit are taken.
wxString FreeOutputPath(const wxString& folder, const wxString& source, const wxString& extension);

// Removes the private folders in `folder` that runs of this user left when
// they were killed outright (their lock is free). Returns how many went.
int RemoveLeftOvers(const wxString& folder);

// The bytes the file system sees for a path of the program.
std::string PathBytes(const wxString& path);
