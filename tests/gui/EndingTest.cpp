// How the program ends: the real program started as a user starts it (its
// splash, its main window, closed as a window manager closes it), ended by a
// termination signal or killed outright during a conversion; and what the
// next conversion makes of the hidden file a killed run leaves behind.
#include "runner/OutputFile.h"
#include "tests/support/PrivateOutput.h"
#include "runner/Spawn.h"
#include "tests/gui/FaultFixture.h"
#include "tests/support/PrivateDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/image.h>
#include <wx/progdlg.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace
{
using Clock = std::chrono::steady_clock;

int Elapsed(Clock::time_point since)
{
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

void Sleep(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A top-level X window as another client (a window manager) sees it.
struct TopWindow
{
    Window id = 0;
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
};

// A connection of its own to the test's display, so nothing here goes
// through the toolkit of the test process.
class Display11
{
public:
    explicit Display11(const std::string& name) : m_display(XOpenDisplay(name.c_str())) {}
    ~Display11()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool Ok() const { return m_display != nullptr; }

    // The mapped top-level windows that process `pid` owns.
    std::vector<TopWindow> WindowsOf(pid_t pid)
    {
        std::vector<TopWindow> found;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
            return found;
        const Atom pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
        const Atom nameAtom = XInternAtom(m_display, "_NET_WM_NAME", False);
        const Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
        for (unsigned i = 0; i < count; ++i)
        {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(m_display, children[i], &attributes) || attributes.map_state != IsViewable)
                continue;
            if (Cardinal(children[i], pidAtom) != static_cast<long>(pid))
                continue;
            TopWindow w;
            w.id = children[i];
            w.name = Text(children[i], nameAtom, utf8);
            w.x = attributes.x;
            w.y = attributes.y;
            w.width = attributes.width;
            w.height = attributes.height;
            found.push_back(w);
        }
        if (children)
            XFree(children);
        return found;
    }

    // What a window manager sends when the user closes a window.
    void Close(Window window)
    {
        XEvent event;
        std::memset(&event, 0, sizeof(event));
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, window, False, NoEventMask, &event);
        XFlush(m_display);
    }

private:
    long Cardinal(Window window, Atom property)
    {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        long value = -1;
        if (XGetWindowProperty(m_display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &data) == Success &&
            data && items == 1 && format == 32)
            value = *reinterpret_cast<long*>(data);
        if (data)
            XFree(data);
        return value;
    }

    std::string Text(Window window, Atom property, Atom type)
    {
        Atom actual = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        std::string text;
        if (XGetWindowProperty(m_display, window, property, 0, 1024, False, type, &actual, &format, &items,
                               &after, &data) == Success &&
            data)
            text.assign(reinterpret_cast<char*>(data), items);
        if (data)
            XFree(data);
        return text;
    }

    ::Display* m_display;
};

// The state letter of a process ('Z' for a zombie), 0 when it is gone.
char ProcessState(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string content;
    std::getline(stat, content);
    const size_t close = content.rfind(')');
    return close == std::string::npos || close + 2 >= content.size() ? 0 : content[close + 2];
}

bool Alive(pid_t pid)
{
    const char state = ProcessState(pid);
    return state != 0 && state != 'Z';
}

// The children of a process.
std::vector<pid_t> ChildrenOf(pid_t pid)
{
    std::ifstream list("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    std::vector<pid_t> children;
    for (pid_t child = 0; list >> child;)
        children.push_back(child);
    return children;
}

std::string CommandOf(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::replace(text.begin(), text.end(), '\0', ' ');
    return text;
}

// Every entry of a folder, hidden ones too, as `ls -a` would list them.
std::string Listing(const wxString& dir)
{
    std::string text;
    for (const wxString& name : EntriesIn(dir))
        text += std::string(name.utf8_str()) + "  ";
    return text.empty() ? "(empty)" : text;
}


// The real program, installed in a folder of its own as `tarnwick` and
// started from another folder, without anything that tells it where it
// lives: it finds its tools and pictures as it does for a user.
class RealProgram
{
public:
    explicit RealProgram(TestInstall& install) : m_install(install), m_x(m_display.Name())
    {
        EXPECT_TRUE(m_x.Ok()) << "no X server of its own";
        m_program = install.Path("tarnwick");
        EXPECT_TRUE(wxCopyFile(TARNWICK_PROGRAM, m_program)) << TARNWICK_PROGRAM;
        chmod(m_program.utf8_str(), 0755);
    }

    pid_t Spawn(const std::vector<std::string>& args, const char* logName)
    {
        mkdir(RuntimeDir().c_str(), 0700);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
        {
            if (std::strncmp(*e, "TARNWICK_HOME=", 14) != 0 && std::strncmp(*e, "GDK_BACKEND=", 12) != 0 &&
                std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0)
                env.push_back(*e);
        }
        env.push_back("GDK_BACKEND=x11");
        env.push_back("DISPLAY=" + m_display.Name());
        env.push_back("XDG_RUNTIME_DIR=" + RuntimeDir());
        std::vector<char*> rawEnv;
        for (std::string& e : env)
            rawEnv.push_back(e.data());
        rawEnv.push_back(nullptr);
        std::string program(m_program.utf8_str());
        std::vector<std::string> words = args;
        std::vector<char*> argv{program.data()};
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);

        const std::string log(m_install.Path(logName).utf8_str());
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addchdir_np(&actions, "/");
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), rawEnv.data());
        posix_spawn_file_actions_destroy(&actions);
        return rc == 0 ? pid : 0;
    }

    ~RealProgram()
    {
        if (m_pid > 0 && !m_ended)
        {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

    // Starts the program with these arguments (files and folders to add).
    void Start(const std::vector<std::string>& args = {})
    {
        m_pid = Spawn(args, "program.log");
        ASSERT_NE(0, m_pid) << "cannot start " << m_program;
        m_started = Clock::now();
    }

    // Starts the program once more on the same display, as a user does while
    // it runs, and waits up to `timeoutMs` for that start to end. Returns its
    // status (-100 when it did not end); `*took` gets how long it ran.
    int StartAgain(const std::vector<std::string>& args, int timeoutMs, int* took)
    {
        const Clock::time_point since = Clock::now();
        const pid_t again = Spawn(args, "again.log");
        EXPECT_NE(0, again);
        while (again > 0 && Elapsed(since) < timeoutMs)
        {
            int raw = 0;
            if (waitpid(again, &raw, WNOHANG) == again)
            {
                *took = Elapsed(since);
                return WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
            }
            Sleep(10);
        }
        *took = Elapsed(since);
        if (again > 0)
        {
            kill(again, SIGKILL);
            waitpid(again, nullptr, 0);
        }
        return -100;
    }

    // The runtime folder ($XDG_RUNTIME_DIR) of the program's starts.
    std::string RuntimeDir() const { return std::string(m_install.Path("run").utf8_str()); }
    const std::string& DisplayName() const { return m_display.Name(); }
    pid_t Pid() const { return m_pid; }
    int MillisecondsSinceStart() const { return Elapsed(m_started); }

    // Waits for the program's end; false when it is still running.
    bool WaitEnd(int timeoutMs, int* status)
    {
        const Clock::time_point since = Clock::now();
        while (Elapsed(since) < timeoutMs)
        {
            int raw = 0;
            if (waitpid(m_pid, &raw, WNOHANG) == m_pid)
            {
                m_ended = true;
                *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
                return true;
            }
            Sleep(20);
        }
        return false;
    }

    // The first mapped window of the program for which `match` holds.
    bool WaitWindow(const std::function<bool(const TopWindow&)>& match, int timeoutMs, TopWindow* found)
    {
        const Clock::time_point since = Clock::now();
        for (bool first = true; first || Elapsed(since) < timeoutMs; first = false)
        {
            for (const TopWindow& w : m_x.WindowsOf(m_pid))
            {
                if (match(w))
                {
                    *found = w;
                    return true;
                }
            }
            Sleep(50);
        }
        return false;
    }

    // A window whose title begins with `name`.
    bool WaitNamed(const std::string& name, int timeoutMs, TopWindow* found)
    {
        return WaitWindow([&](const TopWindow& w) { return w.name.rfind(name, 0) == 0; }, timeoutMs, found);
    }

    bool WaitGone(const std::string& name, int timeoutMs)
    {
        TopWindow unused;
        const Clock::time_point since = Clock::now();
        for (bool first = true; first || Elapsed(since) < timeoutMs; first = false)
        {
            if (!WaitNamed(name, 0, &unused))
                return true;
            Sleep(50);
        }
        return false;
    }

    std::vector<TopWindow> Windows() { return m_x.WindowsOf(m_pid); }
    Display11& X() { return m_x; }

    // Runs an input command of xdotool (pointer and keyboard as a user's).
    void Xdotool(const std::vector<std::string>& args)
    {
        std::vector<std::string> argv{"env", "DISPLAY=" + m_display.Name(), "xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        EXPECT_EQ(0, RunProgram(argv)) << args[0];
    }

    // A click at a point of the main window, as a user makes it.
    void ClickAt(const TopWindow& window, int x, int y)
    {
        Xdotool({"mousemove", "--sync", std::to_string(window.x + x), std::to_string(window.y + y), "click", "1"});
        Sleep(300);
    }

    // Answers a file or folder chooser by typing the path into it.
    void Choose(const std::string& title, const std::string& path)
    {
        TopWindow chooser;
        ASSERT_TRUE(WaitNamed(title, 10000, &chooser)) << "no chooser \"" << title << "\"";
        Sleep(700); // the chooser reads its folder before it takes typing
        Xdotool({"windowfocus", "--sync", std::to_string(chooser.id)});
        // Out of "Recent" (where typing searches and nothing can be
        // chosen) into a folder, then the location field.
        Xdotool({"key", "alt+Home"});
        Sleep(700);
        Xdotool({"key", "ctrl+l"});
        Sleep(500);
        Xdotool({"type", "--delay", "15", path});
        Sleep(700);
        // A folder typed with its final "/" is opened by the first Return
        // and chosen by the next.
        for (int press = 0; press < 3 && !WaitGone(title, press == 0 ? 0 : 3000); ++press)
            Xdotool({"key", "Return"});
        ASSERT_TRUE(WaitGone(title, 5000)) << "the chooser \"" << title << "\" stayed";
    }

    std::string Log() const { return Contents(m_install.Path("program.log")); }

private:
    TestInstall& m_install;
    wxString m_program;
    pid_t m_pid = 0;
    bool m_ended = false;
    Clock::time_point m_started;
    PrivateDisplay m_display;
    Display11 m_x;
};

// Script lines of a fake FFmpeg that writes a real, whole output file (its
// last argument) at once.
const char* const kWriteOutput =
    "for a; do out=\"$a\"; done\n/usr/bin/ffmpeg -v quiet -f lavfi -i sine=d=2 -y \"$out\" || exit 1\n";

// Where the controls of the fixed-size main window are, from its top left
// corner (its layout never changes).
const int kFirstRow[] = {204, 65};
const int kMp4Button[] = {258, 406};
const int kConvertButton[] = {487, 218};

class EndingTest : public FaultTest
{
protected:
    // Holds the event loop (nothing reads the child's output or notices its
    // end) until the child has ended, then lets the end be taken in exactly
    // as the loop takes it in, with nothing else in between.
    static void TakeInEndOf(pid_t pid)
    {
        const Clock::time_point since = Clock::now();
        while (ProcessState(pid) != 'Z' && Elapsed(since) < 15000)
            Sleep(20);
        ASSERT_EQ('Z', ProcessState(pid)) << "the tool did not end";
        ReapEndedTools(); // what the reaping timer does at its next tick
    }

    // The main window of a started program, once the splash has gone.
    TopWindow MainWindow(RealProgram& program)
    {
        TopWindow main;
        EXPECT_TRUE(program.WaitNamed("Tarnwick", 15000, &main)) << program.Log();
        EXPECT_EQ(747, main.width);
        EXPECT_EQ(465, main.height);
        return main;
    }

    // Adds a clip, picks MP4 and the output folder and presses Convert, all
    // through the real window; returns FFmpeg's process id once it writes
    // the hidden temporary.
    // Returns FFmpeg's process id; *temporary gets the file it writes.
    pid_t StartConversion(RealProgram& program, const wxString& clip, const wxString& outputName,
                          wxString* temporary)
    {
        const TopWindow main = MainWindow(program);
        program.ClickAt(main, main.width / 2, 10); // the pointer over the window: keys go there
        program.Xdotool({"key", "alt+a"});
        program.Choose("Select file to convert.", std::string(clip.utf8_str()));
        // The probe fills the row in: wait until FFprobe has come and gone
        // (a quick one may be gone before the first look).
        const auto probing = [&] {
            for (pid_t child : ChildrenOf(program.Pid()))
            {
                if (CommandOf(child).find("ffprobe") != std::string::npos && ProcessState(child) != 'Z')
                    return true;
            }
            return false;
        };
        WaitFor(probing, 3000);
        EXPECT_TRUE(WaitFor([&] { return !probing(); }, 15000)) << "the probe did not end";
        program.ClickAt(main, kFirstRow[0], kFirstRow[1]);
        program.ClickAt(main, kMp4Button[0], kMp4Button[1]);
        program.Xdotool({"key", "alt+s"});
        program.Choose("Choose the directory/folder where",
                       std::string(m_out->Dir().utf8_str()) + "/");
        program.ClickAt(main, kConvertButton[0], kConvertButton[1]);

        pid_t ffmpeg = 0;
        WaitFor(
            [&] {
                for (pid_t child : ChildrenOf(program.Pid()))
                {
                    if (CommandOf(child).find("ffmpeg") != std::string::npos)
                        ffmpeg = child;
                }
                *temporary = PrivateTemporary(m_out->Dir(), outputName);
                return ffmpeg != 0 && !temporary->empty();
            },
            15000);
        EXPECT_NE(0, ffmpeg) << "no conversion started; output folder: " << Listing(m_out->Dir());
        EXPECT_FALSE(temporary->empty()) << Listing(m_out->Dir());
        return ffmpeg;
    }

    // Starts the program and a conversion that lasts: FFmpeg as it is, held
    // to the clip's own pace (robust however busy the machine is).
    pid_t StartSlowConversion(RealProgram& program, wxString* temporary)
    {
        m_install->FakeTool("conv/ffmpeg", "exec /usr/bin/ffmpeg -re \"$@\"");
        program.Start();
        return StartConversion(program, Source("clip.mp4", TestClip("long.mkv", 240)), "clip_Converted.mp4",
                               temporary);
    }
};
}

// The real start-up: the splash first, then the main window titled
// "Tarnwick"; closing that window as a window manager does ends the program
// with status 0 and leaves nothing running.
TEST_F(EndingTest, TheRealProgramStartsWithItsSplashAndEndsWithItsWindow)
{
    RealProgram program(*m_install);
    program.Start();

    wxImage splashPicture(m_install->Path("images/splash3_0.png"));
    ASSERT_TRUE(splashPicture.IsOk());
    TopWindow splash;
    ASSERT_TRUE(program.WaitWindow(
        [&](const TopWindow& w) { return w.width == splashPicture.GetWidth() && w.height == splashPicture.GetHeight(); },
        5000, &splash))
        << program.Log();
    TopWindow main;
    EXPECT_FALSE(program.WaitNamed("Tarnwick", 0, &main)) << "the main window shows with the splash";

    main = MainWindow(program);
    // The main window comes after the splash's wait, not before.
    EXPECT_GE(program.MillisecondsSinceStart(), 2500);
    for (const TopWindow& w : program.Windows())
        EXPECT_NE(splash.id, w.id) << "the splash is still shown";

    // The start-up MPlayer run has ended by itself by now.
    WaitFor([&] { return ChildrenOf(program.Pid()).empty(); }, 5000);
    program.X().Close(main.id);
    int status = -100;
    ASSERT_TRUE(program.WaitEnd(5000, &status)) << "closing the main window did not end the program";
    EXPECT_EQ(0, status) << program.Log();
}

// A termination signal during a conversion ends the program the way closing
// the window does: FFmpeg ended, its partial output gone, status 0.
class EndingSignal : public EndingTest, public testing::WithParamInterface<int>
{
};

TEST_P(EndingSignal, DuringAConversionEndsEverythingAndLeavesNoFile)
{
    RealProgram program(*m_install);
    wxString temporary;
    const pid_t ffmpeg = StartSlowConversion(program, &temporary);
    ASSERT_NE(0, ffmpeg);

    const Clock::time_point sent = Clock::now();
    kill(program.Pid(), GetParam());
    int status = -100;
    ASSERT_TRUE(program.WaitEnd(3000, &status)) << "still running 3 s after " << strsignal(GetParam());
    const int took = Elapsed(sent);
    EXPECT_EQ(0, status) << program.Log();
    EXPECT_TRUE(WaitFor([&] { return !Alive(ffmpeg); }, 2000)) << "FFmpeg " << ffmpeg << " outlived the program";
    EXPECT_EQ(std::vector<wxString>(), EntriesIn(m_out->Dir())) << Listing(m_out->Dir());
    RecordProperty("milliseconds_to_end", took);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM ? "SIGTERM"
                                                : info.param == SIGINT ? "SIGINT"
                                                                       : "SIGHUP");
                         });

