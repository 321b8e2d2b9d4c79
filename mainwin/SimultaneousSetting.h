// How many conversions "Convert all" runs at once: the user's choice, kept
// in the user's configuration folder across starts.
#pragma once

#include <wx/dialog.h>

class wxSpinCtrl;

// Between 1 and the number of cores; the default when nothing was chosen.
int SimultaneousConversions();
void SetSimultaneousConversions(int count);
// The largest choice: one conversion per core.
int MaxSimultaneousConversions();
// "Simultaneous conversions...": asks and keeps the answer.
void AskSimultaneousConversions(wxWindow* parent);

// The small dialog of "Simultaneous conversions...": one number.
class SimultaneousDialog : public wxDialog
{
public:
    SimultaneousDialog(wxWindow* parent, int value);
    wxSpinCtrl* GetSpin() const { return m_spin; }

private:
    wxSpinCtrl* m_spin = nullptr;
};
