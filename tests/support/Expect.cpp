#include "tests/support/Expect.h"

#include "mainwin/FailureDialog.h"
#include "mainwin/FileList.h"
#include "tests/support/Gui.h"

#include <gtk/gtk.h>
#include <wx/stattext.h>

ShownMessage ReadMessage(wxDialog* dialog)
{
    ShownMessage shown;
    if (wxMessageDialog* box = dynamic_cast<wxMessageDialog*>(dialog))
    {
        shown.ok = true;
        shown.text = box->GetMessage();
        shown.style = box->GetMessageDialogStyle();
    }
    else if (FailureDialog* failure = dynamic_cast<FailureDialog*>(dialog))
    {
        shown.ok = true;
        shown.text = failure->GetMessage();
        shown.style = failure->GetMessageDialogStyle();
        shown.details = failure->GetDetails();
    }
    if (shown.ok)
        shown.title = dialog->GetTitle();
    return shown;
}

int ExpectMessage::Invoke(wxDialog* dialog) const
{
    const ShownMessage box = ReadMessage(dialog);
    if (!box.ok)
        return wxID_NONE;
    EXPECT_EQ(m_caption, box.title) << "message: " << box.text;
    EXPECT_EQ(m_text, box.text);
    if (m_icon)
    {
        EXPECT_TRUE(box.style & m_icon) << "icon of " << box.text;
    }
    return m_answer;
}

namespace
{
// True when a static text inside `window` reads `text`.
bool ShowsText(const wxWindow* window, const wxString& text)
{
    for (const wxWindow* child : window->GetChildren())
    {
        const wxStaticText* label = dynamic_cast<const wxStaticText*>(child);
        if ((label && label->GetLabel() == text) || ShowsText(child, text))
            return true;
    }
    return false;
}
}

void ExpectFile::CheckChooser(const wxFileDialog& chooser) const
{
    EXPECT_EQ("Select file to convert.", chooser.GetMessage());
    wxArrayString offered = wxSplit(chooser.GetWildcard(), ';');
    for (size_t i = 0; i < kAcceptedExtensionCount; ++i)
    {
        const wxString pattern = wxString("*.") + kAcceptedExtensions[i];
        EXPECT_NE(wxNOT_FOUND, offered.Index(pattern)) << pattern << " not offered by " << chooser.GetWildcard();
    }
    EXPECT_EQ(kAcceptedExtensionCount, offered.size()) << chooser.GetWildcard();
}

void ExpectLogo::CheckChooser(const wxFileDialog& chooser) const
{
    EXPECT_EQ("Select an image to embed...", chooser.GetMessage());
    EXPECT_EQ("*.png", chooser.GetWildcard());
}

int ExpectFile::Invoke(wxDialog* dialog) const
{
    wxFileDialog* chooser = dynamic_cast<wxFileDialog*>(dialog);
    if (!chooser)
        return wxID_NONE;
    CheckChooser(*chooser);
    if (m_answer == wxID_OK)
    {
        // GTK's chooser takes the path asynchronously.
        chooser->SetPath(m_path);
        WaitFor([&] { return chooser->GetPath() == m_path; }, 3000);
        EXPECT_EQ(m_path, chooser->GetPath());
    }
    return m_answer;
}

int ExpectFolder::Invoke(wxDialog* dialog) const
{
    wxDirDialog* chooser = dynamic_cast<wxDirDialog*>(dialog);
    if (!chooser)
        return wxID_NONE;
    EXPECT_EQ("Choose the directory/folder where\nyour converted file(s) will be saved.", chooser->GetMessage());
    if (m_answer == wxID_OK)
    {
        // GTK selects the folder asynchronously; once it has, accept the
        // chooser the way its Open button does.
        chooser->SetPath(m_path);
        GtkFileChooser* gtkChooser = GTK_FILE_CHOOSER(chooser->GetHandle());
        auto selected = [&] {
            gchar* name = gtk_file_chooser_get_filename(gtkChooser);
            const wxString path = name ? wxString::FromUTF8(name) : wxString();
            g_free(name);
            return path;
        };
        WaitFor([&] { return selected() == m_path; }, 3000);
        chooser->GTKOnAccept();
        EXPECT_EQ(m_path, chooser->GetPath());
    }
    return m_answer;
}

int ExpectText::Invoke(wxDialog* dialog) const
{
    wxTextEntryDialog* entry = dynamic_cast<wxTextEntryDialog*>(dialog);
    if (!entry)
        return wxID_NONE;
    EXPECT_EQ("Entry required...", entry->GetTitle());
    EXPECT_TRUE(ShowsText(entry, "Enter text to embed...")) << "prompt missing";
    entry->SetValue(m_value);
    return m_answer;
}