// Killed outright, the program cannot tidy up: FFmpeg dies with it, and what
// it wrote stays hidden, never under the visible name.
TEST_F(EndingTest, KilledOutrightDuringAConversionTakesFfmpegAlongAndShowsNoFile)
{
    RealProgram program(*m_install);
    wxString temporary;
    const pid_t ffmpeg = StartSlowConversion(program, &temporary);
    ASSERT_NE(0, ffmpeg);

    kill(program.Pid(), SIGKILL);
    int status = 0;
    ASSERT_TRUE(program.WaitEnd(3000, &status));
    EXPECT_EQ(-SIGKILL, status);
    EXPECT_TRUE(WaitFor([&] { return !Alive(ffmpeg); }, 2000)) << "FFmpeg " << ffmpeg << " outlived the program";
    EXPECT_TRUE(wxFileExists(temporary)) << Listing(m_out->Dir());
    EXPECT_FALSE(wxFileExists(m_out->Path("clip_Converted.mp4"))) << Listing(m_out->Dir());
}

// Another copy of the program converting into the same folder keeps its
// file, however this window names that folder (here through a link), and
// this window's own conversion still ends under the plain name.
TEST_F(EndingTest, AnotherRunsLiveFileIsNeverRemoved)
{
    RealProgram program(*m_install);
    wxString theirs;
    const pid_t ffmpeg = StartSlowConversion(program, &theirs);
    ASSERT_NE(0, ffmpeg);
    ASSERT_FALSE(theirs.empty());

    const wxString link = m_in->Path("out-link");
    ASSERT_EQ(0, symlink(m_out->Dir().utf8_str(), link.utf8_str()));
    ASSERT_TRUE(wxMkdir(m_in->Path("mine")));
    const wxString mine = m_in->Path("mine/clip.mp4");
    ASSERT_TRUE(wxCopyFile(TestClip("tone.mp4", 2), mine));
    const long row = Add(mine, Way::Drop);
    Select(row);
    Click(m_frame, 2006);
    ChooseFolder(link);
    ConvertAndWait();
    EXPECT_EQ("finished", Cell(row, 5));
    EXPECT_TRUE(ProbeMedia(m_out->Path("clip_Converted.mp4")).ok) << Listing(m_out->Dir());

    EXPECT_TRUE(Alive(ffmpeg));
    EXPECT_TRUE(wxFileExists(theirs)) << Listing(m_out->Dir());
    kill(program.Pid(), SIGTERM);
    int status = 0;
    EXPECT_TRUE(program.WaitEnd(3000, &status));
}

