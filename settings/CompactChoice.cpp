/*
 * Trims a combo box's GTK padding by attaching one shared CSS provider to the box's widget and to
 * every widget inside it, then has wx measure the box again.
 */
#include "settings/CompactChoice.h"

#include <gtk/gtk.h>
#include <wx/combobox.h>

namespace
{
GtkCssProvider* CompactStyle()
{
    static GtkCssProvider* provider = [] {
        GtkCssProvider* p = gtk_css_provider_new();
        gtk_css_provider_load_from_data(p,
                                        "entry { padding-left: 4px; padding-right: 0; min-width: 0; }\n"
                                        "button { padding: 0 1px; min-width: 0; }\n",
                                        -1, nullptr);
        return p;
    }();
    return provider;
}

void Style(GtkWidget* widget, gpointer)
{
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(CompactStyle()),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    // gtk_container_forall also reaches internal children, such as the entry and button inside the
    // combo box.
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), Style, nullptr);
}
}

void MakeCompact(wxComboBox* box)
{
    Style(box->GetHandle(), nullptr);
    // The cached best size was measured with the old padding; without this the sizer would keep
    // the wider width.
    box->InvalidateBestSize();
}
