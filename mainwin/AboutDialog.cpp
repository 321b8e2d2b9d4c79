/*
 * Builds the About dialog: a picture above a notebook of three read-only text pages and an OK
 * button, stacked in one vertical sizer. Each page's text comes from one of the three text
 * functions, translated as it is built; the page labels are marked with wxTRANSLATE and translated
 * only when each page is added. PadTextView reaches into the GTK widget behind each text control
 * to give its text side margins.
 */
#include "mainwin/AboutDialog.h"

#include "app/Icon.h"

#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include <gtk/gtk.h>

namespace
{
// Keeps the page's text off the notebook's edges.
void PadTextView(wxTextCtrl* page)
{
    // The control's GTK handle may be a container holding the text view, so one level is
    // unwrapped; anything that is not then a text view is left as it is.
    GtkWidget* view = page->GetHandle();
    if (GTK_IS_BIN(view))
        view = gtk_bin_get_child(GTK_BIN(view));
    if (GTK_IS_TEXT_VIEW(view))
    {
        // 8 pixels on each side.
        gtk_text_view_set_left_margin(GTK_TEXT_VIEW(view), 8);
        gtk_text_view_set_right_margin(GTK_TEXT_VIEW(view), 8);
    }
}
}

wxString AboutDescriptionText()
{
    return _(
        "\nWelcome to Tarnwick 3.0!\n\nTarnwick is a free, simple, and easy to use converter which converts "
        "to and from various audio and video media types utilizing, in part, FFmpeg as its backend.\n\nYou "
        "can use Tarnwick to convert between different media types to allow playback on different devices "
        "you may have.");
}

wxString AboutInformationText()
{
    // Each line is a separate translatable string, and the lines are joined into one text.
    return _("\nName:          Tarnwick\n") +
           _("\nVersion:       Release 3.0\n") +
           _("\nAuthor:        The Tarnwick developers\n") +
           _("\nEmail:           developers@tarnwick.example\n") +
           _("\nWebsite:      https://tarnwick.example/download\n") +
           _("\nCopyright:   (c) 2026 The Tarnwick developers\n");
}

wxString AboutLicenseText()
{
    // The address between the two translated parts is kept out of translation.
    return _(
               "\n  However, you should fully read the terms of the license agreement to understand the "
               "limitations. You can find your license agreement (license.txt) where you installed this "
               "program and within the docs folder.\n\nAdditionaly, FFmpeg  is licensed, as utilized in this "
               "software, under the GNU General Public License. It can be found online by visiting: \n") +
           "https://www.gnu.org/licenses/gpl-3.0.html\n" +
           _("\nInformation on how FFmpeg was utilized in this program can be found by viewing "
                            "the readme file (readme.txt) which is located where this program was installed "
                            "and within the docs folder.\n");
}

// The fixed 465-pixel height holds the 190-pixel picture and the 180-pixel notebook, 370 in all,
// leaving 95 for the button row with its 5-pixel border.
AboutDialog::AboutDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("About Tarnwick..."), wxDefaultPosition, wxSize(440, 465),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxCLIP_CHILDREN, wxEmptyString)
{
    SetIcon(ProgramIcon());
    wxStaticBitmap* picture = new wxStaticBitmap(this, wxID_ANY, LoadPicture("images/about3_0.png", wxSize(440, 190)));
    wxNotebook* pages = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxSize(440, 180), wxNB_TOP);

    struct Page
    {
        const char* label;
        wxString text;
    };
    // wxTRANSLATE only marks the labels for the catalog; _(p.label) translates them when each page
    // is added.
    const Page list[] = {
        {wxTRANSLATE("Description"), AboutDescriptionText()},
        {wxTRANSLATE("Information"), AboutInformationText()},
        {wxTRANSLATE("License"), AboutLicenseText()},
    };
    for (const Page& p : list)
    {
        // wxTE_AUTO_URL lets the address on the license page show as a link.
        wxTextCtrl* page = new wxTextCtrl(pages, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(420, 170),
                                          wxTE_MULTILINE | wxTE_READONLY | wxTE_AUTO_URL | wxTE_RICH2 |
                                              wxBORDER_NONE);
        page->SetValue(p.text);
        // GTK's tabs take part of the notebook's 180 pixels: the page must be
        // allowed to shrink to what is left (and scroll), and a smaller font
        // lets the texts fit into it.
        page->SetMinSize(wxSize(100, 50));
        page->SetFont(page->GetFont().Smaller());
        PadTextView(page);
        // false: adding a page does not make it the selected one.
        pages->AddPage(page, _(p.label), false);
    }

    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(picture);
    sizer->Add(pages);
    sizer->Add(CreateButtonSizer(wxOK), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    SetSizer(sizer);
}
