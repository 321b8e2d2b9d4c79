#include "runner/CommandLines.h"
#include "runner/OutputFile.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <wx/dir.h>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// The file name part of a path, in bytes as the file system counts them.
std::string NameBytes(const wxString& path)
{
    return std::string(wxFileName(path).GetFullName().utf8_str());
}
}

namespace
{
// A scratch folder, removed with the object.
struct Scratch
{
    Scratch()
    {
        char pattern[] = "/tmp/tarnwick-outfile-XXXXXX";
        dir = mkdtemp(pattern);
    }
    ~Scratch() { wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE); }
    wxString Path(const std::string& name) const { return dir + "/" + wxString::FromUTF8(name.c_str()); }
    wxString dir;
};

void Write(const wxString& path, const std::string& bytes)
{
    const int fd = open(path.utf8_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(static_cast<ssize_t>(bytes.size()), write(fd, bytes.data(), bytes.size()));
    close(fd);
}

bool Exists(const wxString& path)
{
    struct stat st;
    return lstat(path.utf8_str(), &st) == 0;
}
}

// A run's file is written inside a private folder of this user (mode 0700)
// and gets its visible name only when committed; the folder then goes.
TEST(OutputFile, CommitNamesTheFileAndRemovesThePrivateFolder)
{
    Scratch out;
    OutputFile file;
    wxString error;
    ASSERT_TRUE(file.Prepare(out.dir, "/in/clip.avi", "mp4", &error)) << error;
    EXPECT_EQ(out.Path("clip_Converted.mp4"), file.FinalPath());
    struct stat st;
    ASSERT_EQ(0, lstat(file.PrivateFolder().utf8_str(), &st));
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(0700u, st.st_mode & 0777);
    EXPECT_FALSE(file.Written());
    Write(file.PrivateFolder() + "/clip_Converted.mp4", "converted");
    EXPECT_TRUE(file.Written());

    EXPECT_EQ(out.Path("clip_Converted.mp4"), file.Commit(&error)) << error;
    ASSERT_EQ(0, lstat(out.Path("clip_Converted.mp4").utf8_str(), &st));
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_FALSE(Exists(file.PrivateFolder()));
}

// Whatever appears at the final name meanwhile (a file, a link, a folder) is
// never replaced nor followed: the file takes the next free number.
TEST(OutputFile, CommitNeverReplacesWhatAppearedAtTheName)
{
    for (const char* kind : {"file", "link", "dangling link", "folder"})
    {
        Scratch out;
        const wxString victim = out.Path("victim.txt");
        Write(victim, "mine");
        OutputFile file;
        wxString error;
        ASSERT_TRUE(file.Prepare(out.dir, "/in/clip.avi", "mp3", &error)) << error;
        const wxString planted = out.Path("clip_Converted.mp3");
        if (std::string(kind) == "file")
            Write(planted, "planted");
        else if (std::string(kind) == "link")
            ASSERT_EQ(0, symlink(victim.utf8_str(), planted.utf8_str()));
        else if (std::string(kind) == "dangling link")
            ASSERT_EQ(0, symlink(out.Path("nowhere").utf8_str(), planted.utf8_str()));
        else
            ASSERT_EQ(0, mkdir(planted.utf8_str(), 0755));
        Write(file.PrivateFolder() + "/clip_Converted.mp3", "converted");

        EXPECT_EQ(out.Path("clip_001_Converted.mp3"), file.Commit(&error)) << kind << error;
        struct stat st;
        ASSERT_EQ(0, lstat(out.Path("clip_001_Converted.mp3").utf8_str(), &st));
        EXPECT_TRUE(S_ISREG(st.st_mode)) << kind;
        ASSERT_EQ(0, lstat(planted.utf8_str(), &st));
        EXPECT_EQ(std::string(kind) == "folder", S_ISDIR(st.st_mode)) << kind;
        EXPECT_FALSE(Exists(out.Path("nowhere"))) << kind;
        std::ifstream in(victim.utf8_str().data());
        std::string text;
        in >> text;
        EXPECT_EQ("mine", text) << kind;
    }
}

