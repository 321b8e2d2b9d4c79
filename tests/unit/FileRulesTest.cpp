/*
 * Checks the rules behind adding files and the preset buttons. It covers which extensions are
 * accepted and how the open dialog's wildcard is built from that same list. It also covers how a
 * file's size is written out and how a long folder path is shortened for display. Last, it checks
 * that each preset row has its own id, its own button place and a picture that exists in the
 * source tree.
 */
#include "mainwin/FileList.h"
#include "mainwin/Presets.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>

#include <cstdlib>
#include <set>

TEST(FileRules, AcceptedExtensions)
{
    // The 27 long-standing kinds, then the newer ones in their order.
    EXPECT_EQ(36u, kAcceptedExtensionCount);
    // Case does not matter here (MP4, WMA and AIFF pass), and only the text after the last dot
    // counts, so a dot in a folder name such as b.c changes nothing.
    for (const char* ok : {"/a/clip.MP4", "/a/b.c/clip.mkv", "x.rmvb", "y.3g2", "z.WMA", "/a/clip.mpeg",
                           "clip.webm", "c.MTS", "c.m2ts", "c.ts", "c.opus", "book.m4b", "c.aif", "c.AIFF"})
        EXPECT_TRUE(HasAcceptedExtension(ok)) << ok;
    // The whole extension must match: a dotted folder gives no extension, a known extension
    // followed by another is refused, and neither a prefix (c.t) nor a longer word (c.webmx)
    // passes.
    for (const char* no : {"/a.avi/noext", "clip.mp4.txt", "c.mxf", "c.aifc", "c.t", "c.webmx"})
        EXPECT_FALSE(HasAcceptedExtension(no)) << no;
}

TEST(FileRules, TheOpenWildcardIsMadeFromTheSameList)
{
    EXPECT_EQ("*.3g2;*.3gp;*.aac;*.ac3;*.amv;*.asf;*.avi;*.divx;*.flac;*.flv;*.m4a;*.m4v;*.mkv;*.mka;*.mp3;"
              "*.mp4;*.mov;*.mpg;*.oga;*.ogg;*.ogv;*.rm;*.rmvb;*.vob;*.wav;*.wma;*.wmv"
              ";*.webm;*.mpeg;*.mts;*.m2ts;*.ts;*.opus;*.m4b;*.aif;*.aiff",
              OpenWildcard());
    // Every pattern is an accepted name and the other way round.
    wxStringTokenizer patterns(OpenWildcard(), ";");
    size_t count = 0;
    while (patterns.HasMoreTokens())
    {
        const wxString pattern = patterns.GetNextToken();
        // Mid(1) drops the star, so "*.mp4" becomes "clip.mp4"; the count below also proves the
        // wildcard holds no pattern beyond the accepted list.
        EXPECT_TRUE(HasAcceptedExtension("clip" + pattern.Mid(1))) << pattern;
        ++count;
    }
    EXPECT_EQ(kAcceptedExtensionCount, count);
}

TEST(FileRules, SizeTexts)
{
    char pattern[] = "/tmp/tarnwick-sizes-XXXXXX";
    // mkdtemp fills in the six X's inside the buffer itself, which is why the pattern is a
    // writable array and not a literal pointer.
    const wxString dir = mkdtemp(pattern);
    const struct
    {
        size_t bytes;
        const char* text;
    } cases[] = {{0, "unavailable"}, {1023, "1023 B"}, {1024, "1.0 KB"}, {1536, "1.5 KB"}, {1048576, "1.0 MB"}};
    for (const auto& c : cases)
    {
        const wxString path = dir + wxString::Format("/f%zu", c.bytes);
        wxFFile file(path, "w");
        std::string bytes(c.bytes, 'a');
        file.Write(bytes.data(), bytes.size());
        file.Close();
        EXPECT_EQ(c.text, SizeText(path)) << c.bytes;
    }
    EXPECT_EQ("unavailable", SizeText(dir + "/missing"));
    EXPECT_EQ("unavailable", SizeText(""));
    wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
}

TEST(FileRules, FolderDisplay)
{
    const wxString exact(55, 'a');
    EXPECT_EQ(exact, FolderDisplay(exact));
    const wxString longer = wxString(30, 'b') + "-middle-" + wxString(25, 'e') + "x";
    const wxString shown = FolderDisplay(longer);
    // longer has 64 characters; what is kept is the first 30, then three dots, then the last 25,
    // so 30 + 3 + 25 = 58, while a 55-character folder is shown whole.
    EXPECT_EQ(58u, shown.length());
    EXPECT_EQ(longer.Left(30) + "..." + longer.Right(25), shown);
    EXPECT_EQ("not chosen", FolderDisplay("not chosen"));
}

TEST(Presets, EveryRowIsOneButtonInItsOwnPlace)
{
    std::set<int> ids;
    std::set<int> places;
    for (int i = 0; i < kPresetCount; ++i)
    {
        const Preset& p = kPresets[i];
        EXPECT_TRUE(ids.insert(p.id).second) << "two rows share the id " << p.id;
        EXPECT_TRUE(places.insert(p.place).second) << "two buttons share the place " << p.place;
        EXPECT_EQ(&p, FindPreset(p.id));
        // TARNWICK_SOURCE_DIR is a string literal, so it joins "/" at compile time, and each
        // picture path is checked relative to the source tree.
        EXPECT_TRUE(wxFileExists(wxString(TARNWICK_SOURCE_DIR "/") + p.picture)) << p.picture;
    }
    // The places run from the left without a gap.
    for (int place = 0; place < kPresetCount; ++place)
        EXPECT_NE(nullptr, PresetAtPlace(place)) << place;
    // An id that no row carries gives a null pointer instead of some other row.
    EXPECT_EQ(nullptr, FindPreset(2017));
    // The spelled-out texts: the Vorbis row's extension is "ogg" although
    // its tooltip names oga, and its extra string has two blanks.
    EXPECT_STREQ("ogg", FindPreset(2016)->extension);
    EXPECT_STREQ("-qscale:a 1  -ac 2", FindPreset(2016)->extraArgs);
    EXPECT_STREQ(" (Xvid/DivX) - Default Setting", FindPreset(2009)->labelSuffix);
}