// A run killed outright leaves its private folder; the next conversion into
// that folder removes it, since nobody holds its lock any more.
TEST_F(EndingTest, WhatAKilledRunLeftGoesWithTheNextConversion)
{
    RealProgram program(*m_install);
    wxString left;
    const pid_t ffmpeg = StartSlowConversion(program, &left);
    ASSERT_NE(0, ffmpeg);
    kill(program.Pid(), SIGKILL);
    int status = 0;
    ASSERT_TRUE(program.WaitEnd(3000, &status));
    ASSERT_TRUE(WaitFor([&] { return !Alive(ffmpeg); }, 2000));
    ASSERT_TRUE(wxFileExists(left));

    const long row = Add(Source("tone.mp4", TestClip("tone.mp4", 2)), Way::Drop);
    Prepare(row, 2006);
    ConvertAndWait();
    EXPECT_EQ("finished", Cell(row, 5));
    EXPECT_EQ(std::vector<wxString>({"tone_Converted.mp4"}), EntriesIn(m_out->Dir())) << Listing(m_out->Dir());
}

// Entries that are not this user's own left-overs stay as they are, whatever
// their names: another user's private folder, a file at a hidden name.
TEST_F(FaultTest, ForeignEntriesStayAsTheyAre)
{
    const wxString foreign = m_out->Path(".tarnwick-foreign");
    ASSERT_TRUE(wxMkdir(foreign));
    WriteFile(foreign + "/lock", "");
    WriteFile(foreign + "/tone_Converted.mp4", std::string(253, 'x'));
    const wxString hidden = m_out->Path(".tone_Converted.part.mp4");
    WriteFile(hidden, std::string(253, 'y'));
    if (geteuid() == 0)
    {
        for (const wxString& path : {foreign, foreign + "/lock", foreign + "/tone_Converted.mp4"})
            ASSERT_EQ(0, chown(path.utf8_str(), 65534, 65534));
    }
    else
    {
        // Not this user's to remove: a folder without a lock it may take.
        ASSERT_TRUE(wxRemoveFile(foreign + "/lock"));
    }

    const long row = Add(Source("tone.mp4", TestClip("tone.mp4", 2)), Way::Drop);
    Prepare(row, 2006);
    ConvertAndWait();
    EXPECT_EQ("finished", Cell(row, 5));
    EXPECT_TRUE(ProbeMedia(m_out->Path("tone_Converted.mp4")).ok) << Listing(m_out->Dir());
    EXPECT_EQ(std::string(253, 'x'), Contents(foreign + "/tone_Converted.mp4"));
    EXPECT_EQ(std::string(253, 'y'), Contents(hidden));
}

