/*
 * Connects later starts to the running window through a Unix socket whose path comes from a
 * private runtime folder and the display name. HandOver sends the NUL-ended paths, closes its
 * sending side and waits for "ok", with one deadline for both steps. InstanceServer binds the
 * socket, first removing a stale one, and a 50 ms timer on the event loop accepts connections and
 * drains them without blocking. Each connection's bytes build up in m_clients until the sender
 * closes; Finish then answers, splits the paths and calls the callback. Nothing is accepted until
 * Listen succeeds.
 */
#include "app/SingleInstance.h"

#include <wx/filename.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
// Compared and sent without its NUL: two bytes.
const char kAnswer[] = "ok";
// What one hand-over may carry: thousands of paths, not a flood.
const size_t kMostBytes = 4 * 1024 * 1024;
const int kPollMilliseconds = 50;

// A folder only this user can enter: owned by us, no link, mode 0700.
bool IsPrivateFolder(const std::string& dir)
{
    struct stat info{};
    // lstat keeps a link from passing as the folder; no group or other bits may be set, so mode
    // 0700 passes and 0755 fails.
    return lstat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           (info.st_mode & 077) == 0;
}

std::string RuntimeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/' && IsPrivateFolder(runtime))
        return runtime;
    // No runtime folder: a private one in /tmp, made by us.
    const std::string own = "/tmp/tarnwick-" + std::to_string(getuid());
    // An existing folder is accepted only if it passes IsPrivateFolder, so one owned by another
    // user gives an empty path.
    if (mkdir(own.c_str(), 0700) != 0 && errno != EEXIST)
        return std::string();
    return IsPrivateFolder(own) ? own : std::string();
}

bool MakeAddress(const std::string& path, sockaddr_un* address)
{
    std::memset(address, 0, sizeof(*address));
    address->sun_family = AF_UNIX;
    // The path and its NUL must fit sun_path; an empty path fails, so an empty SocketPath makes
    // both connecting and listening fail.
    if (path.empty() || path.size() >= sizeof(address->sun_path))
        return false;
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

int ConnectTo(const std::string& path)
{
    sockaddr_un address;
    if (!MakeAddress(path, &address))
        return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
    {
        close(fd);
        return -1;
    }
    return fd;
}

int MillisecondsLeft(std::chrono::steady_clock::time_point end)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}
}

std::string SingleInstance::SocketPath()
{
    const std::string folder = RuntimeFolder();
    if (folder.empty())
        return std::string();
    std::string display;
    const char* name = std::getenv("DISPLAY");
    for (const char* c = name ? name : ""; *c; ++c)
        display += std::isalnum(static_cast<unsigned char>(*c)) || *c == '.' ? *c : '_';
    if (display.empty())
        display = "none";
    return folder + "/tarnwick-" + display + ".socket";
}

std::vector<std::string> SingleInstance::AbsolutePaths(int argc, char** argv)
{
    std::vector<std::string> paths;
    std::string cwd;
    if (char* here = getcwd(nullptr, 0))
    {
        cwd = here;
        std::free(here);
    }
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg.empty())
            continue;
        // Relative arguments are joined to the working folder without tidying, and are left
        // relative when getcwd fails.
        paths.push_back(arg[0] == '/' || cwd.empty() ? arg : cwd + "/" + arg);
    }
    return paths;
}

