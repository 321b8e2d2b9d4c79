// The settings dialog on screen: everything inside its fixed 540 x 260
// client area, nothing overlapping, and a screenshot to look at.
#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"
#include "tests/gui/SettingsDriver.h"

#include <gtk/gtk.h>
#include <wx/filename.h>
#include <wx/statbox.h>

#include <functional>

namespace
{
std::string Describe(wxWindow* w)
{
    // Builds a failure message such as class, quoted label, then x,y and width x height; GetRect
    // gives these in the parent's coordinates.
    const wxRect r = w->GetRect();
    return std::string(wxString(w->GetClassInfo()->GetClassName()).utf8_str()) + " \"" + std::string(w->GetLabel().utf8_str()) + "\" " +
           std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}
}

TEST_F(SettingsTest, EverythingFitsAndNothingOverlaps)
{
    AddAndSelect(TestClip("look.avi", 1));
    Configure(
        [&](CustomSettings& s) {
            // The longest entries shown, every option enabled.
            Choose(s.m_audioCodecCombo, ".ogg (vorbis)");
            Choose(s.m_videoCodecCombo, ".mkv (theora)");
            Choose(s.m_videoSizeCombo, "2x Original Size");
            s.Show();
            // Showing the dialog inside the expectation gives its controls their real on-screen
            // sizes, and the pump after the wait lets layout settle before the size is checked.
            WaitFor([&] { return s.IsShownOnScreen(); }, 3000);
            Pump(400);
            EXPECT_EQ(wxSize(540, 260), s.GetSize());

            // Everything in screen coordinates: the controls sit inside their frames.
            const wxRect client(s.ClientToScreen(wxPoint(0, 0)), s.GetClientSize());
            std::vector<wxWindow*> controls;   // the controls proper
            std::vector<wxStaticBox*> frames;  // the two frames
            // Walks the window tree depth first: static boxes go to frames and everything else to
            // controls, and the recursion also reaches the children of controls, so such inner
            // windows count towards the totals below.
            std::function<void(wxWindow*)> collect = [&](wxWindow* parent) {
                for (wxWindow* child : parent->GetChildren())
                {
                    if (wxStaticBox* box = dynamic_cast<wxStaticBox*>(child))
                        frames.push_back(box);
                    else
                        controls.push_back(child);
                    collect(child);
                }
            };
            collect(&s);
            // Exactly two static boxes are expected; any other count stops the check before
            // frames[0] and frames[1] are indexed.
            ASSERT_EQ(2u, frames.size());
            ASSERT_EQ(12u, controls.size()); // seven boxes, three check boxes, OK, Cancel
            for (wxWindow* w : controls)
            {
                EXPECT_TRUE(client.Contains(w->GetScreenRect())) << Describe(w) << " leaves the dialog";
                // A control squeezed below its natural size cuts its text.
                EXPECT_GE(w->GetSize().x, w->GetBestSize().x) << Describe(w) << " is squeezed";
                // Every pair is compared twice, once from each side, so an overlap is reported for
                // both controls.
                for (wxWindow* other : controls)
                {
                    if (other != w)
                    {
                        EXPECT_FALSE(w->GetScreenRect().Intersects(other->GetScreenRect()))
                            << Describe(w) << " overlaps " << Describe(other);
                    }
                }
            }
            for (wxStaticBox* frame : frames)
                EXPECT_TRUE(client.Contains(frame->GetScreenRect())) << Describe(frame) << " leaves the dialog";
            // The frames are taken in the order the walk found them: the first is treated as the
            // video frame and the second as the audio frame by the membership checks below.
            const wxRect video = frames[0]->GetScreenRect();
            const wxRect audio = frames[1]->GetScreenRect();
            for (wxWindow* w : std::initializer_list<wxWindow*>{s.m_videoCodecCombo, s.m_videoSizeCombo,
                                                                s.m_aspectCombo, s.m_videoQualityCombo,
                                                                s.m_embedTextCheck, s.m_embedLogoCheck,
                                                                s.m_removeBorderCheck})
                EXPECT_TRUE(video.Contains(w->GetScreenRect())) << Describe(w) << " outside " << Describe(frames[0]);
            for (wxWindow* w : std::initializer_list<wxWindow*>{s.m_audioCodecCombo, s.m_channelsCombo,
                                                                s.m_audioQualityCombo})
                EXPECT_TRUE(audio.Contains(w->GetScreenRect())) << Describe(w) << " outside " << Describe(frames[1]);
            EXPECT_FALSE(video.Intersects(audio));

            const wxString shots = TARNWICK_SOURCE_DIR "/shots";
            wxFileName::Mkdir(shots, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            const wxRect screen = s.GetScreenRect();
            // The crop geometry is width x height + x + y in screen pixels; for example, a 540x260
            // rectangle at 100,50 gives 540x260+100+50, which import cuts from the root window.
            const std::string crop = std::to_string(screen.width) + "x" + std::to_string(screen.height) + "+" +
                                     std::to_string(screen.x) + "+" + std::to_string(screen.y);
            EXPECT_EQ(0, RunProgram({"import", "-window", "root", "-crop", crop,
                                     std::string((shots + "/settings.png").utf8_str())}));

            // The newer entries shown, and the video list open over the
            // dialog: every entry of the longer list on screen.
            Choose(s.m_audioCodecCombo, ".opus");
            Choose(s.m_videoCodecCombo, ".webm (vp9)");
            // The checks after these picks confirm they held: the video box still shows the chosen
            // entry and audio quality remains enabled.
            Choose(s.m_audioQualityCombo, "Medium");
            EXPECT_EQ(".webm (vp9)", s.m_videoCodecCombo->GetValue());
            EXPECT_TRUE(s.m_audioQualityCombo->IsEnabled());
            Pump(200);
            EXPECT_EQ(0, RunProgram({"import", "-window", "root", "-crop", crop,
                                     std::string((shots + "/settings-newer.png").utf8_str())}));
            // The list is opened directly through GTK, and the next shot takes the whole root
            // window uncropped because the open list can reach beyond the dialog's rectangle.
            gtk_combo_box_popup(GTK_COMBO_BOX(s.m_videoCodecCombo->GetHandle()));
            Pump(400);
            EXPECT_EQ(0, RunProgram({"import", "-window", "root",
                                     std::string((shots + "/settings-newer-codecs.png").utf8_str())}));
            // The list is closed before the dialog is hidden, and the expectation answers
            // wxID_CANCEL, the second argument to Configure.
            gtk_combo_box_popdown(GTK_COMBO_BOX(s.m_videoCodecCombo->GetHandle()));
            Pump(100);
            s.Hide();
        },
        wxID_CANCEL);
}

