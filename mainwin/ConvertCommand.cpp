// The Convert command: its checks, in a fixed order with fixed messages, and
// the start of the conversion; and cancelling a running conversion.
#include "app/AppPaths.h"
#include "mainwin/FileList.h"
#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"
#include "runner/CommandLines.h"
#include "runner/Execute.h"
#include "runner/MPlayer.h"

#include <wx/filefn.h>
#include <wx/msgdlg.h>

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
        Warn(_("Converting..."), _("Conversion already in progress."));
        return;
    }
    if (m_selectedRow == -1)
    {
        Warn(_("Selection required"),
             m_fileCount != 0 ? _("You must select the file to convert.")
                              : _("You need to add files first."));
        return;
    }

    bool refused = false;
    wxString pending;
    if (m_fileList->GetItemText(m_selectedRow, COL_STATUS) == "error")
    {
        wxMessageBox(_("VORN cannot convert this file due\nto file corruption or invalid data."),
                     _("Conversion Error..."), wxOK | wxICON_ERROR);
        refused = true;
    }
    else
    {
        const bool noFolder = m_outputDir == kNotChosen;
        const bool noFormat = m_extension == kNotChosen;
        if (noFolder && noFormat)
            pending = _("You forgot to select a location to\nsave your converted files to, as "
                                       "well\nas a conversion format.");
        else if (noFolder)
            pending = _("You haven't selected a location\nto save your converted files to.");
        else if (noFormat)
            pending = _("You haven't selected a conversion format");
        else if (!wxDirExists(m_outputDir))
            pending = _("The directory you selected to save\nfiles to no longer exist. Please "
                                       "select\nanother location.");
        else if (!wxFileExists(AppPaths::Installed(kFfprobeTool)))
            pending = BlockedMessage("FFprobe");
        refused = !pending.empty();
    }

    if (!pending.empty())
        Warn(_("Selection required"), pending);

    if (event.GetId() == ID_CONVERT && !wxFileExists(AppPaths::Installed(kFfmpegTool)))
    {
        wxMessageBox(BlockedMessage("FFmpeg"), _("Error..."), wxOK | wxICON_ERROR);
        return;
    }
    if (refused)
        return;

    StopPreviewController();

    m_selectedPath = m_fileList->GetItemText(m_selectedRow, COL_NAME);
    MPlayer* controller = new MPlayer(this, m_selectedPath);
    controller->SetRowId(RowIdOf(m_selectedRow));
    controller->SetJob(SelectedJob());
    m_player = controller;
    m_conversion = controller;
    m_converting = true;
    UpdateControls();
    // Nothing started: the controller is shut down and the window idle again.
    // A FFmpeg that ends at once ends the same way, through the run's end.
    if (!controller->Run(ID_CONVERT, m_outputDir))
        controller->ShutDown();
}

ConversionJob MediaFrame::SelectedJob() const
{
    ConversionJob job;
    job.extension = m_extension;
    job.extraArgs = m_extraArgs;
    job.audioArgs = m_audioArgs;
    job.videoArgs = m_videoArgs;
    job.startSec = m_startSec;
    job.toFileEnd = EndIsFileEnd();
    // An end of 0 means the length is unknown: convert the whole file.
    job.spanSec = m_endSec > 0 ? m_spanSec : 0;
    return job;
}

void MediaFrame::CancelConversion()
{
    if (m_conversion)
        m_conversion->Cancel();
}
