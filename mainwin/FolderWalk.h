// The files "Add folder..." and a dropped folder add: every accepted file
// under a folder, sub-folders included, in name order with numbers compared
// as numbers ("2" before "10"). Hidden files and folders are skipped, links
// to folders are not followed (a loop cannot hang the walk or add a file
// twice), and anything that is not a regular file of an accepted kind is
// skipped without a word.
//
// Pure: no windows. The walk goes a few entries at a time, so the window
// can run between steps however large the tree is.
#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

struct WalkedFile
{
    wxString path;      // the file's full path
    wxString subFolder; // its folder relative to the walked one, "" for that folder itself
};

// <0, 0, >0 as `a` sorts before, with or after `b`: digit runs compare as
// numbers, letters without regard to case; names equal that way fall back
// to their bytes.
int NaturalCompare(const std::string& a, const std::string& b);

class FolderWalk
{
public:
    explicit FolderWalk(const wxString& root);

    // Looks at up to `budget` entries and appends the accepted files among
    // them. False once the walk is over.
    bool Step(size_t budget, std::vector<WalkedFile>* found);
    bool Done() const { return m_levels.empty(); }

private:
    struct Level
    {
        std::string dir;                // file-system bytes
        std::string sub;                // relative to the root, bytes
        std::vector<std::string> names; // sorted, hidden ones left out
        size_t next = 0;
    };
    void Enter(const std::string& dir, const std::string& sub);

    std::vector<Level> m_levels;
};

// The whole walk at once.
std::vector<WalkedFile> WalkFolder(const wxString& root);