// A Cancel that comes after FFmpeg has finished (pressed while its end is
// on its way to the window) keeps the finished file. The order is forced:
// the event loop is held until FFmpeg has ended, its end is then taken in
// as the loop takes it in, and only then is Cancel pressed, before the end
// is handled and before FFmpeg's last progress line has been read.
TEST_F(EndingTest, CancelAfterFfmpegFinishedKeepsTheFile)
{
    m_install->FakeTool("conv/ffmpeg", std::string(kWriteOutput) +
                                           "sleep 1.2\n"
                                       "echo 'size=  40kB time=00:00:01.50 bitrate=200.0kbits/s speed=1x' >&2\n");
    const long row = Add(Source("tone.mp4", TestClip("tone.mp4", 2)), Way::Drop);
    Prepare(row, 2006);
    Click(m_frame, ID_CONVERT);
    MPlayer* player = m_frame->m_player;
    ASSERT_NE(nullptr, player);
    MProcess* process = player->GetProcess();
    wxProgressDialog* dialog = ProgressDialog();
    ASSERT_NE(nullptr, process);
    ASSERT_NE(nullptr, dialog);
    const pid_t pid = static_cast<pid_t>(player->GetPid());

    ASSERT_NO_FATAL_FAILURE(TakeInEndOf(pid));
    ASSERT_TRUE(process->HasEnded());
    PressCancel(dialog);

    ASSERT_TRUE(WaitIdle(10000));
    Pump(100);
    EXPECT_EQ(wxString("finished"), Cell(row, 5));
    const wxString written = m_out->Path("tone_Converted.mp4");
    EXPECT_TRUE(ProbeMedia(written).ok) << Listing(m_out->Dir());
    EXPECT_EQ(std::vector<wxString>{"tone_Converted.mp4"}, EntriesIn(m_out->Dir())) << Listing(m_out->Dir());
}

