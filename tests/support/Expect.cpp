#include "tests/support/Expect.h"

#include "tests/support/Gui.h"

#include <gtk/gtk.h>

int ExpectMessage::Invoke(wxDialog* dialog) const
{
    wxMessageDialog* box = dynamic_cast<wxMessageDialog*>(dialog);
    if (!box)
        return wxID_NONE;
    EXPECT_EQ(m_caption, box->GetTitle()) << "message: " << box->GetMessage();
    EXPECT_EQ(m_text, box->GetMessage());
    if (m_icon)
    {
        EXPECT_TRUE(box->GetMessageDialogStyle() & m_icon) << "icon of " << box->GetMessage();
    }
    return m_answer;
}

int ExpectFile::Invoke(wxDialog* dialog) const
{
    wxFileDialog* chooser = dynamic_cast<wxFileDialog*>(dialog);
    if (!chooser)
        return wxID_NONE;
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
    entry->SetValue(m_value);
    return m_answer;
}
