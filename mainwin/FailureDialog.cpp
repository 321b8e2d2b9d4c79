/*
 * Builds and shows the dialog for a failed conversion. The top row holds an error icon and the
 * wrapped message. Below it, a collapsible pane holds the details in a read-only, monospaced,
 * unwrapped text box, and an OK button sits at the bottom. FailureDetailsText turns a RunFailure
 * into the details text, and ShowFailure combines the two and runs the dialog modally. The pane
 * starts collapsed unless detailsOpen is set, and every toggle refits the dialog.
 */
#include "mainwin/FailureDialog.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/collpane.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxString FailureDetailsText(const RunFailure& failure)
{
    wxString text;
    text << _("Command:") << "\n" << failure.commandLine << "\n\n" << _("FFmpeg's last lines:") << "\n"
         << failure.output;
    return text;
}

FailureDialog::FailureDialog(wxWindow* parent, const wxString& caption, const wxString& message,
                             const wxString& details, bool detailsOpen)
    : wxDialog(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_message(message)
{
    wxBoxSizer* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_ERROR, wxART_MESSAGE_BOX)), 0,
             wxALL, 10);
    wxStaticText* text = new wxStaticText(this, wxID_ANY, message);
    // Wraps the message at 420 pixels, so a long message grows the dialog downward instead of
    // sideways.
    text->Wrap(420);
    top->Add(text, 1, wxTOP | wxRIGHT | wxBOTTOM, 10);

    // The details stay out of the way until asked for; a read-only text
    // lets the user select and copy them.
    m_pane = new wxCollapsiblePane(this, wxID_ANY, _("Details"), wxDefaultPosition, wxDefaultSize,
                                   wxCP_DEFAULT_STYLE | wxCP_NO_TLW_RESIZE);
    // The text box must be a child of the pane's inner window so that collapsing the pane hides
    // it.
    wxWindow* inside = m_pane->GetPane();
    m_detailsText = new wxTextCtrl(inside, wxID_ANY, details, wxDefaultPosition, wxSize(560, 220),
                                   wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxHSCROLL);
    // Keeps the current point size but switches to a fixed-width family, so columns in the FFmpeg
    // output stay aligned.
    m_detailsText->SetFont(wxFontInfo(m_detailsText->GetFont().GetPointSize()).Family(wxFONTFAMILY_TELETYPE));
    wxBoxSizer* paneSizer = new wxBoxSizer(wxVERTICAL);
    paneSizer->Add(m_detailsText, 1, wxEXPAND);
    inside->SetSizer(paneSizer);
    m_pane->Collapse(!detailsOpen);
    // wxCP_NO_TLW_RESIZE keeps the pane from resizing the dialog itself, so this handler re-lays
    // out and refits the dialog on every toggle.
    m_pane->Bind(wxEVT_COLLAPSIBLEPANE_CHANGED, [this](wxCollapsiblePaneEvent&) {
        Layout();
        Fit();
    });

    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 0, wxEXPAND);
    sizer->Add(m_pane, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
    sizer->Add(CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(sizer);
    // Escape closes the dialog as if OK were pressed.
    SetEscapeId(wxID_OK);
    Centre(wxBOTH);
}

wxString FailureDialog::GetDetails() const
{
    return m_detailsText->GetValue();
}

bool FailureDialog::DetailsShown() const
{
    return m_pane->IsExpanded();
}

void ShowFailure(wxWindow* parent, const RunFailure& failure, bool detailsOpen)
{
    // The dialog lives on the stack; ShowModal returns only after the user closes it.
    FailureDialog box(parent, _("Conversion Error..."), failure.message, FailureDetailsText(failure), detailsOpen);
    box.ShowModal();
}
