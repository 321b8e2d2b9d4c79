#include "mainwin/ProbeQueue.h"

#include "runner/MPlayer.h"
#include "runner/OutputRules.h"
#include "runner/RunView.h"

#include <wx/thread.h>
#include <wx/time.h>

#include <algorithm>
#include <vector>

namespace
{
const ErrorMarker kProbeTimedOut = {
    "", wxTRANSLATE("Cannot convert (no answer from FFprobe within 10 seconds: not a media file?)."), true, true,
    false};

// Ends the running probes that `pick` chooses; collected first, since an
// end changes the running set.
template <typename Pick>
std::vector<MPlayer*> Picked(const std::map<MPlayer*, wxLongLong>& running, Pick pick)
{
    std::vector<MPlayer*> picked;
    for (const auto& [probe, started] : running)
    {
        if (pick(probe, started))
            picked.push_back(probe);
    }
    return picked;
}
}

ProbeQueue::ProbeQueue(RunView* view, std::function<void(MPlayer*)> started)
    : m_view(view), m_started(std::move(started)), m_cap(Cap())
{
}

size_t ProbeQueue::Cap()
{
    return static_cast<size_t>(std::max(1, wxThread::GetCPUCount()));
}

void ProbeQueue::Add(long rowId, const wxString& path, int runMode)
{
    m_waiting.push_back({rowId, path, runMode});
}

void ProbeQueue::Drop(long rowId)
{
    m_waiting.erase(std::remove_if(m_waiting.begin(), m_waiting.end(),
                                   [rowId](const Pending& w) { return w.rowId == rowId; }),
                    m_waiting.end());
    for (MPlayer* probe : Picked(m_running, [rowId](MPlayer* p, wxLongLong) { return p->GetRowId() == rowId; }))
        probe->ShutDown();
}

bool ProbeQueue::Holds(long rowId) const
{
    for (const auto& [probe, started] : m_running)
    {
        if (probe->GetRowId() == rowId && !probe->IsShutDown())
            return true;
    }
    return std::any_of(m_waiting.begin(), m_waiting.end(), [rowId](const Pending& w) { return w.rowId == rowId; });
}

void ProbeQueue::DropAll(bool endRunning)
{
    m_waiting.clear();
    if (!endRunning)
        return;
    for (MPlayer* probe : Picked(m_running, [](MPlayer*, wxLongLong) { return true; }))
        probe->ShutDown();
}

void ProbeQueue::EndOverdue()
{
    const wxLongLong now = wxGetLocalTimeMillis();
    const auto overdue = [now](MPlayer*, wxLongLong started) {
        return now - started >= wxLongLong(kTimeLimitSeconds) * 1000;
    };
    for (MPlayer* probe : Picked(m_running, overdue))
    {
        const long rowId = probe->GetRowId();
        probe->ShutDown();
        m_view->ShowErrorMarker(rowId, kProbeTimedOut);
    }
    if (m_running.empty())
        m_limitTimer.Stop();
}

void ProbeQueue::Ended(MPlayer* run)
{
    if (m_running.erase(run))
        StartWaiting();
    if (m_running.empty())
        m_limitTimer.Stop();
}

void ProbeQueue::StartWaiting()
{
    // A probe that cannot start ends inside this loop; its end must not
    // start the next one from underneath it.
    if (m_starting)
        return;
    m_starting = true;
    while (!m_waiting.empty() && m_running.size() < m_cap)
    {
        const Pending next = m_waiting.front();
        m_waiting.pop_front();
        MPlayer* probe = new MPlayer(m_view, next.path);
        probe->SetRowId(next.rowId);
        m_running[probe] = wxGetLocalTimeMillis();
        if (!m_limitTimer.IsRunning())
            m_limitTimer.Start(1000);
        m_started(probe);
        if (!probe->Run(next.runMode, wxEmptyString))
        {
            // FFprobe could not be started and the user has been told; the
            // waiting probes would fail the same way and repeat the message
            // once per file, so their rows stay unprobed as with no FFprobe.
            m_waiting.clear();
            probe->ShutDown();
        }
    }
    m_starting = false;
}
