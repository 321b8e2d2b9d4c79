// A temporary installation folder for one test: the tools are links to the
// real FFmpeg, FFprobe and MPlayer (or small scripts, where a test injects a
// fault), pictures and documents come from the source tree.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include <wx/string.h>

class TestInstall
{
public:
    TestInstall();
    ~TestInstall();

    const wxString& Dir() const { return m_dir; }
    wxString Path(const wxString& relative) const { return m_dir + "/" + relative; }

    void RemoveTool(const wxString& relative);
    // Replaces a tool by a shell script with this body.
    void FakeTool(const wxString& relative, const std::string& body);

private:
    wxString m_dir;
};

// A scratch folder removed with the object.
class TempFolder
{
public:
    explicit TempFolder(const char* tag = "tmp");
    ~TempFolder();
    const wxString& Dir() const { return m_dir; }
    wxString Path(const wxString& name) const { return m_dir + "/" + name; }

private:
    wxString m_dir;
};

// Runs a program to its end without an event loop; returns its exit status.
int RunProgram(const std::vector<std::string>& argv, std::string* output = nullptr);

// A generated clip, made once per test process and reused: `seconds` long,
// a test picture of `size` at 25 fps and/or a sine tone, in the container
// the extension names.
wxString TestClip(const wxString& name, int seconds, bool video = true, bool audio = true,
                  const char* size = "320x240");

// What FFprobe reports about a file.
struct MediaInfo
{
    bool ok = false;
    std::string videoCodec;
    std::string audioCodec;
    int width = 0;
    int height = 0;
    int channels = 0;
    double duration = 0;
    std::string displayAspect;
};
MediaInfo ProbeMedia(const wxString& path);

// Child processes of this test process still alive (not zombies), but for
// the X server the process may run on (see SetServerChild).
int LiveChildCount();
void SetServerChild(pid_t pid);
