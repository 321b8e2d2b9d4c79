#include "tests/support/Expect.h"

#include "tests/support/Gui.h"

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
        chooser->SetPath(m_path);
        WaitFor([&] { return chooser->GetPath() == m_path; }, 3000);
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
