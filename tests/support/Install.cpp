/*
 * Provides the test fixtures on disk: temporary folders, an install folder whose tools are
 * symlinks to the system's, generated media clips and their probed properties, and a count of this
 * process's live children. RunProgram spawns each external command with stdout captured and stdin
 * and stderr on /dev/null; TestClip and ProbeMedia build on it with ffmpeg and ffprobe.
 * SetServerChild must be given the private X server's pid before LiveChildCount so that process is
 * not counted.
 */
#include "tests/support/Install.h"

#include "app/AppPaths.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
wxString MakeTempDir(const char* tag)
{
    // mkdtemp replaces the trailing XXXXXX in place; on failure the result is an empty string.
    std::string pattern = std::string("/tmp/tarnwick-test-") + tag + "-XXXXXX";
    char* made = mkdtemp(pattern.data());
    return made ? wxString::FromUTF8(made) : wxString();
}

void Link(const std::string& target, const wxString& link)
{
    // Parent folders are made first; a failed link is only reported, not fatal.
    wxFileName::Mkdir(wxFileName(link).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    if (symlink(target.c_str(), link.utf8_str()) != 0)
        perror("symlink");
}
}

TestInstall::TestInstall()
    : m_dir(MakeTempDir("install"))
{
    Link("/usr/bin/ffmpeg", Path("conv/ffmpeg"));
    Link("/usr/bin/ffprobe", Path("conv/ffprobe"));
    Link("/usr/bin/mplayer", Path("mply/mplayer"));
    Link("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", Path("mply/subfont.ttf"));
    Link(TARNWICK_SOURCE_DIR "/images", Path("images"));
    Link(TARNWICK_SOURCE_DIR "/docs", Path("docs"));
    AppPaths::SetInstallDir(m_dir);
}

TestInstall::~TestInstall()
{
    wxFileName::Rmdir(m_dir, wxPATH_RMDIR_RECURSIVE);
}

void TestInstall::RemoveTool(const wxString& relative)
{
    wxRemoveFile(Path(relative));
}

void TestInstall::FakeTool(const wxString& relative, const std::string& body)
{
    const wxString path = Path(relative);
    // The path is usually a symlink to a system tool; removing it first makes the stream create a
    // new file instead of writing through the link.
    wxRemoveFile(path);
    std::ofstream out(path.utf8_str().data());
    out << "#!/bin/sh\n" << body << "\n";
    out.close();
    // 0755 makes the script executable so the program can run it in place of the tool.
    chmod(path.utf8_str(), 0755);
}

TempFolder::TempFolder(const char* tag)
    : m_dir(MakeTempDir(tag))
{
}

TempFolder::~TempFolder()
{
    // Undo permission changes a test made, then remove everything.
    RunProgram({"chmod", "-R", "u+rwx", m_dir.utf8_str().data()});
    wxFileName::Rmdir(m_dir, wxPATH_RMDIR_RECURSIVE);
}

int RunProgram(const std::vector<std::string>& argv, std::string* output)
{
    std::vector<char*> raw;
    for (const std::string& a : argv)
        raw.push_back(const_cast<char*>(a.c_str()));
    raw.push_back(nullptr);

    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes the write end so read sees end of file once the child exits.
    close(pipeFds[1]);
    if (rc != 0)
    {
        close(pipeFds[0]);
        return -1;
    }
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = read(pipeFds[0], buffer, sizeof(buffer))) > 0)
        text.append(buffer, static_cast<size_t>(got));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (output)
        *output = text;
    // Returns the exit code, or -1 for a failed pipe, spawn or abnormal end; output is filled only
    // when asked for.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

wxString TestClip(const wxString& name, int seconds, bool video, bool audio, const char* size)
{
    // One media folder serves the whole run, so a clip already made under that name is reused,
    // whatever other arguments are given.
    static TempFolder media("media");
    const wxString path = media.Path(name);
    if (wxFileExists(path))
        return path;

    std::vector<std::string> argv = {"ffmpeg", "-v", "error"};
    const std::string length = std::to_string(seconds);
    if (video)
    {
        argv.insert(argv.end(), {"-f", "lavfi", "-i", std::string("testsrc=size=") + size + ":rate=25:duration=" + length});
    }
    if (audio)
    {
        argv.insert(argv.end(), {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=" + length});
    }
    // Codecs follow the extension, e.g. a video .avi gets mpeg4 and an audio one mp3; others keep
    // ffmpeg's defaults.
    const wxString ext = wxFileName(path).GetExt().Lower();
    if (video && (ext == "avi"))
        argv.insert(argv.end(), {"-c:v", "mpeg4", "-q:v", "5"});
    if (audio && ext == "avi")
        argv.insert(argv.end(), {"-c:a", "libmp3lame"});
    if (video && (ext == "mp4" || ext == "mkv" || ext == "mov"))
        argv.insert(argv.end(), {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"});
    argv.insert(argv.end(), {"-y", path.utf8_str().data()});
    RunProgram(argv);
    return path;
}

MediaInfo ProbeMedia(const wxString& path)
{
    MediaInfo info;
    std::string text;
    const int rc = RunProgram({"ffprobe", "-v", "error", "-show_entries",
                               "stream=codec_type,codec_name,width,height,channels,display_aspect_ratio:"
                               "format=duration",
                               "-of", "default=noprint_wrappers=0", path.utf8_str().data()},
                              &text);
    if (rc != 0)
        return info;
    info.ok = true;
    std::istringstream lines(text);
    std::string line;
    std::map<std::string, std::string> stream;
    auto flush = [&] {
        // Only the first video and first audio stream are kept; fields missing from the map read
        // as empty, so numbers become 0.
        if (stream["codec_type"] == "video" && info.videoCodec.empty())
        {
            info.videoCodec = stream["codec_name"];
            info.width = std::atoi(stream["width"].c_str());
            info.height = std::atoi(stream["height"].c_str());
            info.displayAspect = stream["display_aspect_ratio"];
        }
        else if (stream["codec_type"] == "audio" && info.audioCodec.empty())
        {
            info.audioCodec = stream["codec_name"];
            info.channels = std::atoi(stream["channels"].c_str());
        }
        stream.clear();
    };
    while (std::getline(lines, line))
    {
        // The closing tag has no '=', so after flushing it is skipped below; the duration key,
        // from the format section, goes straight to info.
        if (line == "[/STREAM]")
            flush();
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        if (key == "duration")
            info.duration = std::atof(value.c_str());
        else
            stream[key] = value;
    }
    return info;
}

namespace
{
pid_t g_serverChild = 0;
}

void SetServerChild(pid_t pid)
{
    g_serverChild = pid;
}

int LiveChildCount()
{
    const pid_t self = getpid();
    int count = 0;
    DIR* proc = opendir("/proc");
    if (!proc)
        return 0;
    while (dirent* entry = readdir(proc))
    {
        // Non-numeric entries such as self parse as 0 and are skipped.
        const int pid = std::atoi(entry->d_name);
        if (pid <= 0)
            continue;
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string content;
        std::getline(stat, content);
        // The command name in parentheses may hold spaces or ')', so the fields are read after the
        // last ')': state, then parent pid.
        const size_t close = content.rfind(')');
        if (close == std::string::npos)
            continue;
        char state = 0;
        int ppid = 0;
        std::sscanf(content.c_str() + close + 1, " %c %d", &state, &ppid);
        // Counts children of this process that are not zombies, except the X server child.
        if (ppid == self && state != 'Z' && pid != g_serverChild)
            ++count;
    }
    closedir(proc);
    return count;
}
