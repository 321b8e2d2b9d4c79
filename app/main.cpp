// Entry point. MPlayer draws the preview into an X11 window, so the toolkit
// is made to use X11 also in a Wayland session.
#include "app/MediaApp.h"

#include <gdk/gdk.h>

wxIMPLEMENT_APP_NO_MAIN(mediaApp);

int main(int argc, char** argv)
{
    gdk_set_allowed_backends("x11");
    return wxEntry(argc, argv);
}
