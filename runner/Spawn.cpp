#include "runner/Spawn.h"

#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>
#include <wx/timer.h>
#include <wx/wfstream.h>

#include <cerrno>
#include <map>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
// Reads a pipe without ever waiting: CanRead says whether a read would
// return at once (data, or the end of the stream).
class PipeInput : public wxInputStream
{
public:
    explicit PipeInput(int fd) : m_fd(fd) {}
    ~PipeInput() override { close(m_fd); }

    bool CanRead() const override
    {
        pollfd p{m_fd, POLLIN, 0};
        return poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP)) != 0;
    }

protected:
    size_t OnSysRead(void* buffer, size_t size) override
    {
        const ssize_t got = read(m_fd, buffer, size);
        if (got > 0)
            return static_cast<size_t>(got);
        if (got == 0)
            m_lasterror = wxSTREAM_EOF;
        else if (errno != EAGAIN && errno != EINTR)
            m_lasterror = wxSTREAM_READ_ERROR;
        return 0;
    }

private:
    int m_fd;
};

// A child whose end has not been reported yet. Its pidfd becomes readable
// the moment it ends, so the end is noticed at once through the event loop;
// the timer is the fallback where there is no pidfd.
struct Child
{
    wxProcess* process = nullptr;
    int pidfd = -1;
    wxEventLoopSource* watch = nullptr;
};

std::map<long, Child>& Running()
{
    static std::map<long, Child> running;
    return running;
}

class EndWatch : public wxEventLoopSourceHandler
{
public:
    void OnReadWaiting() override { ReapEndedTools(); }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override { ReapEndedTools(); }
};

// One handler for all watches, never destroyed: the toolkit may still call
// it for a watch that a reap has just removed.
EndWatch& Watcher()
{
    static EndWatch* watcher = new EndWatch;
    return *watcher;
}

void Forget(Child& child)
{
    delete child.watch;
    if (child.pidfd >= 0)
        close(child.pidfd);
}

class Reaper : public wxTimer
{
public:
    void Notify() override { ReapEndedTools(); }
};

Reaper& ReapTimer()
{
    // Made once and never destroyed: it must outlive every child.
    static Reaper* timer = new Reaper;
    return *timer;
}

const int kReapMilliseconds = 50;

bool MakePipe(int fds[2])
{
    return pipe2(fds, O_CLOEXEC) == 0;
}
}

long SpawnTool(const std::vector<std::string>& argv, const wxString& folder, wxProcess* process,
               const std::vector<int>& inherit)
{
    int in[2], out[2], err[2];
    if (!MakePipe(in))
        return 0;
    if (!MakePipe(out))
    {
        close(in[0]);
        close(in[1]);
        return 0;
    }
    if (!MakePipe(err))
    {
        for (int fd : {in[0], in[1], out[0], out[1]})
            close(fd);
        return 0;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    // Copies above every number the child is given first, so that no
    // descriptor is overwritten before it has been passed on.
    std::vector<int> high;
    for (size_t i = 0; i < inherit.size(); ++i)
    {
        high.push_back(fcntl(inherit[i], F_DUPFD_CLOEXEC, 100));
        posix_spawn_file_actions_adddup2(&actions, high.back(), 3 + static_cast<int>(i));
    }
    const wxScopedCharBuffer where = folder.fn_str();
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, where.data());

    std::vector<char*> raw;
    for (const std::string& a : argv)
        raw.push_back(const_cast<char*>(a.c_str()));
    raw.push_back(nullptr);

    pid_t pid = 0;
    const int failed = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    for (int fd : high)
        close(fd);
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (failed)
    {
        close(in[1]);
        close(out[0]);
        close(err[0]);
        return 0;
    }

    fcntl(out[0], F_SETFL, fcntl(out[0], F_GETFL) | O_NONBLOCK);
    fcntl(err[0], F_SETFL, fcntl(err[0], F_GETFL) | O_NONBLOCK);
    process->SetPipeStreams(new PipeInput(out[0]), new wxFileOutputStream(in[1]), new PipeInput(err[0]));
    Child child;
    child.process = process;
    child.pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (child.pidfd >= 0)
        child.watch = wxEventLoopBase::AddSourceForFD(child.pidfd, &Watcher(), wxEVENT_SOURCE_INPUT);
    Running()[pid] = child;
    if (!child.watch && !ReapTimer().IsRunning())
        ReapTimer().Start(kReapMilliseconds);
    return pid;
}

void ReapEndedTools()
{
    // Found first: an end that is reported may start the next tool.
    std::map<long, int> ended;
    for (const auto& [pid, child] : Running())
    {
        int status = 0;
        if (waitpid(static_cast<pid_t>(pid), &status, WNOHANG) == static_cast<pid_t>(pid))
            ended[pid] = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    for (const auto& [pid, status] : ended)
    {
        Child child = Running()[pid];
        Running().erase(pid);
        Forget(child);
        child.process->OnTerminate(static_cast<int>(pid), status);
    }
    bool unwatched = false;
    for (const auto& entry : Running())
        unwatched = unwatched || !entry.second.watch;
    if (!unwatched)
        ReapTimer().Stop();
}