bool SingleInstance::HandOver(const std::vector<std::string>& paths, int timeoutMs)
{
    const int fd = ConnectTo(SocketPath());
    if (fd < 0)
        return false; // no window runs (or its socket is stale)
    std::string message;
    for (const std::string& path : paths)
        message.append(path).push_back('\0');
    // After the deadline MillisecondsLeft gives 0, so poll returns at once and counts as a
    // timeout.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool sent = true;
    for (size_t done = 0; sent && done < message.size();)
    {
        pollfd wait{fd, POLLOUT, 0};
        if (poll(&wait, 1, MillisecondsLeft(end)) <= 0)
        {
            sent = false;
            break;
        }
        // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE.
        const ssize_t put = send(fd, message.data() + done, message.size() - done, MSG_NOSIGNAL);
        sent = put > 0;
        done += put > 0 ? size_t(put) : 0;
    }
    // Closing the sending side is what the server reads as the end of the message (recv returns
    // 0).
    shutdown(fd, SHUT_WR);
    std::string answer;
    while (sent && answer.size() < sizeof(kAnswer) - 1)
    {
        pollfd wait{fd, POLLIN, 0};
        if (poll(&wait, 1, MillisecondsLeft(end)) <= 0)
            break;
        char buffer[8];
        const ssize_t got = recv(fd, buffer, sizeof(buffer), 0);
        if (got <= 0)
            break;
        answer.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    return answer.compare(0, sizeof(kAnswer) - 1, kAnswer) == 0;
}

InstanceServer::InstanceServer(std::function<void(const wxArrayString&)> received)
    : m_received(std::move(received)), m_poll(this)
{
    Bind(wxEVT_TIMER, &InstanceServer::OnPoll, this);
}

InstanceServer::~InstanceServer()
{
    m_poll.Stop();
    for (const auto& client : m_clients)
        close(client.first);
    if (m_listen >= 0)
    {
        close(m_listen);
        // The socket file is removed only after a successful Listen, so a failed one leaves
        // another window's socket alone.
        unlink(m_path.c_str());
    }
}

bool InstanceServer::Listen()
{
    m_path = SingleInstance::SocketPath();
    sockaddr_un address;
    if (!MakeAddress(m_path, &address))
        return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    if (!bound && errno == EADDRINUSE)
    {
        // Taken: by a window that answers, or by a run that was killed.
        const int other = ConnectTo(m_path);
        // A window answers: its socket is left alone and bound stays false, so Listen returns
        // false.
        if (other >= 0)
            close(other);
        else
        {
            struct stat info{};
            // Only a socket is removed, then the bind is retried once.
            if (lstat(m_path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode))
                unlink(m_path.c_str());
            bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        }
    }
    if (!bound || listen(fd, 16) != 0)
    {
        close(fd);
        return false;
    }
    m_listen = fd;
    m_poll.Start(kPollMilliseconds);
    return true;
}

void InstanceServer::OnPoll(wxTimerEvent&)
{
    // Both sockets are non-blocking: accept4 fails when nothing waits, ending the loop, and recv
    // never holds up the event loop.
    for (int client; (client = accept4(m_listen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0;)
    {
        // Only this user's own starts are listened to.
        ucred peer{};
        socklen_t length = sizeof(peer);
        // SO_PEERCRED gives the connecting process's user id.
        if (getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != getuid())
            close(client);
        else
            m_clients[client];
    }
    std::vector<int> ended;
    for (auto& client : m_clients)
    {
        char buffer[65536];
        ssize_t got = 0;
        // The limit is checked before each read, so a buffer may pass kMostBytes by up to one
        // 65536-byte read before it is refused.
        while ((got = recv(client.first, buffer, sizeof(buffer), 0)) > 0 && client.second.size() <= kMostBytes)
            client.second.append(buffer, static_cast<size_t>(got));
        if (got == 0 || client.second.size() > kMostBytes || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
            ended.push_back(client.first);
    }
    // Finished connections are handled after the loop because erasing inside it would break the
    // iteration.
    for (int fd : ended)
    {
        const std::string data = m_clients[fd];
        m_clients.erase(fd);
        // An oversized message becomes empty, so the callback only brings the window to the front;
        // a connection ended by an error passes on what it had.
        Finish(fd, data.size() > kMostBytes ? std::string() : data);
    }
}

void InstanceServer::Finish(int fd, const std::string& data)
{
    // "ok" goes out before the data is parsed, even when it was dropped, so HandOver still reports
    // success.
    send(fd, kAnswer, sizeof(kAnswer) - 1, MSG_NOSIGNAL);
    close(fd);
    wxArrayString paths;
    for (size_t start = 0; start < data.size();)
    {
        const size_t end = data.find('\0', start);
        if (end == std::string::npos)
            break; // an unfinished last path is not used
        const wxString path(data.substr(start, end - start).c_str(), *wxConvFileName);
        if (!path.empty())
            paths.Add(path);
        start = end + 1;
    }
    m_received(paths);
}