// Once a tool's end has been reported its process id may be given to any
// other process, so the controller forgets it at once: a later shutdown must
// not kill by it. The preview's MPlayer and the conversion's FFmpeg alike.
TEST_F(EndingTest, AToolsIdIsForgottenWhenItsEndIsReported)
{
    const long row = Add(Source("clip.mp4", TestClip("whole.mp4", 4)), Way::Drop);
    m_install->FakeTool("mply/mplayer", "exit 0");
    // FFmpeg ends only when the test lets it: starting a conversion lets the
    // event loop run (its progress dialog opens), and an FFmpeg that ended
    // meanwhile would have been taken in before the test looks.
    const wxString go = m_out->Path("go");
    m_install->FakeTool("conv/ffmpeg",
                        std::string(wxString::Format("while [ ! -e '%s' ]; do sleep 0.05; done\n", go).utf8_str()) +
                            kWriteOutput);
    struct Run
    {
        const char* name;
        std::function<long(MPlayer*)> pid;
    };
    const Run runs[] = {
        {"preview", [](MPlayer* p) { return p->GetPlayPid(); }},
        {"conversion", [](MPlayer* p) { return p->GetPid(); }},
    };
    for (const Run& run : runs)
    {
        SCOPED_TRACE(run.name);
        wxRemoveFile(go);
        if (std::string(run.name) == "preview")
        {
            Select(row);
            Click(m_frame, ID_PLAY);
        }
        else
        {
            Prepare(row, 2006);
            Click(m_frame, ID_CONVERT);
        }
        MPlayer* player = m_frame->m_player;
        ASSERT_NE(nullptr, player);
        const long pid = run.pid(player);
        ASSERT_NE(0, pid);
        std::ofstream(go.utf8_str().data()) << "go";
        ASSERT_NO_FATAL_FAILURE(TakeInEndOf(static_cast<pid_t>(pid)));
        EXPECT_EQ(0, run.pid(player));
        ASSERT_TRUE(WaitIdle(10000));
    }
}

