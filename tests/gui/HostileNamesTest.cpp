// Names and tags chosen to confuse: words of the error markers in a file's
// name or tags, and names that are not UTF-8.
#include "tests/gui/FaultFixture.h"

#include <wx/filename.h>

#include <dirent.h>
#include <set>

namespace
{
// The entries of a folder as the file system holds them, byte for byte.
std::set<std::string> RawEntries(const wxString& dir)
{
    std::set<std::string> names;
    if (DIR* d = opendir(dir.utf8_str()))
    {
        while (const dirent* e = readdir(d))
        {
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.insert(e->d_name);
        }
        closedir(d);
    }
    return names;
}
}

using HostileNames = FaultTest;

// A name or a tag that holds a marker's words converts like any other file.
TEST_F(HostileNames, MarkerWordsInNamesAndTagsDoNotFailAConversion)
{
    struct Case
    {
        const char* name;
        const char* title;
    };
    const Case cases[] = {
        {"a Invalid Data b.wav", "plain"},
        {"tagged.mp3", "a Invalid Data b"},
        {"tagged2.mp3", "x: Invalid data y"},
        {"psp.mp3", "PSP mode need one video and one audio stream"},
    };
    for (const Case& c : cases)
    {
        const wxString path = m_in->Path(c.name);
        ASSERT_EQ(0, RunProgram({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "sine=duration=1", "-metadata",
                                 std::string("title=") + c.title, "-y", std::string(path.utf8_str())}));
        const long row = Add(path, Way::Drop);
        EXPECT_EQ("ready", Cell(row, 5)) << c.name;
        Prepare(row, 2015); // MP3
        ConvertAndWait();
        EXPECT_EQ("finished", Cell(row, 5)) << c.name;
        const wxString output = m_out->Path(wxFileName(path).GetName() + "_Converted.mp3");
        EXPECT_EQ("mp3", ProbeMedia(output).audioCodec) << c.name;
    }
    ExpectIdle();
}

// Names that are not UTF-8 (a lone byte \377, a Latin-1 é) reach FFprobe,
// FFmpeg and the final rename as the very same bytes.
TEST_F(HostileNames, NamesThatAreNotUtf8ConvertLikeAnyOther)
{
    for (const std::string& stem : {std::string("x\377y"), std::string("caf\351")})
    {
        const std::string bytes = std::string(m_in->Dir().utf8_str()) + "/" + stem + ".wav";
        ASSERT_EQ(0, RunProgram({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "sine=duration=1", "-y", bytes}));
        // As the toolkit hands a dropped or chosen file over.
        const wxString path(bytes.c_str(), *wxConvFileName);
        ASSERT_FALSE(path.empty());
        const long row = Add(path, Way::Drop);
        EXPECT_EQ("ready", Cell(row, 5)) << stem;
        Prepare(row, 2015);
        ConvertAndWait();
        EXPECT_EQ("finished", Cell(row, 5)) << stem;
        EXPECT_EQ(1u, RawEntries(m_out->Dir()).count(stem + "_Converted.mp3")) << stem;
    }
    EXPECT_EQ(2u, RawEntries(m_out->Dir()).size());
    ExpectIdle();
}
