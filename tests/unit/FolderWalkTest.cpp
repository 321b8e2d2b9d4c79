// The walk behind "Add folder...", on trees made for each test: hidden
// entries, links to folders (one a loop), links to files, refused kinds, a
// FIFO, and names whose numbers must sort as numbers.
#include "mainwin/FolderWalk.h"
#include "mainwin/OutputPlace.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// A throwaway tree under /tmp for one test; all paths are given relative to its root, and the
// whole tree is removed recursively when the object goes out of scope.
class Tree
{
public:
    Tree()
    {
        char pattern[] = "/tmp/tarnwick-walk-XXXXXX";
        m_root = mkdtemp(pattern);
    }
    ~Tree() { wxFileName::Rmdir(m_root, wxPATH_RMDIR_RECURSIVE); }
    std::string Path(const std::string& relative) const { return m_root + "/" + relative; }
    void File(const std::string& relative)
    {
        MakeParents(relative);
        std::ofstream(Path(relative)) << "x";
    }
    void Folder(const std::string& relative)
    {
        // Making the parents of an imaginary child "x" creates the folder itself without creating
        // any file in it.
        MakeParents(relative + "/x");
    }
    void Link(const std::string& relative, const std::string& target)
    {
        MakeParents(relative);
        // symlink stores the target text as given, so a relative target such as ".." resolves from
        // the link's own folder.
        EXPECT_EQ(0, symlink(target.c_str(), Path(relative).c_str())) << relative;
    }
    const std::string& Root() const { return m_root; }

private:
    void MakeParents(const std::string& relative)
    {
        // wxPATH_MKDIR_FULL creates every missing level of the path, so deep names like
        // "Ada/First/01 Dawn.flac" need no earlier calls.
        wxFileName::Mkdir(wxFileName(Path(relative)).GetPath(), 0755, wxPATH_MKDIR_FULL);
    }
    std::string m_root;
};

// "sub/name" for each file found, relative to the root.
std::vector<std::string> Found(const Tree& tree, size_t budget = 0)
{
    std::vector<WalkedFile> files;
    // A budget of 0 walks everything in one call; any other budget drives Step until it returns
    // false, each call appending to the same vector, so both ways can be compared.
    if (budget == 0)
        files = WalkFolder(tree.Root());
    else
    {
        FolderWalk walk(tree.Root());
        while (walk.Step(budget, &files))
        {
        }
    }
    std::vector<std::string> names;
    for (const WalkedFile& f : files)
    {
        const std::string path(f.path.utf8_str());
        // An empty subFolder means the file lies directly in the root; otherwise its folder must
        // be the root joined with subFolder.
        const std::string expectedFolder = f.subFolder.empty() ? tree.Root() : tree.Root() + "/" + std::string(f.subFolder.utf8_str());
        EXPECT_EQ(expectedFolder, std::string(wxFileName(f.path).GetPath().utf8_str())) << path;
        // Cutting the root and its slash turns each absolute path into the short relative name the
        // tests compare.
        names.push_back(path.substr(tree.Root().size() + 1));
    }
    return names;
}
}

TEST(FolderWalk, NamesSortWithNumbersAsNumbers)
{
    const struct
    {
        const char* before;
        const char* after;
    } cases[] = {
        {"2 Two.mp3", "10 Ten.mp3"}, {"track9.wav", "track10.wav"}, {"a.mp3", "B.mp3"},
        {"Disc 1", "Disc 01x"},      {"x007y", "x7z"},              {"song.mp3", "song1.mp3"},
        {"9", "10"},                 {"abc", "abd"},                {"99999999999999999999", "100000000000000000000"},
    };
    // "Disc 1" before "Disc 01x" and "x007y" before "x7z" show that leading zeros don't change a
    // number's value, and the last pair shows the order must hold for digit runs longer than a
    // 64-bit integer can hold.
    for (const auto& c : cases)
    {
        EXPECT_LT(NaturalCompare(c.before, c.after), 0) << c.before << " < " << c.after;
        EXPECT_GT(NaturalCompare(c.after, c.before), 0) << c.after << " > " << c.before;
    }
    // Equal but for case or leading zeros: still a fixed order, never "equal".
    EXPECT_NE(0, NaturalCompare("A.mp3", "a.mp3"));
    // Names equal but for leading zeros still get a fixed, non-zero order, just as names equal but
    // for case do.
    EXPECT_NE(0, NaturalCompare("01.mp3", "1.mp3"));
    EXPECT_EQ(0, NaturalCompare("same.mp3", "same.mp3"));
}

