/*
 * Walks a folder tree depth-first without recursion. An explicit stack of levels holds, for each
 * open directory, its sorted non-hidden entry names and the position reached. Step examines a
 * bounded number of entries: it descends into each sub-folder as it meets it, and collects regular
 * files with an accepted extension together with their sub-folder path relative to the root. Names
 * are ordered by NaturalCompare, so numbered files come out in numeric order. WalkFolder runs a
 * walk to its end in one call.
 */
#include "mainwin/FolderWalk.h"

#include "mainwin/FileList.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <sys/stat.h>

namespace
{
wxString FromBytes(const std::string& bytes)
{
    // A name the file-name converter cannot decode comes out empty and is skipped by the caller.
    return wxString(bytes.c_str(), *wxConvFileName);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
}

// Compares case-insensitively, with digit runs compared by value. For example, "ep9" against
// "ep10" compares runs of length 1 and 2, so the result is -1. For "a01" against "a1", both runs
// are 1 and equal; both strings then end, so the final byte compare decides, and '0' < '1' puts
// "a01" first.
int NaturalCompare(const std::string& a, const std::string& b)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size())
    {
        if (IsDigit(a[i]) && IsDigit(b[j]))
        {
            // Numbers by value: skip leading zeros, then the longer run is
            // the larger number, else the first differing digit decides.
            size_t si = i, sj = j;
            while (si < a.size() && a[si] == '0')
                ++si;
            while (sj < b.size() && b[sj] == '0')
                ++sj;
            size_t ei = si, ej = sj;
            while (ei < a.size() && IsDigit(a[ei]))
                ++ei;
            while (ej < b.size() && IsDigit(b[ej]))
                ++ej;
            if (ei - si != ej - sj)
                return ei - si < ej - sj ? -1 : 1;
            const int digits = a.compare(si, ei - si, b, sj, ej - sj);
            if (digits != 0)
                return digits;
            i = ei;
            j = ej;
            continue;
        }
        // Outside digit runs, characters are compared byte by byte, ignoring ASCII case.
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[j]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    // When one name is a prefix of the other, the shorter sorts first.
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    // The exact byte compare breaks ties between names that differ only in case or leading zeros,
    // keeping the order strict for std::sort.
    return a.compare(b);
}

FolderWalk::FolderWalk(const wxString& root)
{
    const wxCharBuffer bytes = root.fn_str();
    // An empty or unconvertible root leaves the stack empty, so the first Step returns false.
    if (bytes.data() && *bytes.data())
        Enter(bytes.data(), std::string());
}

void FolderWalk::Enter(const std::string& dir, const std::string& sub)
{
    Level level;
    level.dir = dir;
    level.sub = sub;
    // A directory that cannot be opened still pushes an empty level, which the next step pops.
    if (DIR* listing = opendir(dir.c_str()))
    {
        while (const dirent* entry = readdir(listing))
        {
            if (entry->d_name[0] != '.') // hidden, and "." and ".."
                level.names.emplace_back(entry->d_name);
        }
        closedir(listing);
    }
    std::sort(level.names.begin(), level.names.end(),
              [](const std::string& x, const std::string& y) { return NaturalCompare(x, y) < 0; });
    m_levels.push_back(std::move(level));
}

bool FolderWalk::Step(size_t budget, std::vector<WalkedFile>* found)
{
    for (size_t looked = 0; looked < budget && !m_levels.empty(); ++looked)
    {
        // The top of the stack is the most recently entered and deepest directory.
        Level& level = m_levels.back();
        // Popping a finished level uses up one unit of the budget.
        if (level.next >= level.names.size())
        {
            m_levels.pop_back();
            continue;
        }
        const std::string name = level.names[level.next++];
        // Joining to "/" avoids a double slash.
        const std::string path = level.dir == "/" ? "/" + name : level.dir + "/" + name;
        struct stat info{};
        // lstat reports a link as a link, so a link to a folder is never taken for a folder.
        if (lstat(path.c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode))
        {
            // The relative sub-folder path grows per level, for example "a" then "a/b"; it is
            // empty at the root.
            const std::string sub = level.sub.empty() ? name : level.sub + "/" + name;
            Enter(path, sub); // `level` is not used after this
            continue;
        }
        // A link counts for what it leads to, but only a file: a link to a
        // folder is never entered.
        if (S_ISLNK(info.st_mode) && stat(path.c_str(), &info) != 0)
            continue;
        if (!S_ISREG(info.st_mode))
            continue;
        const wxString full = FromBytes(path);
        if (full.empty() || !HasAcceptedExtension(full))
            continue;
        // The file is paired with its directory's relative sub-folder, which becomes the row's
        // subFolder.
        found->push_back(WalkedFile{full, FromBytes(level.sub)});
    }
    return !m_levels.empty();
}

std::vector<WalkedFile> WalkFolder(const wxString& root)
{
    std::vector<WalkedFile> found;
    FolderWalk walk(root);
    // Steps 1000 entries at a time until the walk reports that it is finished.
    while (walk.Step(1000, &found))
    {
    }
    return found;
}
