// The preview panel: a child window with its own X11 window, into which
// MPlayer draws the video (-wid). While nothing plays it shows its tiled
// background picture.
#pragma once

#include <wx/custombgwin.h>
#include <wx/window.h>

class CustomBGWin : public wxCustomBackgroundWindow<wxWindow>
{
public:
    explicit CustomBGWin(wxWindow* parent);

    // The X11 id of the panel's window, once the panel is realised; 0 before.
    unsigned long NativeId();
};