TEST(FolderWalk, AddsAcceptedFilesInNameOrderAndSkipsTheRest)
{
    Tree tree;
    tree.File("10 Ten.mp3");
    tree.File("2 Two.MP3");
    tree.File("notes.txt");           // refused kind
    tree.File("cover.jpg");           // refused kind
    tree.File(".hidden.mp3");         // hidden file
    tree.File(".cache/inside.mp3");   // hidden folder
    tree.File("Ada/First/01 Dawn.flac");
    tree.File("Ada/First/02 Noon.flac");
    tree.File("Ada/Second/1.wav");
    tree.File("Ada/Second/.x/hidden.wav");
    tree.Folder("Empty");
    tree.File("b/clip.mkv");
    // The expected list below holds nothing reached through "loop" or "elsewhere", so links to
    // folders are not followed. Yet "linked.wav" is listed, so a link to a file is; the dangling
    // link and the link to itself are left out.
    tree.Link("Ada/loop", "..");                    // a loop through a link
    tree.Link("elsewhere", tree.Path("Ada"));       // a link to a folder
    tree.Link("linked.wav", tree.Path("Ada/Second/1.wav")); // a link to a file
    tree.Link("dangling.mp3", tree.Path("nothing.mp3"));
    tree.Link("selfloop.mp3", tree.Path("selfloop.mp3"));
    // A FIFO with an accepted extension is still not a regular file, and the expected list leaves
    // it out.
    ASSERT_EQ(0, mkfifo(tree.Path("pipe.mp3").c_str(), 0600));

    // Entries of one folder are sorted together, files and folders alike, and each folder is
    // walked where it falls. So "Ada" and "b" come between "10 Ten.mp3" and "linked.wav".
    const std::vector<std::string> expected = {
        "2 Two.MP3",       "10 Ten.mp3",         "Ada/First/01 Dawn.flac", "Ada/First/02 Noon.flac",
        "Ada/Second/1.wav", "b/clip.mkv",         "linked.wav",
    };
    EXPECT_EQ(expected, Found(tree));
    // The same, a few entries at a time.
    EXPECT_EQ(expected, Found(tree, 1));
    EXPECT_EQ(expected, Found(tree, 3));
}

TEST(FolderWalk, MissingOrUnreadableFoldersGiveNothing)
{
    EXPECT_TRUE(WalkFolder("/nonexistent/tarnwick-folder").empty());
    EXPECT_TRUE(WalkFolder("").empty());
    Tree tree;
    tree.File("locked/a.mp3");
    tree.File("open/b.mp3");
    // Mode 0 makes the folder unreadable, and it is set back to 0755 right after the walk so the
    // Tree destructor can remove it.
    chmod(tree.Path("locked").c_str(), 0);
    std::vector<std::string> found = Found(tree);
    chmod(tree.Path("locked").c_str(), 0755);
    // Root ignores permission bits and would find the locked file as well, so the expectation is
    // only checked for other users.
    if (geteuid() != 0)
    {
        EXPECT_EQ(std::vector<std::string>{"open/b.mp3"}, found);
    }
}

TEST(OutputPlace, FolderOfEachRow)
{
    const struct
    {
        const char* outputDir;
        const char* sub;
        const char* source;
        bool nextToSource;
        const char* folder;
    } cases[] = {
        {"/out", "", "/music/a.flac", false, "/out"},
        {"/out", "Ada/First", "/music/Ada/First/01 Dawn.flac", false, "/out/Ada/First"},
        {"/out/", "Ada", "/music/Ada/x.flac", false, "/out/Ada"},
        {"/out", "Ada/First", "/music/Ada/First/01 Dawn.flac", true, "/music/Ada/First"},
        {"not chosen", "", "/music/a.flac", true, "/music"},
    };
    // The sub-folder is joined to the output folder without doubling a trailing slash. With
    // nextToSource the source's own folder is used instead, and the output folder is ignored even
    // when it holds "not chosen".
    for (const auto& c : cases)
        EXPECT_EQ(c.folder, OutputFolderFor(c.outputDir, c.sub, c.source, c.nextToSource)) << c.source;
}

TEST(OutputPlace, SubFoldersAreMadeButNeverThroughALink)
{
    Tree out;
    Tree elsewhere;
    wxString why;
    EXPECT_TRUE(MakeSubFolders(out.Root(), "Ada/First", &why)) << why;
    struct stat info{};
    // lstat is used, not stat, so a link that points at a folder would not pass the S_ISDIR check.
    EXPECT_EQ(0, lstat(out.Path("Ada/First").c_str(), &info));
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // Again: what exists is used.
    EXPECT_TRUE(MakeSubFolders(out.Root(), "Ada/First", &why)) << why;

    // A link planted where a sub-folder goes is refused, and nothing is
    // made where it points.
    out.Link("Bob", elsewhere.Root());
    // "Bob" is a link to another tree, so making "Bob/Two" fails with a reason, and the next check
    // shows no "Two" appeared in the linked tree.
    EXPECT_FALSE(MakeSubFolders(out.Root(), "Bob/Two", &why));
    EXPECT_FALSE(why.empty());
    EXPECT_NE(0, lstat(elsewhere.Path("Two").c_str(), &info));
    // A file where a folder goes.
    out.File("Cat");
    EXPECT_FALSE(MakeSubFolders(out.Root(), "Cat/x", &why));
    // A sub-folder path that climbs out with ".." is refused as well.
    EXPECT_FALSE(MakeSubFolders(out.Root(), "../escape", &why));
}
