#include "runner/CommandLines.h"
#include "runner/OutputFile.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <set>
#include <string>

namespace
{
// The file name part of a path, in bytes as the file system counts them.
std::string NameBytes(const wxString& path)
{
    return std::string(wxFileName(path).GetFullName().utf8_str());
}
}

// The temporary is hidden, sits beside the final file and keeps the
// container's extension last (FFmpeg picks its muxer from it).
TEST(OutputFile, TemporaryIsAHiddenNeighbourWithTheSameExtension)
{
    struct Case
    {
        const char* final;
        const char* temporary;
    };
    const Case cases[] = {
        {"/out/clip_Converted.mp4", "/out/.clip_Converted.part.mp4"},
        {"/out/a.b.c_001_Converted.mp3", "/out/.a.b.c_001_Converted.part.mp3"},
        {"/my folder/ü é_Converted.ogg", "/my folder/.ü é_Converted.part.ogg"},
        {"/clip_Converted.aac", "/.clip_Converted.part.aac"},
        {"rel/clip_Converted.3gp", "rel/.clip_Converted.part.3gp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wxString::FromUTF8(c.temporary), TemporaryPath(wxString::FromUTF8(c.final))) << c.final;
}

// A final name near the file system's 255-byte limit still gets a temporary
// that can be created: shortened, still hidden, still ending in the
// extension, and different for each number of the same source.
TEST(OutputFile, TemporaryOfALongNameFitsTheNameLimit)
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
            const wxString temporary = TemporaryPath(final);
            const std::string name = NameBytes(temporary);
            EXPECT_LE(name.size(), 255u) << name;
            EXPECT_EQ('.', name[0]);
            EXPECT_EQ(".part.mp4", name.substr(name.size() - 9));
            EXPECT_TRUE(temporary.StartsWith("/out/"));
            // Whole characters only: the name is valid UTF-8.
            EXPECT_FALSE(wxString::FromUTF8(name.c_str()).empty()) << name;
            temporaries.insert(temporary);
        }
        EXPECT_EQ(3u, temporaries.size()) << stem;
    }
}
