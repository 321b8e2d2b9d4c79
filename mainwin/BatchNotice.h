// The desktop notification at the end of "Convert all", for a user who is
// working in another window meanwhile.
#pragma once

#include <wx/string.h>

class wxWindow;

// "Converted: 3 files. Failed: 1." as the notification says it.
wxString BatchNoticeText(int converted, int failed);
// Shows it; false (and nothing shown, no message) when the desktop has no
// notification service.
bool NotifyBatchEnd(wxWindow* parent, int converted, int failed);
