#include "mainwin/SimultaneousSetting.h"

#include "app/Configuration.h"

#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/thread.h>

#include <algorithm>

namespace
{
// Two at once was quickest for audio (one core per encoder) and no slower
// for video (x264 keeps both cores busy either way) on a two-core machine;
// more than the cores never helps, so the default is also capped by them.
const int kDefaultCount = 2;
}

int MaxSimultaneousConversions()
{
    return std::max(1, wxThread::GetCPUCount());
}

int SimultaneousConversions()
{
    const long stored = Configuration::Get().SimultaneousConversions(kDefaultCount);
    return static_cast<int>(std::clamp<long>(stored, 1, MaxSimultaneousConversions()));
}

void SetSimultaneousConversions(int count)
{
    Configuration::Get().SetSimultaneousConversions(std::clamp(count, 1, MaxSimultaneousConversions()));
}

SimultaneousDialog::SimultaneousDialog(wxWindow* parent, int value)
    : wxDialog(parent, wxID_ANY, _("Simultaneous conversions"))
{
    const int most = MaxSimultaneousConversions();
    m_spin = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1,
                            most, value);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, _("Files converted at once:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    row->Add(m_spin);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY,
                                wxString::Format(_("How many files \"Convert all\" converts at the same time\n"
                                                   "(1 to %d, the number of processor cores)."),
                                                 most)),
               0, wxALL, 10);
    sizer->Add(row, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(sizer);
    Centre(wxBOTH);
}

void AskSimultaneousConversions(wxWindow* parent)
{
    SimultaneousDialog dialog(parent, SimultaneousConversions());
    if (dialog.ShowModal() == wxID_OK)
        SetSimultaneousConversions(dialog.GetSpin()->GetValue());
}
