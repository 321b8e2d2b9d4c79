/*
 * Builds the preview panel at a fixed size with its background picture, and hands out its X11
 * window id, or 0 when there is none.
 */
#include "ui/CustomBGWin.h"

#include "app/Icon.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

CustomBGWin::CustomBGWin(wxWindow* parent)
{
    Create(parent, wxID_ANY, wxDefaultPosition, wxSize(213, 118), 0);
    SetBackgroundBitmap(LoadPicture("images/mBack.png"));
}

unsigned long CustomBGWin::NativeId()
{
#ifdef GDK_WINDOWING_X11
    GdkWindow* window = GTKGetDrawingWindow();
    // There is no window before realisation, and a non-X11 window has no X id, so both give 0.
    if (!window || !GDK_IS_X11_WINDOW(window))
        return 0;
    // GDK draws child windows client-side; MPlayer needs a real X window.
    if (!gdk_window_ensure_native(window))
        return 0;
    return static_cast<unsigned long>(gdk_x11_window_get_xid(window));
#else
    return 0;
#endif
}
