// What the fault tests share: a window in a temporary installation, a
// folder for sources and one for outputs, the two ways a file enters the
// list, and checks of what the user sees and what is on disk.
#pragma once

#include "mainwin/FileList.h"
#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"
#include "runner/MPlayer.h"
#include "runner/MProcess.h"
#include "tests/support/FrameTest.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

enum class Way
{
    Drop,
    Dialog
};

inline const char* WayName(Way way)
{
    return way == Way::Drop ? "Drop" : "Dialog";
}

inline void PrintTo(Way way, std::ostream* out)
{
    *out << WayName(way);
}

// The bytes of a file ("" when it cannot be read).
inline std::string Contents(const wxString& path)
{
    std::ifstream in(path.utf8_str().data(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const wxString& path, const std::string& bytes)
{
    std::ofstream out(path.utf8_str().data(), std::ios::binary);
    out << bytes;
}

// Every entry of a folder (files and folders), by name.
inline std::vector<wxString> EntriesIn(const wxString& dir)
{
    std::vector<wxString> names;
    wxDir d(dir);
    wxString name;
    for (bool more = d.IsOpened() && d.GetFirst(&name); more; more = d.GetNext(&name))
        names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

// The "Conversion Error..." box of a failed conversion: its caption, icon,
// the name of the file and a part of the reason that must be in it.
class ExpectFailureBox : public wxModalExpectation
{
public:
    ExpectFailureBox(const wxString& name, const wxString& reasonPart, wxString* seen = nullptr)
        : m_name(name), m_reasonPart(reasonPart), m_seen(seen)
    {
    }

protected:
    int Invoke(wxDialog* dialog) const override
    {
        const ShownMessage box = ReadMessage(dialog);
        if (!box.ok)
            return wxID_NONE;
        const wxString text = box.text;
        if (m_seen)
            *m_seen = text;
        EXPECT_EQ("Conversion Error...", box.title) << text;
        EXPECT_TRUE(box.style & wxICON_ERROR) << text;
        const wxString head = "The conversion of '" + m_name + "' failed:\n\n";
        EXPECT_TRUE(text.StartsWith(head)) << text;
        const wxString reason = text.Mid(head.length());
        EXPECT_NE(wxNOT_FOUND, reason.Find(m_reasonPart)) << "reason: " << reason;
        EXPECT_EQ(wxNOT_FOUND, reason.Lower().Find("finished")) << reason;
        return wxID_OK;
    }
    wxString GetDefaultDescription() const override { return "conversion error box for " + m_name; }

private:
    wxString m_name;
    wxString m_reasonPart;
    wxString* m_seen;
};

class FaultTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        m_in = std::make_unique<TempFolder>("in");
        m_out = std::make_unique<TempFolder>("out");
    }

    void TearDown() override
    {
        FrameTest::TearDown();
        m_in.reset();
        m_out.reset();
    }

    // A copy of a generated clip in the source folder, under `name`.
    wxString Source(const wxString& name, const wxString& clip)
    {
        const wxString path = m_in->Path(name);
        EXPECT_TRUE(wxCopyFile(clip, path)) << path;
        return path;
    }

    // Adds a file the way a user does, and waits for its probe to end.
    long Add(const wxString& path, Way way, bool waitProbe = true)
    {
        const long row = RowCount();
        if (way == Way::Drop)
        {
            m_frame->m_dropTarget->OnDropFiles(0, 0, wxArrayString(1, &path));
        }
        else
        {
            wxTEST_DIALOG(Click(m_frame, ID_ADD), ExpectFile(path));
        }
        if (waitProbe)
        {
            EXPECT_TRUE(WaitFor([] { return MPlayer::LiveCount() == 0; }, 10000)) << "probe did not end";
        }
        return row;
    }

    // Selects the row, presses the format button and, the first time,
    // chooses the output folder.
    void Prepare(long row, int format)
    {
        Select(row);
        Click(m_frame, format);
        if (m_frame->m_outputDir != m_out->Dir())
            ChooseFolder(m_out->Dir());
    }

    wxProgressDialog* ProgressDialog() const
    {
        return m_frame->m_conversion ? m_frame->m_conversion->GetProgressDialog() : nullptr;
    }

    void PressCancel(wxProgressDialog* dialog)
    {
        wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
        cancel.SetEventObject(dialog);
        dialog->GetEventHandler()->ProcessEvent(cancel);
    }

    // The row as a user sees it after a conversion that did not work.
    void ExpectMarked(long row, const wxString& status, const wxString& path)
    {
        EXPECT_EQ(status, Cell(row, 5));
        EXPECT_EQ(0, Image(row));
        EXPECT_EQ(RedText(), TextColour(row));
        EXPECT_EQ(path, Cell(row, 1));
    }

    // The window is idle again and nothing runs.
    void ExpectIdle()
    {
        EXPECT_FALSE(m_frame->m_converting);
        EXPECT_EQ(nullptr, m_frame->m_player);
        EXPECT_TRUE(m_frame->m_addButton->IsEnabled());
        EXPECT_TRUE(m_frame->m_deleteButton->IsEnabled());
        EXPECT_TRUE(WaitFor([] { return LiveChildCount() == 0; }, 3000)) << "a child is left";
        EXPECT_TRUE(WaitFor([] { return MPlayer::LiveCount() == 0; }, 3000)) << "a controller is left";
    }

    // Where root reads and writes whatever the permissions say, a tool
    // started through this wrapper runs as an unprivileged user, so the
    // permissions are what a user's own tool would meet.
    static bool PermissionsBindUs() { return geteuid() != 0; }
    void RunFfmpegUnprivileged()
    {
        m_install->FakeTool("conv/ffmpeg",
                            "exec setpriv --reuid=65534 --regid=65534 --clear-groups /usr/bin/ffmpeg \"$@\"");
        // The unprivileged tool must reach both folders.
        chmod(m_in->Dir().utf8_str(), 0755);
        chmod(m_out->Dir().utf8_str(), 0777);
    }

    std::unique_ptr<TempFolder> m_in;
    std::unique_ptr<TempFolder> m_out;
};
