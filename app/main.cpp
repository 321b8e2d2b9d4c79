// Entry point. MPlayer draws the preview into an X11 window, so the toolkit
// is made to use X11 also in a Wayland session. The arguments are files and
// folders to add.
#include "app/MediaApp.h"
#include "app/SingleInstance.h"

#include <gdk/gdk.h>

wxIMPLEMENT_APP_NO_MAIN(mediaApp);

int main(int argc, char** argv)
{
    gdk_set_allowed_backends("x11");
    // A window already runs for this user and display: it takes the files
    // and folders (or just comes to the front), and this start ends.
    if (SingleInstance::HandOver(SingleInstance::AbsolutePaths(argc, argv), 2000))
        return 0;
    return wxEntry(argc, argv);
}
