// The program icon, carried by every window the program opens.
#pragma once

#include <wx/icon.h>

wxIcon ProgramIcon();

// A picture of the installation's images folder ("images/rec.png").
wxBitmap LoadPicture(const wxString& relative);
