// Probes of newly added files, run a few at a time: adding hundreds of files
// must not start hundreds of FFprobes (nor make hundreds of hidden
// controller windows). At most as many probes run as the machine has cores;
// the others wait in the order they were added and start as running ones
// end. A probe's controller is made only when its probe starts.
#pragma once

#include <wx/string.h>

#include <deque>
#include <functional>
#include <set>

class MPlayer;
class RunView;

class ProbeQueue
{
public:
    // `started` is told of every controller that starts a probe, before it
    // runs (the window keeps the newest one).
    ProbeQueue(RunView* view, std::function<void(MPlayer*)> started);

    // Puts the probe of this row's file at the end of the queue.
    void Add(long rowId, const wxString& path, int runMode);
    // Starts waiting probes while places are free. Called once the files of
    // one add are queued: a probe that cannot start drops the others, so
    // the user is told once per add, not once per file.
    void StartWaiting();
    // Forgets the waiting probe of this row; a running one goes on.
    void Drop(long rowId);
    void DropAll();
    // A controller ended: if it was one of the probes, the next waiting
    // probe takes its place.
    void Ended(MPlayer* run);

    // This row's probe waits or runs.
    bool Holds(long rowId) const;

    size_t Running() const { return m_running.size(); }
    size_t Waiting() const { return m_waiting.size(); }

    // How many probes may run at once: the number of cores, at least 1.
    static size_t Cap();

private:
    struct Pending
    {
        long rowId;
        wxString path;
        int runMode;
    };

    RunView* m_view;
    std::function<void(MPlayer*)> m_started;
    std::deque<Pending> m_waiting;
    std::set<MPlayer*> m_running;
    size_t m_cap;
    bool m_starting = false;
};
