#include "settings/RepickChoice.h"

#include <gtk/gtk.h>
#include <wx/combobox.h>

#include <cstdlib>

namespace
{
const char* const kShownWhenOpened = "tarnwick-shown-when-opened";

// The entry shown when the list opened; a pick of another one makes GTK
// report the change itself.
void OnPopupShown(GObject* combo, GParamSpec*, gpointer)
{
    gboolean shown = FALSE;
    g_object_get(combo, "popup-shown", &shown, nullptr);
    if (shown)
        g_object_set_data(combo, kShownWhenOpened,
                          GINT_TO_POINTER(gtk_combo_box_get_active(GTK_COMBO_BOX(combo)) + 1));
}

// The list's "menu-activate" carries the picked row as a tree path ("3").
void OnMenuActivate(GtkWidget*, const gchar* path, gpointer data)
{
    wxComboBox* box = static_cast<wxComboBox*>(data);
    const int opened = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(box->GetHandle()), kShownWhenOpened)) - 1;
    char* end = nullptr;
    const long picked = std::strtol(path, &end, 10);
    if (end == path || *end != '\0' || picked != opened || opened < 0)
        return;
    box->SendSelectionChangedEvent(wxEVT_COMBOBOX);
}
}

void ReportEveryPick(wxComboBox* box)
{
    GtkWidget* combo = box->GetHandle();
    g_signal_connect(combo, "notify::popup-shown", G_CALLBACK(OnPopupShown), nullptr);
    // The drop-down list is a menu attached to the box.
    for (GList* menu = gtk_menu_get_for_attach_widget(combo); menu; menu = menu->next)
    {
        if (g_signal_lookup("menu-activate", G_OBJECT_TYPE(menu->data)))
            g_signal_connect(menu->data, "menu-activate", G_CALLBACK(OnMenuActivate), box);
    }
}
