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
        wxWeakRef<MediaFrame> gone(m_frame);
        m_frame->Destroy();
        WaitFor([&] { return !gone; }, 3000);
        m_frame = nullptr;
    }
    WaitFor([] { return MPlayer::LiveCount() == 0 && LiveChildCount() == 0; }, 5000);
    EXPECT_EQ(0, LiveChildCount()) << "a tool is still running after the window has gone";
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
    const long row = m_frame->m_fileList->GetItemCount();
    m_frame->AddFile(path, ID_ADD);
    if (waitReady)
        WaitFor([&] { return MPlayer::LiveCount() == 0; }, 10000);
    return row;
}

void FrameTest::Select(long row)
{
    m_frame->m_fileList->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    Pump(20);
}

void FrameTest::Deselect(long row)
{
    m_frame->m_fileList->SetItemState(row, 0, wxLIST_STATE_SELECTED);
    Pump(20);
}

wxString FrameTest::Cell(long row, int column) const
{
    return m_frame->m_fileList->GetItemText(row, column);
}

int FrameTest::Image(long row) const
{
    wxListItem item;
    item.SetId(row);
    item.SetColumn(0);
    item.SetMask(wxLIST_MASK_IMAGE);
    m_frame->m_fileList->GetItem(item);
    return item.GetImage();
}

wxColour FrameTest::TextColour(long row) const
{
    return m_frame->m_fileList->GetItemTextColour(row);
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
    Pump(50);
}
