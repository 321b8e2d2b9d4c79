// The box that tells a user a conversion failed: the message of a message
// box, and behind it the details a bug report needs (the FFmpeg command and
// FFmpeg's last lines), selectable so they can be copied.
#pragma once

#include "runner/RunView.h"

#include <wx/dialog.h>

class wxCollapsiblePane;
class wxTextCtrl;

// "Command:\n<command line>\n\nFFmpeg's last lines:\n<lines>"
wxString FailureDetailsText(const RunFailure& failure);

class FailureDialog : public wxDialog
{
public:
    FailureDialog(wxWindow* parent, const wxString& caption, const wxString& message, const wxString& details,
                  bool detailsOpen = false);

    const wxString& GetMessage() const { return m_message; }
    wxString GetDetails() const;
    bool DetailsShown() const;
    // As a message box with an error icon and an OK button.
    long GetMessageDialogStyle() const { return wxOK | wxICON_ERROR; }

private:
    wxString m_message;
    wxCollapsiblePane* m_pane = nullptr;
    wxTextCtrl* m_detailsText = nullptr;
};

// Shows one failure the way every failed conversion is shown.
void ShowFailure(wxWindow* parent, const RunFailure& failure, bool detailsOpen = false);