// Broken sound files converted one after another as a user does (Clear all,
// add, MP3, Convert, answer the box): a WAV whose header names a codec its
// data does not hold makes FFmpeg write a 253-byte MP3 (tag and header, no
// sound) and fail. No failed run leaves anything in the output folder,
// visible or hidden, whatever came before it.
TEST_F(EndingTest, ASequenceOfBrokenSoundFilesLeavesNoOutput)
{
    const std::string wav = Contents(TestClip("tone.wav", 2, false, true));
    ASSERT_GT(wav.size(), 1000u);
    ASSERT_EQ("fmt ", wav.substr(12, 4));
    // The format tag says MP3 (0x55) where the data is PCM.
    std::string mislabelled = wav;
    mislabelled[20] = 0x55;
    mislabelled[21] = 0;
    const std::pair<const char*, std::string> broken[] = {
        {"first", mislabelled},
        {"short", mislabelled.substr(0, 44 + 200)},
        {"again", mislabelled},
        {"last", mislabelled.substr(0, 44 + 2000)},
    };
    for (const auto& [name, bytes] : broken)
    {
        SCOPED_TRACE(name);
        Menu(m_frame, ID_CLEAR_ALL);
        const wxString path = m_in->Path(wxString(name) + ".wav");
        WriteFile(path, bytes);
        const long row = Add(path, Way::Drop);
        Prepare(row, 2015);
        wxTEST_DIALOG(ConvertAndWait(), ExpectFailureBox(name, ""));
        EXPECT_EQ(wxString("failed"), Cell(row, 5));
        EXPECT_EQ(std::vector<wxString>(), EntriesIn(m_out->Dir())) << Listing(m_out->Dir());
    }
    ExpectIdle();
}

