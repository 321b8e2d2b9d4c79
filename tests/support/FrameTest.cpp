/*
 * Builds and removes the main window each test drives: SetUp makes a temporary install and
 * configuration folder, then the window, and TearDown destroys the window, waits for every child
 * process to end, and restores the configuration. The remaining helpers act on the window's rows
 * and wait on its player and conversion state.
 */
#include "tests/support/FrameTest.h"

#include "app/Configuration.h"
#include "mainwin/FileList.h"
#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"
#include "runner/MPlayer.h"

#include <wx/weakref.h>

#include <cstdlib>

void FrameTest::SetUp()
{
    CreateInstall();
    StartFrame();
}

void FrameTest::CreateInstall()
{
    m_install = std::make_unique<TestInstall>();
    m_config = std::make_unique<TempFolder>("config");
    // An unset variable is saved as an empty string, which is what TearDown later sets back.
    const char* before = std::getenv("XDG_CONFIG_HOME");
    m_configBefore = before ? before : "";
    setenv("XDG_CONFIG_HOME", m_config->Dir().utf8_str(), 1);
    Configuration::Reload();
}

void FrameTest::StartFrame()
{
    m_frame = new MediaFrame("Tarnwick");
    m_frame->Show();
    WaitFor([&] { return m_frame->IsShownOnScreen(); }, 3000);
    // The start-up MPlayer run ends by itself.
    WaitFor([] { return MPlayer::LiveCount() == 0; }, 5000);
}

void FrameTest::TearDown()
{
    if (m_frame)
    {
        // Destroy is deferred, so a weak reference tells when the frame is really gone.
        wxWeakRef<MediaFrame> gone(m_frame);
        m_frame->Destroy();
        WaitFor([&] { return !gone; }, 3000);
        m_frame = nullptr;
    }
    WaitFor([] { return MPlayer::LiveCount() == 0 && LiveChildCount() == 0; }, 5000);
    EXPECT_EQ(0, LiveChildCount()) << "a tool is still running after the window has gone";
    // The install goes only after no tool is running from it.
    m_install.reset();
    if (m_config)
    {
        setenv("XDG_CONFIG_HOME", m_configBefore.c_str(), 1);
        Configuration::Reload();
        m_config.reset();
    }
}

long FrameTest::AddClip(const wxString& path, bool waitReady)
{
    // The new row lands at the old count, e.g. index 2 after two rows; the wait is on its row id,
    // not its index.
    const long row = RowCount();
    m_frame->AddFile(path, ID_ADD);
    EXPECT_EQ(row + 1, RowCount()) << "no row was added for " << path;
    const long rowId = m_frame->RowIdOf(row);
    if (waitReady)
    {
        EXPECT_TRUE(WaitFor([&] { return !m_frame->m_probes.Holds(rowId); }, 20000))
            << "the probe of " << path << " did not end";
    }
    return row;
}

long FrameTest::RowCount() const
{
    return static_cast<long>(m_frame->m_rows.Count());
}

void FrameTest::Select(long row)
{
    m_frame->SelectRow(row);
    Pump(20);
}

void FrameTest::Deselect(long row)
{
    m_frame->DeselectRow(row);
    Pump(20);
}

wxString FrameTest::Cell(long row, int column) const
{
    return m_frame->m_fileList->ShownText(row, column);
}

int FrameTest::Image(long row) const
{
    const FileRow* record = m_frame->m_rows.At(row);
    // PICTURE_NONE when the index has no record.
    return record ? record->picture : PICTURE_NONE;
}

wxColour FrameTest::TextColour(long row) const
{
    return m_frame->m_fileList->ShownColour(row);
}

void FrameTest::ChooseFolder(const wxString& folder)
{
    wxTEST_DIALOG(Click(m_frame, ID_SAVE_TO), ExpectFolder(folder));
}

bool FrameTest::WaitIdle(int timeoutMs)
{
    return WaitFor([&] { return MPlayer::LiveCount() == 0 && !m_frame->m_converting; }, timeoutMs);
}

void FrameTest::ConvertAndWait(int timeoutMs)
{
    Click(m_frame, ID_CONVERT);
    EXPECT_TRUE(WaitIdle(timeoutMs)) << "conversion did not end";
    // Pumps 50 ms more so events posted as the run ended are handled.
    Pump(50);
}