// What a run leaves in the output folder is removed by a later run only when
// it is this user's private folder and nobody holds its lock; nothing else.
TEST(OutputFile, OnlyThisUsersUnlockedLeftOversAreRemoved)
{
    struct Case
    {
        const char* name;
        bool removed;
    };
    const Case cases[] = {
        {"killed run", true},   {"live run", false},         {"no lock", false},
        {"link", false},        {"plain file", false},       {"other name", false},
        {"locked by a child", false},
    };
    for (const Case& c : cases)
    {
        Scratch out;
        const std::string kind = c.name;
        const wxString entry = out.Path(kind == "other name" ? "tarnwick-left" : ".tarnwick-left");
        int held = -1;
        pid_t child = 0;
        if (kind == "link")
            ASSERT_EQ(0, symlink(out.Path("elsewhere").utf8_str(), entry.utf8_str()));
        else if (kind == "plain file")
            Write(entry, "x");
        else
        {
            ASSERT_EQ(0, mkdir(entry.utf8_str(), 0700));
            Write(entry + "/clip_Converted.mp4", "partial");
            if (kind != "no lock")
                Write(entry + "/lock", "");
            if (kind == "live run")
            {
                held = open((entry + "/lock").utf8_str(), O_RDONLY);
                ASSERT_EQ(0, flock(held, LOCK_EX));
            }
            if (kind == "locked by a child")
            {
                // A writer that outlives the descriptor this test had.
                int ready[2];
                ASSERT_EQ(0, pipe(ready));
                child = fork();
                if (child == 0)
                {
                    const int fd = open((entry + "/lock").utf8_str(), O_RDONLY);
                    flock(fd, LOCK_EX);
                    (void)!write(ready[1], "x", 1);
                    pause();
                    _exit(0);
                }
                char byte;
                ASSERT_EQ(1, read(ready[0], &byte, 1));
                close(ready[0]);
                close(ready[1]);
            }
        }
        const wxString elsewhere = out.Path("elsewhere");
        ASSERT_EQ(0, mkdir(elsewhere.utf8_str(), 0700));
        Write(elsewhere + "/lock", "");

        EXPECT_EQ(c.removed ? 1 : 0, RemoveLeftOvers(out.dir)) << kind;
        EXPECT_EQ(!c.removed, Exists(entry)) << kind;
        EXPECT_TRUE(Exists(elsewhere + "/lock")) << kind;
        if (held >= 0)
            close(held);
        if (child > 0)
        {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }
}

// The names tried are bounded: with every one of them taken there is none.
TEST(OutputFile, NameSearchStopsAtItsLimit)
{
    Scratch out;
    Write(out.Path("a_Converted.mp3"), "");
    for (int n = 1; n < kOutputNameLimit - 1; ++n)
        Write(out.Path(wxString::Format("a_%03d_Converted.mp3", n).ToStdString()), "");
    EXPECT_EQ(out.Path(wxString::Format("a_%03d_Converted.mp3", kOutputNameLimit - 1).ToStdString()),
              FreeOutputPath(out.dir, "/in/a.wav", "mp3"));
    Write(out.Path(wxString::Format("a_%03d_Converted.mp3", kOutputNameLimit - 1).ToStdString()), "");
    EXPECT_EQ(wxString(), FreeOutputPath(out.dir, "/in/a.wav", "mp3"));
    OutputFile file;
    wxString error;
    EXPECT_FALSE(file.Prepare(out.dir, "/in/a.wav", "mp3", &error));
    EXPECT_NE(wxNOT_FOUND, error.Find("Every name for the converted file is taken")) << error;
    // Nothing was made for the refused run.
    wxArrayString entries;
    EXPECT_EQ(static_cast<size_t>(kOutputNameLimit),
              wxDir::GetAllFiles(out.dir, &entries, "", wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN));
}

// A source name near the file system's 255-byte limit still gives an output
// name that can be created: shortened, still ending in the suffix and
// extension, and different for each number of the same source.
TEST(OutputFile, LongNameFitsTheNameLimit)
{
    std::string twoByteLetters;
    for (int i = 0; i < 130; ++i)
        twoByteLetters += "\xC3\xA9"; // é
    for (const std::string& stem : {std::string(240, 'a'), std::string(101, 'a') + twoByteLetters,
                                    std::string(235, 'b') + "\xE2\x82\xAC" + std::string(10, 'c')})
    {
        std::set<wxString> temporaries;
        for (int n = 0; n < 3; ++n)
        {
            const wxString source = "/in/" + wxString::FromUTF8(stem) + ".mkv";
            const wxString final = NumberedOutputPath("/out", source, "mp4", n);
            const wxString temporary = final;
            const std::string name = NameBytes(temporary);
            EXPECT_LE(name.size(), 255u) << name;
            EXPECT_EQ("_Converted.mp4", name.substr(name.size() - 14));
            EXPECT_TRUE(temporary.StartsWith("/out/"));
            // Whole characters only: the name is valid UTF-8.
            EXPECT_FALSE(wxString::FromUTF8(name.c_str()).empty()) << name;
            temporaries.insert(temporary);
        }
        EXPECT_EQ(3u, temporaries.size()) << stem;
    }
}