// One window per user and display: a second start hands its files and
// folders to the running window and ends at once with status 0.
class OneWindow : public EndingTest
{
protected:
    // FFprobe as it is, noting each file it is asked about: what the running
    // window added, in order.
    void LogProbes()
    {
        m_probeLog = m_install->Path("probes.log");
        m_install->FakeTool("conv/ffprobe",
                            "for a; do f=\"$a\"; done\necho \"$f\" >> '" + std::string(m_probeLog.utf8_str()) +
                                "'\nexec /usr/bin/ffprobe \"$@\"");
    }
    std::vector<std::string> Probed() const
    {
        std::vector<std::string> files;
        std::istringstream lines(Contents(m_probeLog));
        for (std::string line; std::getline(lines, line);)
            files.push_back(line);
        return files;
    }
    // The socket the program listens on for this display.
    std::string SocketOf(const RealProgram& program)
    {
        return program.RuntimeDir() + "/tarnwick-_" + program.DisplayName().substr(1) + ".socket"; // ":5" -> "_5"
    }

    wxString m_probeLog;
};

TEST_F(OneWindow, ASecondStartHandsItsFilesAndFoldersOverAndEnds)
{
    LogProbes();
    const wxString clip = Source("clip.wav", TestClip("song1.wav", 1, false, true));
    wxMkdir(m_in->Path("album"));
    const wxString second = Source("album/2.wav", TestClip("song1.wav", 1, false, true));
    const wxString tenth = Source("album/10.wav", TestClip("song1.wav", 1, false, true));
    RealProgram program(*m_install);
    program.Start();
    MainWindow(program);
    struct stat info{};
    ASSERT_EQ(0, lstat(SocketOf(program).c_str(), &info)) << SocketOf(program);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));

    int took = 0;
    EXPECT_EQ(0, program.StartAgain({std::string(clip.utf8_str()), std::string(m_in->Path("album").utf8_str())},
                                    5000, &took))
        << Contents(m_install->Path("again.log"));
    EXPECT_LT(took, 2000) << "the hand-over took " << took << " ms";
    const std::vector<std::string> expected{std::string(clip.utf8_str()), std::string(second.utf8_str()),
                                            std::string(tenth.utf8_str())};
    EXPECT_TRUE(WaitFor([&] { return Probed().size() >= 3; }, 10000));
    // Probes run side by side, so the order in which they start says nothing;
    // the order of the rows is checked where the window can be read.
    std::vector<std::string> probed = Probed();
    std::sort(probed.begin(), probed.end());
    std::vector<std::string> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, probed);
    EXPECT_EQ(1u, program.Windows().size()) << "one window only";

    // Nothing to hand over: the window comes to the front, the start ends.
    EXPECT_EQ(0, program.StartAgain({}, 5000, &took));
    EXPECT_LT(took, 2000);
    EXPECT_TRUE(Alive(program.Pid()));

    // Ended, it takes its socket along.
    kill(program.Pid(), SIGTERM);
    int status = -100;
    ASSERT_TRUE(program.WaitEnd(5000, &status));
    EXPECT_NE(0, lstat(SocketOf(program).c_str(), &info)) << "the socket stayed";
}

