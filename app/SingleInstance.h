// One window per user and display: a start while a window runs hands its
// files and folders to that window and ends.
//
// The running program listens on a Unix socket in the user's runtime folder
// ($XDG_RUNTIME_DIR, else a private folder /tmp/tarnwick-<uid>), named after
// the display. A second start connects, sends its paths (absolute, each
// ended by a NUL byte), closes its side and waits for "ok". A socket left by
// a killed run refuses connections: the next start removes it and listens
// in its place.
#pragma once

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/timer.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace SingleInstance
{
// The socket for this user and display; empty when no safe place exists.
std::string SocketPath();
// The arguments as absolute paths, resolved against the working folder.
std::vector<std::string> AbsolutePaths(int argc, char** argv);
// Hands `paths` to a running window; true when one took them (the caller
// then ends). Waits at most `timeoutMs` for its answer.
bool HandOver(const std::vector<std::string>& paths, int timeoutMs);
}

// The running window's side: takes hand-overs while the program runs.
class InstanceServer : public wxEvtHandler
{
public:
    // `received` gets the paths of each hand-over (empty: just come to the
    // front).
    explicit InstanceServer(std::function<void(const wxArrayString&)> received);
    ~InstanceServer() override;

    // Listens, taking the place of a stale socket; false when another
    // window already listens or no socket can be made.
    bool Listen();

private:
    void OnPoll(wxTimerEvent& event);
    void Finish(int fd, const std::string& data);

    std::function<void(const wxArrayString&)> m_received;
    std::string m_path;
    int m_listen = -1;
    std::map<int, std::string> m_clients; // connection -> what it sent so far
    wxTimer m_poll;
};
