// The remembered values: kept across a new configuration object (a new
// start), written whole, and a broken, oversized or unwritable file never
// stops the program.
#include "app/Configuration.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Gives each test a fresh folder under /tmp, removed with everything in it on destruction.
class ConfigFolder
{
public:
    ConfigFolder()
    {
        char pattern[] = "/tmp/tarnwick-config-XXXXXX";
        m_dir = mkdtemp(pattern);
    }
    ~ConfigFolder()
    {
        // Makes the top folder writable again first, so the recursive removal can delete what is
        // inside it.
        chmod(m_dir.c_str(), 0700);
        wxFileName::Rmdir(m_dir, wxPATH_RMDIR_RECURSIVE);
    }
    std::string Path(const std::string& name) const { return m_dir + "/" + name; }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(Path(name));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::string m_dir;
};

// What the configuration writes on standard error meanwhile.
class StandardError
{
public:
    // Capture starts at construction; Text ends it and returns what was written since, so it is
    // called once.
    StandardError() { testing::internal::CaptureStderr(); }
    std::string Text() { return testing::internal::GetCapturedStderr(); }
};
}

TEST(Configuration, ValuesSurviveANewStart)
{
    ConfigFolder folder;
    const std::string file = folder.Path("tarnwick/settings.ini");
    {
        Configuration fresh(file);
        EXPECT_EQ("", fresh.OutputFolder());
        EXPECT_FALSE(fresh.Format().IsChosen());
        EXPECT_FALSE(fresh.SaveNextToSource());
        EXPECT_TRUE(fresh.KeepOriginalDates()) << "keeping dates is the default";
        // The argument is the value returned while none is remembered.
        EXPECT_EQ(2, fresh.SimultaneousConversions(2));

        fresh.SetOutputFolder("/home/u/Converted");
        RememberedFormat custom;
        // Quotes, an equals sign and a semicolon in the label and options check that values
        // round-trip through the file unchanged.
        custom.label = "mp3 (custom) \"quoted\" = x";
        custom.extension = "mp3";
        custom.videoArgs = "-vn";
        custom.audioArgs = "-c:a libmp3lame";
        custom.extraArgs = "-q:a 2 -ac 1 -metadata title=\"a; b\"";
        fresh.SetFormat(custom);
        fresh.SetSaveNextToSource(true);
        fresh.SetSimultaneousConversions(1);
        fresh.SetKeepOriginalDates(false);
    }
    struct stat info{};
    ASSERT_EQ(0, stat(file.c_str(), &info));
    Configuration again(file);
    EXPECT_EQ("/home/u/Converted", again.OutputFolder());
    const RememberedFormat format = again.Format();
    EXPECT_EQ(0, format.preset);
    EXPECT_EQ("mp3 (custom) \"quoted\" = x", format.label);
    EXPECT_EQ("mp3", format.extension);
    EXPECT_EQ("-q:a 2 -ac 1 -metadata title=\"a; b\"", format.extraArgs);
    EXPECT_EQ("-c:a libmp3lame", format.audioArgs);
    EXPECT_TRUE(again.SaveNextToSource());
    EXPECT_EQ(1, again.SimultaneousConversions(2));
    EXPECT_FALSE(again.KeepOriginalDates());

    // A preset replaces the custom settings whole.
    RememberedFormat preset;
    preset.preset = 2015;
    again.SetFormat(preset);
    // This reads through another object while again is still alive, so SetFormat must already have
    // written the file.
    const RememberedFormat after = Configuration(file).Format();
    EXPECT_EQ(2015, after.preset);
    EXPECT_EQ("", after.extension);
    // No temporary is left beside the file.
    EXPECT_EQ(0, system(("test $(ls -A " + folder.Path("tarnwick") + " | wc -l) -eq 1").c_str()));
}

TEST(Configuration, BrokenOrOversizedFilesAreIgnored)
{
    // The garbage string is built with an explicit length of 11 so that its leading zero byte is
    // kept, and the oversized file has kMaxFileBytes bytes after its valid lines. Each case gets
    // its own folder, and complains marks the cases that must report one line naming the file.
    const struct
    {
        const char* name;
        std::string content;
        bool complains;
    } cases[] = {
        {"binary garbage", std::string("\0\xff\xfe[[[=\n\x01\x02", 11), true},
        {"unparsable lines", "[Output\nFolder\n=====\n[Batch]\nSimultaneousConversions=zebra\n", false},
        {"oversized", "[Output]\nFolder=/x\n" + std::string(Configuration::kMaxFileBytes, '#'), true},
        {"a foreign extension", "[Format]\nPreset=0\nExtension=../../etc/x\nLabel=x\n", false},
    };
    for (const auto& c : cases)
    {
        ConfigFolder folder;
        const std::string file = folder.Path("settings.ini");
        std::ofstream(file, std::ios::binary) << c.content;
        StandardError error;
        Configuration config(file);
        const std::string said = error.Text();
        // In every case nothing is taken from the file: no folder, no format, and the given
        // default for conversions.
        EXPECT_EQ("", config.OutputFolder()) << c.name;
        EXPECT_FALSE(config.Format().IsChosen()) << c.name;
        EXPECT_EQ(2, config.SimultaneousConversions(2)) << c.name;
        if (c.complains)
        {
            EXPECT_NE(std::string::npos, said.find(file)) << c.name << ": " << said;
            EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << c.name << ": one line: " << said;
        }
        // Writing a value replaces the broken file with a good one.
        config.SetOutputFolder("/music");
        EXPECT_EQ("/music", Configuration(file).OutputFolder()) << c.name;
    }
}

TEST(Configuration, AFolderThatCannotBeMadeKeepsValuesForTheRunOnly)
{
    ConfigFolder folder;
    // A file where the configuration folder should be.
    std::ofstream(folder.Path("tarnwick")) << "in the way";
    const std::string file = folder.Path("tarnwick/settings.ini");
    StandardError error;
    Configuration config(file);
    config.SetOutputFolder("/music");
    config.SetSaveNextToSource(true);
    const std::string said = error.Text();
    EXPECT_EQ("/music", config.OutputFolder());
    EXPECT_TRUE(config.SaveNextToSource());
    // Two setters fail to save, yet only one line is written.
    EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << "told once: " << said;

    // A folder that may not be written.
    ConfigFolder locked;
    wxFileName::Mkdir(locked.Path("tarnwick"), 0700);
    chmod(locked.Path("tarnwick").c_str(), 0500);
    // Skipped when running as root, which can write despite the 0500 mode.
    if (geteuid() != 0)
    {
        StandardError error2;
        Configuration readOnly(locked.Path("tarnwick/settings.ini"));
        readOnly.SetOutputFolder("/music");
        EXPECT_NE(std::string::npos, error2.Text().find("cannot write"));
        // The value still holds for the run even though it could not be saved.
        EXPECT_EQ("/music", readOnly.OutputFolder());
    }
}
