// Driving the settings dialog the way a user does, from inside
// wxTEST_DIALOG: the expectation receives the dialog, picks entries and
// ticks boxes (each sends the event a click would), and closes it.
#pragma once

#include "settings/CustomSettings.h"
#include "tests/support/FrameTest.h"

#include <functional>

// Picks `entry` in an enabled combo box and sends the selection event.
void Choose(wxComboBox* box, const wxString& entry);
// Picks `entry` the way a user does: opens the box's drop-down list on the
// shown dialog, moves to the entry and presses Return; the toolkit decides
// whether a selection event follows (a rule may turn the box back).
void PickFromList(wxComboBox* box, const wxString& entry);
// Shows the dialog inside an expectation, for picks through the toolkit.
void ShowOnScreen(wxDialog& dialog);
// Ticks or clears an enabled check box and sends the click event.
void Tick(wxCheckBox* box, bool on = true);

class WithSettings : public wxModalExpectation
{
public:
    using Action = std::function<void(CustomSettings&)>;
    explicit WithSettings(Action action, int answer = wxID_OK) : m_action(std::move(action)), m_answer(answer) {}

protected:
    int Invoke(wxDialog* dialog) const override;
    wxString GetDefaultDescription() const override { return "the conversion settings dialog"; }

private:
    Action m_action;
    int m_answer;
};

// The main window with one clip added and selected, and an output folder.
class SettingsTest : public FrameTest
{
protected:
    long AddAndSelect(const wxString& clip);
    // Opens the dialog, lets `action` work in it, presses OK; for choices
    // that show no message.
    void Configure(const WithSettings::Action& action, int answer = wxID_OK);
};
