/*
 * Drives the conversion settings dialog from tests the way a user would. Choose and Tick set a
 * combo box or check box directly, then hand the widget's own handler the event a click would
 * send. PickFromList instead goes through GTK: it opens the real drop-down list, selects a menu
 * item and presses Return, so it needs the dialog already shown (ShowOnScreen) and a display of
 * its own. WithSettings is the modal expectation that runs a test's action on the dialog, and
 * SettingsTest::Configure pairs it with the click on the advanced button.
 */
#include "tests/gui/SettingsDriver.h"

#include "tests/support/PrivateDisplay.h"

#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"
#include "tests/support/Gui.h"

#include <gtk/gtk.h>
#include <wx/uiaction.h>

void Choose(wxComboBox* box, const wxString& entry)
{
    ASSERT_TRUE(box->IsEnabled()) << "a user cannot pick " << entry << " in a disabled box";
    // FindString with true matches case-sensitively; an entry that is not found ends the helper
    // with a failure instead of selecting nothing.
    const int index = box->FindString(entry, true);
    ASSERT_NE(wxNOT_FOUND, index) << entry;
    box->SetSelection(index);
    wxCommandEvent event(wxEVT_COMBOBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(index);
    event.SetString(entry);
    box->GetEventHandler()->ProcessEvent(event);
}

void ShowOnScreen(wxDialog& dialog)
{
    dialog.Show();
    ASSERT_TRUE(WaitFor([&] { return dialog.IsShownOnScreen(); }, 3000));
    Pump(200);
}

void PickFromList(wxComboBox* box, const wxString& entry)
{
    // The open list grabs the whole display: the test needs one of its own.
    ASSERT_TRUE(OnOwnDisplay()) << "a test that opens a list belongs to a fixture named ...Grabbing";
    ASSERT_TRUE(box->IsEnabled()) << "a user cannot pick " << entry << " in a disabled box";
    ASSERT_TRUE(box->IsShownOnScreen()) << "show the dialog first";
    const int index = box->FindString(entry, true);
    ASSERT_NE(wxNOT_FOUND, index) << entry;
    GtkWidget* combo = box->GetHandle();
    GtkWidget* menu = nullptr;
    // The loop keeps the last menu attached to the combo widget, and that menu's children are used
    // below in order, so the index found above picks the matching item.
    for (GList* m = gtk_menu_get_for_attach_widget(combo); m; m = m->next)
        menu = GTK_WIDGET(m->data);
    ASSERT_TRUE(menu) << "no drop-down list";
    box->SetFocus();
    gtk_combo_box_popup(GTK_COMBO_BOX(combo));
    ASSERT_TRUE(WaitFor([&] { return gtk_widget_get_mapped(menu); }, 3000)) << "the list did not open";
    Pump(100);
    GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
    GtkWidget* item = GTK_WIDGET(g_list_nth_data(items, index));
    g_list_free(items);
    ASSERT_TRUE(item);
    gtk_menu_shell_select_item(GTK_MENU_SHELL(menu), item);
    Pump(50);
    // Return activates the highlighted item through the toolkit, so any selection event comes from
    // GTK rather than from this helper.
    wxUIActionSimulator().Char(WXK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return !gtk_widget_get_mapped(menu); }, 3000)) << "the list stayed open";
    Pump(100);
}

void Tick(wxCheckBox* box, bool on)
{
    ASSERT_TRUE(box->IsEnabled()) << "a user cannot click the disabled box " << box->GetLabel();
    box->SetValue(on);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(on ? 1 : 0);
    box->GetEventHandler()->ProcessEvent(event);
}

int WithSettings::Invoke(wxDialog* dialog) const
{
    // Any other dialog gets wxID_NONE and the action does not run.
    CustomSettings* settings = dynamic_cast<CustomSettings*>(dialog);
    if (!settings)
        return wxID_NONE;
    m_action(*settings);
    return m_answer;
}

long SettingsTest::AddAndSelect(const wxString& clip)
{
    const long row = AddClip(clip);
    EXPECT_EQ("ready", Cell(row, 5)) << clip;
    Select(row);
    EXPECT_EQ(row, m_frame->m_selectedRow);
    return row;
}

void SettingsTest::Configure(const WithSettings::Action& action, int answer)
{
    wxTEST_DIALOG(Click(m_frame, ID_ADVANCED), WithSettings(action, answer));
}
