#include "app/GtkLook.h"

#include <gtk/gtk.h>

void ApplyCompactLook()
{
    static bool applied = false;
    GdkScreen* screen = gdk_screen_get_default();
    if (applied || !screen)
        return;
    applied = true;

    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider,
                                    "entry { min-height: 0; padding-top: 0; padding-bottom: 0; }\n"
                                    "button { min-height: 0; min-width: 0; padding: 1px 3px; }\n"
                                    "button.image-button { padding: 2px; }\n"
                                    // The theme pads a scale by 12 pixels above and below: in the
                                    // position slider's 25 pixels that left the trough 1 pixel, and
                                    // GTK complained about it on every redraw.
                                    "scale { padding-top: 6px; padding-bottom: 6px; }\n",
                                    -1, nullptr);
    gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}
