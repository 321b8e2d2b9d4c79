// A main window in a temporary installation folder, for tests that use the
// program the way a user does.
#pragma once

#include "tests/support/Expect.h"
#include "tests/support/Gui.h"
#include "tests/support/Install.h"

#include <memory>
#include <string>

class MediaFrame;

class FrameTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The installation exists before the window; tests that change it first
    // call StartFrame themselves (see InstallTest).
    void CreateInstall();
    void StartFrame();

    // Adds a file as a drop does and, unless told not to, waits until the
    // probe of its own row has ended. Returns the row's index.
    long AddClip(const wxString& path, bool waitReady = true);
    long RowCount() const;
    void Select(long row);
    void Deselect(long row);
    // What the list shows in this cell.
    wxString Cell(long row, int column) const;
    int Image(long row) const;
    wxColour TextColour(long row) const;
    void ChooseFolder(const wxString& folder);
    // Presses Convert and waits until the run's controller is gone.
    void ConvertAndWait(int timeoutMs = 60000);
    bool WaitIdle(int timeoutMs);

    std::unique_ptr<TestInstall> m_install;
    // The configuration folder of this test alone (XDG_CONFIG_HOME): no
    // test reads or writes the configuration of whoever runs the tests,
    // nor what an earlier test chose.
    std::unique_ptr<TempFolder> m_config;
    std::string m_configBefore;
    MediaFrame* m_frame = nullptr;
};

// The installation is made, the window is not: the test changes the
// installation, then calls StartFrame.
class InstallTest : public FrameTest
{
protected:
    void SetUp() override { CreateInstall(); }
};
