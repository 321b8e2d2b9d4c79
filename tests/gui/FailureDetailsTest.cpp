// A failed conversion tells why, and keeps the details a bug report needs:
// the FFmpeg command and FFmpeg's last lines, in its box and later from
// "Error details" (F3) for the failed row.
#include "mainwin/FailureDialog.h"
#include "mainwin/FileList.h"
#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"
#include "tests/support/FrameTest.h"

#include <wx/menu.h>

namespace
{
// Answers the failure box and keeps what it showed.
class CaptureFailure : public wxModalExpectation
{
public:
    CaptureFailure(ShownMessage* shown, bool* detailsOpen) : m_shown(shown), m_detailsOpen(detailsOpen) {}

protected:
    int Invoke(wxDialog* dialog) const override
    {
        *m_shown = ReadMessage(dialog);
        if (FailureDialog* box = dynamic_cast<FailureDialog*>(dialog))
            *m_detailsOpen = box->DetailsShown();
        return m_shown->ok ? wxID_OK : wxID_NONE;
    }
    wxString GetDefaultDescription() const override { return "a conversion's failure box"; }

private:
    ShownMessage* m_shown;
    bool* m_detailsOpen;
};
}

class FailureDetails : public FrameTest
{
protected:
    bool DetailsEnabled() const { return m_frame->GetMenuBar()->IsEnabled(ID_ERROR_DETAILS); }
};

TEST_F(FailureDetails, TheBoxAndF3ShowTheCommandAndFfmpegsLines)
{
    TempFolder out("out");
    // A picture without sound has nothing to put into an MP3.
    const wxString silent = TestClip("silent.avi", 1, true, false);
    const long failing = AddClip(silent);
    const long fine = AddClip(TestClip("fine.avi", 1));
    Click(m_frame, 2015);
    ChooseFolder(out.Dir());

    EXPECT_FALSE(DetailsEnabled()) << "nothing selected";
    Select(failing);
    EXPECT_FALSE(DetailsEnabled()) << "a ready row has no details";

    ShownMessage box;
    bool open = true;
    wxTEST_DIALOG(ConvertAndWait(), CaptureFailure(&box, &open));
    ASSERT_TRUE(box.ok);
    EXPECT_EQ("Conversion Error...", box.title);
    EXPECT_EQ("The conversion of 'silent' failed:\n\nOutput file #0 does not contain any stream", box.text);
    EXPECT_FALSE(open) << "the details wait until asked for";
    EXPECT_TRUE(box.details.StartsWith("Command:\n" + m_install->Path("conv/ffmpeg") + " -i \"" + silent + "\""))
        << box.details;
    EXPECT_NE(wxNOT_FOUND, box.details.Find("-c:a libmp3lame")) << box.details;
    EXPECT_NE(wxNOT_FOUND, box.details.Find("\nOutput file #0 does not contain any stream\n")) << box.details;
    EXPECT_EQ("failed", Cell(failing, COL_STATUS));

    // The failed row keeps them: F3 shows the same, opened.
    Select(failing);
    EXPECT_TRUE(DetailsEnabled());
    wxMenuItem* item = m_frame->GetMenuBar()->FindItem(ID_ERROR_DETAILS);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ("Error details", item->GetItemLabelText());
    ASSERT_NE(nullptr, item->GetAccel());
    EXPECT_EQ(WXK_F3, item->GetAccel()->GetKeyCode());
    ShownMessage again;
    wxTEST_DIALOG(Menu(m_frame, ID_ERROR_DETAILS), CaptureFailure(&again, &open));
    EXPECT_EQ(box.text, again.text);
    EXPECT_EQ(box.details, again.details);
    EXPECT_TRUE(open);

    // Any other row: disabled, and the menu command does nothing.
    Select(fine);
    EXPECT_FALSE(DetailsEnabled());
    Menu(m_frame, ID_ERROR_DETAILS); // an unexpected box would fail the test

    // Once the row converts again the old failure is history.
    Select(failing);
    m_frame->m_audioArgs = "-c:a copy";
    m_frame->m_videoArgs = "-c:v copy";
    m_frame->m_extraArgs.clear();
    m_frame->m_extension = "avi";
    ConvertAndWait();
    EXPECT_EQ("finished", Cell(failing, COL_STATUS));
    Select(failing);
    EXPECT_FALSE(DetailsEnabled());
}
