// The program icon, carried by every window the program opens.
#pragma once

#include <wx/icon.h>

wxIcon ProgramIcon();

// A picture of the installation's images folder ("images/rec.png");
// an invalid bitmap when it is missing or unreadable.
wxBitmap LoadPicture(const wxString& relative);

// The same, but a missing picture gives an empty, transparent one of the
// given size, so the control that shows it keeps its place and works.
wxBitmap LoadPicture(const wxString& relative, const wxSize& fallback);
