// Probes of newly added files, run a few at a time: adding hundreds of files
// must not start hundreds of FFprobes (nor make hundreds of hidden
// controller windows). At most as many probes run as the machine has cores;
// the others wait in the order they were added and start as running ones
// end. A probe's controller is made only when its probe starts.
#pragma once

#include <wx/longlong.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <deque>
#include <functional>
#include <map>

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
    // Forgets the probe of this row: a waiting one never starts, a running
    // one is ended (its FFprobe killed).
    void Drop(long rowId);
    // Every probe; running ones are ended too unless `endRunning` is false
    // (the window is going and ends every controller itself).
    void DropAll(bool endRunning = true);
    // A controller ended: if it was one of the probes, the next waiting
    // probe takes its place.
    void Ended(MPlayer* run);

    // This row's probe waits or runs.
    bool Holds(long rowId) const;

    size_t Running() const { return m_running.size(); }
    size_t Waiting() const { return m_waiting.size(); }

    // How many probes may run at once: the number of cores, at least 1.
    static size_t Cap();

    // A probe still running after this long (a pipe or a device that never
    // ends, a stuck tool) is ended and its row marked "error".
    static const int kTimeLimitSeconds = 10;
    // Ends the probes that have run past the limit; the queue's own timer
    // calls it every second while probes run.
    void EndOverdue();

private:
    struct Pending
    {
        long rowId;
        wxString path;
        int runMode;
    };

    class LimitTimer : public wxTimer
    {
    public:
        explicit LimitTimer(ProbeQueue* queue) : m_queue(queue) {}
        void Notify() override { m_queue->EndOverdue(); }

    private:
        ProbeQueue* m_queue;
    };

    RunView* m_view;
    std::function<void(MPlayer*)> m_started;
    std::deque<Pending> m_waiting;
    std::map<MPlayer*, wxLongLong> m_running; // with the time each started
    LimitTimer m_limitTimer{this};
    size_t m_cap;
    bool m_starting = false;
};
