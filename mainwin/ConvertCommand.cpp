// The Convert command: its checks, in a fixed order with fixed messages, and
// the start of the conversion; and cancelling a running conversion.
#include "app/AppPaths.h"
#include "mainwin/FileList.h"
#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"
#include "runner/CommandLines.h"
#include "runner/MPlayer.h"

#include <wx/filefn.h>
#include <wx/msgdlg.h>
#include <wx/weakref.h>

namespace
{
void Warn(const wxString& caption, const wxString& text)
{
    wxMessageBox(text, caption, wxOK | wxICON_EXCLAMATION);
}
}

void MediaFrame::OnConvert(wxCommandEvent& event)
{
    if (m_converting)
    {
        Warn(wxGetTranslation("Converting..."), wxGetTranslation("Conversion already in progress."));
        return;
    }
    if (m_selectedRow == -1)
    {
        Warn(wxGetTranslation("Selection required"),
             m_fileCount != 0 ? wxGetTranslation("You must select the file to convert.")
                              : wxGetTranslation("You need to add files first."));
        return;
    }

    bool refused = false;
    wxString pending;
    if (m_fileList->GetItemText(m_selectedRow, 5) == "error")
    {
        wxMessageBox(wxGetTranslation("VORN cannot convert this file due\nto file corruption or invalid data."),
                     wxGetTranslation("Conversion Error..."), wxOK | wxICON_ERROR);
        refused = true;
    }
    else
    {
        const bool noFolder = m_outputDir == kNotChosen;
        const bool noFormat = m_extension == kNotChosen;
        if (noFolder && noFormat)
            pending = wxGetTranslation("You forgot to select a location to\nsave your converted files to, as "
                                       "well\nas a conversion format.");
        else if (noFolder)
            pending = wxGetTranslation("You haven't selected a location\nto save your converted files to.");
        else if (noFormat)
            pending = wxGetTranslation("You haven't selected a conversion format");
        else if (!wxDirExists(m_outputDir))
            pending = wxGetTranslation("The directory you selected to save\nfiles to no longer exist. Please "
                                       "select\nanother location.");
        else if (!wxFileExists(AppPaths::Installed(kFfprobeTool)))
            pending = wxGetTranslation("FFprobe is being blocked or is missing. If this problem\npersists verify "
                                       "it's not being blocked by your firewall\nor try reinstalling this "
                                       "software.");
        refused = !pending.empty();
    }

    if (!pending.empty())
        Warn(wxGetTranslation("Selection required"), pending);

    if (event.GetId() == ID_CONVERT && !wxFileExists(AppPaths::Installed(kFfmpegTool)))
    {
        wxMessageBox(wxGetTranslation("FFmpeg is being blocked or is missing. If this problem\npersists verify "
                                      "it's not being blocked by your firewall\nor try reinstalling this "
                                      "software."),
                     wxGetTranslation("Error..."), wxOK | wxICON_ERROR);
        return;
    }
    if (refused)
        return;

    StopPreviewController();

    if (m_fileList->GetItemCount() > 0 && m_selectedRow != -1)
    {
        m_addButton->Enable(false);
        m_deleteButton->Enable(false);
        m_playButton->Enable(false);
        m_stopPlayButton->Enable(false);
        m_selectedPath = m_fileList->GetItemText(m_selectedRow, 1);

        MPlayer* controller = new MPlayer(this, m_selectedPath);
        controller->SetRowId(RowIdOf(m_selectedRow));
        m_player = controller;
        const wxWeakRef<MPlayer> running(controller);
        if (!controller->Run(ID_CONVERT, m_outputDir))
        {
            // Nothing started: the window stays idle.
            controller->ShutDown();
            return;
        }
        // The dialog lets the toolkit run: a FFmpeg that ended at once may
        // have taken its controller with it already.
        if (running && !running->IsShutDown())
        {
            m_conversion = controller;
            m_statusPicture->SetBitmap(m_busyBitmap);
            m_converting = true;
        }
    }
}

void MediaFrame::CancelConversion()
{
    if (!m_conversion)
        return;
    MPlayer* controller = m_conversion;
    m_convertPid = controller->GetPid();
    controller->SetCancelRequested(true);
    if (m_convertPid != 0)
    {
        const long row = RowOfId(controller->GetRowId());
        controller->ShutDown();
        m_convertPid = 0;
        if (row >= 0)
        {
            m_fileList->SetItem(row, 5, "cancelled", -1);
            m_fileList->SetItem(row, 0, wxEmptyString, 0);
        }
    }
}