TEST_F(OneWindow, AStaleSocketFromAKilledRunNeverBlocksAStart)
{
    LogProbes();
    const wxString clip = Source("clip.wav", TestClip("song1.wav", 1, false, true));
    RealProgram program(*m_install);
    // What a killed run leaves: a socket file nobody listens on.
    mkdir(program.RuntimeDir().c_str(), 0700);
    const std::string stale = SocketOf(program);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, stale.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(0, bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
    close(fd);

    program.Start({std::string(clip.utf8_str())});
    MainWindow(program);
    EXPECT_TRUE(Alive(program.Pid())) << program.Log();
    EXPECT_TRUE(WaitFor([&] { return Probed().size() == 1; }, 10000)) << "the command line's file was not added";

    // The new window listens in the stale one's place.
    int took = 0;
    EXPECT_EQ(0, program.StartAgain({std::string(clip.utf8_str())}, 5000, &took));
    EXPECT_LT(took, 2000);
    EXPECT_TRUE(WaitFor([&] { return Probed().size() == 2; }, 10000));
}

// The remembered output folder and format, after a restart of the real
// program: a file given on the command line converts with them through
// Convert all (Ctrl+Shift+C) and nothing else chosen.
TEST_F(EndingTest, RememberedChoicesHoldAfterARestart)
{
    const wxString clip = Source("song.wav", TestClip("song1.wav", 1, false, true));
    ASSERT_TRUE(wxFileName::Mkdir(m_config->Path("tarnwick"), 0700, wxPATH_MKDIR_FULL));
    std::ofstream(m_config->Path("tarnwick/settings.ini").utf8_str().data())
        << "[Output]\nFolder=" << m_out->Dir().utf8_str() << "\n[Format]\nPreset=2015\n";
    RealProgram program(*m_install);
    program.Start({std::string(clip.utf8_str())});
    const TopWindow main = MainWindow(program);
    Sleep(2000); // the probe fills the row in
    program.ClickAt(main, main.width / 2, 10);
    program.Xdotool({"key", "ctrl+shift+c"});
    const wxString output = m_out->Path("song_Converted.mp3");
    EXPECT_TRUE(WaitFor([&] { return ProbeMedia(output).ok; }, 20000)) << Listing(m_out->Dir()) << program.Log();
    EXPECT_EQ("mp3", ProbeMedia(output).audioCodec);
    kill(program.Pid(), SIGTERM);
    int status = -100;
    EXPECT_TRUE(program.WaitEnd(5000, &status));
}
