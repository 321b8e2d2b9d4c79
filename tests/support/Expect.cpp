/*
 * Carries out the dialog expectations: each Invoke casts the dialog to the kind it awaits, returns
 * wxID_NONE for any other kind, and otherwise checks what is shown, fills in the answer and
 * returns the answer code. File and folder choosers are driven through their GTK widget, which
 * applies a path only later, so WaitFor runs the event loop until the widget reports it.
 */
#include "tests/support/Expect.h"

#include "mainwin/FailureDialog.h"
#include "mainwin/FileList.h"
#include "tests/support/Gui.h"

#include <gtk/gtk.h>
#include <wx/filename.h>
#include <wx/stattext.h>

// The title is read only after a match, so any other dialog leaves every field at its default and
// ok false; only a FailureDialog fills details.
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
    // An icon of 0 skips this check; otherwise the style need only share a bit with it.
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
    // Searches every descendant depth first, so a nested label is found too.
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
    // Each accepted extension must appear as "*.ext" and the count must match: with avi and mp4
    // accepted, "*.avi;*.mp4;*.mkv" holds both yet fails the count.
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
    // Without wxFD_MULTIPLE only m_paths[0] is used, so answering OK needs at least one path.
    if (m_answer == wxID_OK && chooser->HasFlag(wxFD_MULTIPLE))
        SelectAll(chooser);
    else if (m_answer == wxID_OK)
    {
        // GTK's chooser takes the path asynchronously.
        const wxString& path = m_paths[0];
        chooser->SetPath(path);
        // GTK gets up to 3000 ms; the check after it reports a path that never arrived.
        WaitFor([&] { return chooser->GetPath() == path; }, 3000);
        EXPECT_EQ(path, chooser->GetPath());
    }
    return m_answer;
}

namespace
{
// Returns the first tree view found depth first, freeing each child list.
GtkTreeView* FindTreeView(GtkWidget* widget)
{
    if (GTK_IS_TREE_VIEW(widget))
        return GTK_TREE_VIEW(widget);
    GtkTreeView* found = nullptr;
    if (GTK_IS_CONTAINER(widget))
    {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* child = children; child && !found; child = child->next)
            found = FindTreeView(GTK_WIDGET(child->data));
        g_list_free(children);
    }
    return found;
}

// Sorted, so it compares with the sorted wanted list whatever the selection order.
wxArrayString ChosenFiles(GtkFileChooser* chooser)
{
    wxArrayString names;
    GSList* list = gtk_file_chooser_get_filenames(chooser);
    for (GSList* item = list; item; item = item->next)
    {
        names.Add(wxString::FromUTF8(static_cast<const char*>(item->data)));
        g_free(item->data);
    }
    g_slist_free(list);
    names.Sort();
    return names;
}
}

void ExpectFile::SelectAll(wxFileDialog* chooser) const
{
    // The chooser selects one file by name at a time (each selection by
    // name replaces the one before); a user adds to it with Ctrl held down
    // in the folder's file list. So once the folder is listed (which GTK
    // does asynchronously, once the chooser is on the screen) the rows of
    // the files are selected in that list.
    GtkFileChooser* gtkChooser = GTK_FILE_CHOOSER(chooser->GetHandle());
    EXPECT_TRUE(gtk_file_chooser_get_select_multiple(gtkChooser)) << "the chooser takes one file only";
    // Showing the widget starts the folder listing; SetPath moves it to the first path's folder,
    // which holds the only list searched below.
    gtk_widget_show(GTK_WIDGET(gtkChooser));
    chooser->SetPath(m_paths[0]);
    GtkTreeView* files = FindTreeView(GTK_WIDGET(gtkChooser));
    // ASSERT_TRUE leaves this method at once when no list is found.
    ASSERT_TRUE(files);
    wxArrayString wanted = m_paths;
    wanted.Sort();
    auto selectRows = [&] {
        GtkTreeModel* model = gtk_tree_view_get_model(files);
        int fileColumn = -1;
        // Returns false while the model or its GFile column is not there yet, so WaitFor retries.
        for (int column = 0; model && column < gtk_tree_model_get_n_columns(model) && fileColumn < 0; ++column)
        {
            if (g_type_is_a(gtk_tree_model_get_column_type(model, column), G_TYPE_FILE))
                fileColumn = column;
        }
        if (fileColumn < 0)
            return false;
        GtkTreeSelection* selection = gtk_tree_view_get_selection(files);
        size_t found = 0;
        GtkTreeIter iter;
        for (bool more = gtk_tree_model_get_iter_first(model, &iter); more;
             more = gtk_tree_model_iter_next(model, &iter))
        {
            GFile* file = nullptr;
            // The GFile comes back as a new reference, released below.
            gtk_tree_model_get(model, &iter, fileColumn, &file, -1);
            if (!file)
                continue;
            gchar* path = g_file_get_path(file);
            if (path && wanted.Index(wxString::FromUTF8(path)) != wxNOT_FOUND)
            {
                gtk_tree_selection_select_iter(selection, &iter);
                ++found;
            }
            g_free(path);
            g_object_unref(file);
        }
        return found == wanted.size();
    };
    // Retried until GTK's own list of chosen files equals the wanted one, which the selection
    // reaches through the event loop.
    WaitFor([&] { return selectRows() && ChosenFiles(gtkChooser) == wanted; }, 3000);
    gtk_widget_hide(GTK_WIDGET(gtkChooser));
    // Joined with newlines so a failure prints both lists whole.
    EXPECT_EQ(wxJoin(wanted, '\n').utf8_string(), wxJoin(ChosenFiles(gtkChooser), '\n').utf8_string());
    wxArrayString paths;
    chooser->GetPaths(paths);
    paths.Sort();
    EXPECT_EQ(wxJoin(wanted, '\n').utf8_string(), wxJoin(paths, '\n').utf8_string());
}

int ExpectFolder::Invoke(wxDialog* dialog) const
{
    wxDirDialog* chooser = dynamic_cast<wxDirDialog*>(dialog);
    if (!chooser)
        return wxID_NONE;
    EXPECT_EQ(m_prompt, chooser->GetMessage());
    if (m_answer == wxID_OK)
    {
        // GTK selects the folder asynchronously; once it has, accept the
        // chooser the way its Open button does.
        chooser->SetPath(m_path);
        // GTKOnAccept runs only once GTK reports m_path, or after 3000 ms, and GetPath is checked
        // afterwards.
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
    // The value is set after both checks; the answer is returned whether they pass or not.
    EXPECT_TRUE(ShowsText(entry, "Enter text to embed...")) << "prompt missing";
    entry->SetValue(m_value);
    return m_answer;
}
