// The About window: a picture and three text pages, built once with the
// main window and shown again on every request.
#pragma once

#include <wx/dialog.h>

class AboutDialog : public wxDialog
{
public:
    explicit AboutDialog(wxWindow* parent);
};

// The page texts.
wxString AboutDescriptionText();
wxString AboutInformationText();
wxString AboutLicenseText();
