// Adds files and folders to the list a little at a time: a folder is walked
// (see FolderWalk) and its files added in small groups, each group in one
// turn of the event loop, so a tree of thousands of files never holds the
// window up. Files and folders are added in the order given.
#pragma once

#include "mainwin/FolderWalk.h"

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/timer.h>

#include <deque>
#include <memory>
#include <vector>

class MediaFrame;

class FolderAdder : public wxEvtHandler
{
public:
    explicit FolderAdder(MediaFrame* frame);
    ~FolderAdder() override;

    // Files and folders, in order; files of a refused kind, hidden entries
    // and anything that is neither a file nor a folder are skipped.
    void Add(const wxArrayString& paths);
    // Forgets everything not added yet.
    void Stop();
    bool IsBusy() const;

private:
    void OnTick(wxTimerEvent& event);
    // One turn: walks and adds until the turn's time is used.
    void Turn();
    void AddFound(size_t most);

    MediaFrame* m_frame;
    std::deque<wxString> m_paths;
    std::unique_ptr<FolderWalk> m_walk;
    std::vector<WalkedFile> m_found;
    size_t m_foundNext = 0;
    // A missing FFprobe is told once per add, not once per group.
    bool m_toldMissingProbe = false;
    wxTimer m_timer;
};
