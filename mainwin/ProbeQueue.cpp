#include "mainwin/ProbeQueue.h"

#include "runner/MPlayer.h"

#include <wx/thread.h>

#include <algorithm>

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
}

bool ProbeQueue::Holds(long rowId) const
{
    for (const MPlayer* probe : m_running)
    {
        if (probe->GetRowId() == rowId && !probe->IsShutDown())
            return true;
    }
    return std::any_of(m_waiting.begin(), m_waiting.end(), [rowId](const Pending& w) { return w.rowId == rowId; });
}

void ProbeQueue::DropAll()
{
    m_waiting.clear();
}

void ProbeQueue::Ended(MPlayer* run)
{
    if (m_running.erase(run))
        StartWaiting();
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
        m_running.insert(probe);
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
