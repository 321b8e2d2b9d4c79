// Time texts: the "%dh %dm %ds" form the window shows, and FFmpeg's own
// hh:mm:ss.xx. Numbers are read the way the C library's atof reads them,
// but independently of the user's locale.
#pragma once

#include <wx/string.h>

// Leading white space skipped; reading stops at the first character that
// does not continue the number; no number gives 0.
double ReadNumber(const wxString& text);

// FFmpeg's "01:02:03.45" -> 3723 (the fraction of a second is dropped).
float TimeToSeconds(const wxString& text);

// A number of seconds as time text: "125" -> "0h 2m 5s".
wxString FormatTime(const wxString& text);
wxString FormatSeconds(double seconds);

// The reverse of FormatTime: "1h 2m 3s" -> 3723.
float TimeTextToSeconds(const wxString& text);
