// What the benchmarks share: the wall clock with the program's and its
// children's CPU time, and running the real event loop until a run is over.
#pragma once

#include <wx/evtloop.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <sys/resource.h>

inline double Seconds(const timeval& t)
{
    return t.tv_sec + t.tv_usec / 1e6;
}

struct Usage
{
    double wall;
    double selfCpu;
    double childCpu;
};

inline Usage Now()
{
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    return {wall, Seconds(self.ru_utime) + Seconds(self.ru_stime),
            Seconds(children.ru_utime) + Seconds(children.ru_stime)};
}

// Lets the real event loop run until `done` holds, looking every
// `intervalMs`: a busy wait here would add its own cost to the program's.
inline void RunLoopUntil(const std::function<bool()>& done, int intervalMs)
{
    wxGUIEventLoop loop;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (done())
            loop.Exit();
    });
    timer.Start(intervalMs);
    loop.Run();
}
