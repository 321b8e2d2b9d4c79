/*
 * Adds queued files and folders to the frame's list in timed turns. Add queues the paths and runs
 * one turn at once. Each turn loops for about 20 ms and does one of three things: add a group of
 * files already found, step the current FolderWalk, or take the next queued path. A folder starts
 * a walk, and an accepted regular file goes straight into the found list. While work remains, a
 * one-shot timer schedules the next turn, letting the event loop run in between.
 */
#include "mainwin/FolderAdd.h"

#include "mainwin/FileList.h"
#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"

#include <wx/filename.h>
#include <wx/time.h>

#include <sys/stat.h>

namespace
{
// One turn of adding stays well below the 100 ms that a person notices:
// the turn ends after this much time, and rows go in in groups small enough
// to fit in it.
const long kTurnMilliseconds = 20;
// A turn can overrun 20 ms by one group or one step, since neither is interrupted.
const size_t kRowsPerGroup = 40;
// Directory entries a walk examines per step, whether or not they turn out to be files.
const size_t kEntriesPerStep = 100;
}

FolderAdder::FolderAdder(MediaFrame* frame) : m_frame(frame), m_timer(this)
{
    Bind(wxEVT_TIMER, &FolderAdder::OnTick, this);
}

FolderAdder::~FolderAdder()
{
    m_timer.Stop();
}

void FolderAdder::Add(const wxArrayString& paths)
{
    // The told flag is reset only when this add starts from idle; an add that joins one already
    // running does not repeat the missing-FFprobe message.
    if (!IsBusy())
        m_toldMissingProbe = false;
    for (const wxString& path : paths)
        m_paths.push_back(path);
    // The first turn at once: a small add is done before the call returns.
    Turn();
}

void FolderAdder::Stop()
{
    m_timer.Stop();
    m_paths.clear();
    m_walk.reset();
    m_found.clear();
    m_foundNext = 0;
}

bool FolderAdder::IsBusy() const
{
    return !m_paths.empty() || m_walk || m_foundNext < m_found.size();
}

void FolderAdder::OnTick(wxTimerEvent&)
{
    Turn();
}

void FolderAdder::AddFound(size_t most)
{
    wxArrayString paths, subFolders;
    for (; m_foundNext < m_found.size() && paths.size() < most; ++m_foundNext)
    {
        paths.Add(m_found[m_foundNext].path);
        subFolders.Add(m_found[m_foundNext].subFolder);
    }
    // Once every found file is taken, the vector is emptied and the index reset, so it never grows
    // over a whole tree.
    if (m_foundNext >= m_found.size())
    {
        m_found.clear();
        m_foundNext = 0;
    }
    if (paths.empty())
        return;
    // Only the first non-empty group of an add may show the missing-FFprobe message.
    m_frame->AddFiles(paths, ID_ADD, &subFolders, !m_toldMissingProbe);
    m_toldMissingProbe = true;
}

void FolderAdder::Turn()
{
    const wxLongLong start = wxGetLocalTimeMillis();
    while (wxGetLocalTimeMillis() - start < kTurnMilliseconds)
    {
        // Found files are added in full groups of 40 while a walk runs, and whatever remains once
        // the walk ends is flushed. For example, 13 leftover files go in as one group of 13.
        if (m_foundNext < m_found.size() && (m_found.size() - m_foundNext >= kRowsPerGroup || !m_walk))
        {
            AddFound(kRowsPerGroup);
            continue;
        }
        if (m_walk)
        {
            // Step returns false when the walk is finished. Files it found in that last step stay
            // in m_found for the next iteration.
            if (!m_walk->Step(kEntriesPerStep, &m_found))
                m_walk.reset();
            continue;
        }
        if (m_paths.empty())
            break;
        const wxString path = m_paths.front();
        m_paths.pop_front();
        struct stat info{};
        // A path that is empty or cannot be stat'ed is dropped silently.
        if (path.empty() || stat(path.fn_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode))
            m_walk = std::make_unique<FolderWalk>(path);
        else if (S_ISREG(info.st_mode) && HasAcceptedExtension(path))
            m_found.push_back(WalkedFile{path, wxString()});
    }
    // The next turn comes from the timer after 1 ms, so pending events are handled between turns.
    if (IsBusy())
        m_timer.StartOnce(1);
}
