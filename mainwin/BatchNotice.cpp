#include "mainwin/BatchNotice.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/notifmsg.h>

wxString BatchNoticeText(int converted, int failed)
{
    return wxString::Format(_("Converted: %d files.\nFailed: %d."), converted, failed);
}

bool NotifyBatchEnd(wxWindow* parent, int converted, int failed)
{
    // Without a notification service the toolkit would log an error box;
    // the summary in the window says it all anyway.
    wxLogNull quiet;
    wxNotificationMessage notice(_("Convert all is done"), BatchNoticeText(converted, failed), parent,
                                 failed > 0 ? wxICON_WARNING : wxICON_INFORMATION);
    return notice.Show(wxNotificationMessage::Timeout_Auto);
}
