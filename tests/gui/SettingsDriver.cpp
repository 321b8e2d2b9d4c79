#include "tests/gui/SettingsDriver.h"

#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"

void Choose(wxComboBox* box, const wxString& entry)
{
    ASSERT_TRUE(box->IsEnabled()) << "a user cannot pick " << entry << " in a disabled box";
    const int index = box->FindString(entry, true);
    ASSERT_NE(wxNOT_FOUND, index) << entry;
    box->SetSelection(index);
    wxCommandEvent event(wxEVT_COMBOBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(index);
    event.SetString(entry);
    box->GetEventHandler()->ProcessEvent(event);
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
