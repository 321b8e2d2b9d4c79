// The Convert command: its checks, in a fixed order with fixed messages, and
// the start of the conversion; and cancelling a running conversion.
#include "app/AppPaths.h"
#include "app/Configuration.h"
#include "mainwin/BatchConversion.h"
#include "mainwin/BatchNotice.h"
#include "mainwin/FileList.h"
#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"
#include "mainwin/SimultaneousSetting.h"
#include "runner/CommandLines.h"
#include "runner/Execute.h"
#include "runner/FitSizeRun.h"
#include "runner/MPlayer.h"
#include "runner/TimeText.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include <algorithm>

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
    FileRow* row = m_rows.At(m_selectedRow);
    if (row && row->status == RowStatus::Error)
    {
        wxMessageBox(_("Tarnwick cannot convert this file due\nto file corruption or invalid data."),
                     _("Conversion Error..."), wxOK | wxICON_ERROR);
        refused = true;
    }
    else
    {
        pending = MissingChoice();
        refused = !pending.empty();
    }

    if (!pending.empty())
        Warn(_("Selection required"), pending);

    if (event.GetId() == ID_CONVERT && !wxFileExists(AppPaths::Installed(kFfmpegTool)))
    {
        wxMessageBox(BlockedMessage("FFmpeg"), _("Error..."), wxOK | wxICON_ERROR);
        return;
    }
    if (refused || !row)
        return;

    const wxString path = row->path;
    const wxString refusal = FitSizeRefusal(SelectedJob(), path);
    if (!refusal.empty())
    {
        Warn(_("Target size"), refusal);
        return;
    }

    StopPreviewController();

    m_selectedPath = path;
    wxString why;
    const wxString folder = PrepareOutputFolder(row->id, m_selectedPath, m_outputDir, m_saveNextToSource, &why);
    if (folder.empty())
    {
        wxMessageBox(wxString::Format(_("Cannot make the folder for the converted file:\n%s"), why), _("Error..."),
                     wxOK | wxICON_ERROR);
        return;
    }
    const ConversionJob job = SelectedJob();
    // The row's percentage counts against what this conversion covers.
    row->spanSec = job.spanSec > 0 ? job.spanSec : static_cast<float>(std::max(0.0, row->seconds));
    MPlayer* controller = NewConversionController(this, m_selectedPath, job);
    controller->SetRowId(row->id);
    m_player = controller;
    m_conversion = controller;
    m_converting = true;
    UpdateControls();
    // Nothing started: the controller is shut down and the window idle again.
    // A FFmpeg that ends at once ends the same way, through the run's end.
    if (!controller->Run(ID_CONVERT, folder))
        controller->ShutDown();
}

wxString MediaFrame::MissingChoice() const
{
    // Next to each source, every file has its folder.
    const bool noFolder = m_outputDir == kNotChosen && !m_saveNextToSource;
    const bool noFormat = m_extension == kNotChosen;
    if (noFolder && noFormat)
        return _("You forgot to select a location to\nsave your converted files to, as "
                 "well\nas a conversion format.");
    if (noFolder)
        return _("You haven't selected a location\nto save your converted files to.");
    if (noFormat)
        return _("You haven't selected a conversion format");
    if (!m_saveNextToSource && !wxDirExists(m_outputDir))
        return _("The directory you selected to save\nfiles to no longer exist. Please "
                 "select\nanother location.");
    if (!wxFileExists(AppPaths::Installed(kFfprobeTool)))
        return BlockedMessage("FFprobe");
    return wxString();
}

ConversionJob MediaFrame::SelectedJob() const
{
    ConversionJob job;
    job.extension = m_extension;
    job.extraArgs = m_extraArgs;
    job.audioArgs = m_audioArgs;
    job.videoArgs = m_videoArgs;
    job.targetBytes = m_targetBytes;
    job.startSec = m_startSec;
    job.toFileEnd = EndIsFileEnd();
    // An end of 0 means the length is unknown: convert the whole file.
    job.spanSec = m_endSec > 0 ? m_spanSec : 0;
    job.deviceFormat = m_deviceFormat;
    job.keepDates =
        m_optionsMenu ? m_optionsMenu->IsChecked(ID_KEEP_DATES) : Configuration::Get().KeepOriginalDates();
    if (const FileRow* row = m_rows.At(m_selectedRow))
        job.streams = row->streams;
    return job;
}

// Convert all: the same refusals as Convert, in the same order, for the
// whole list; then every row that can convert is handed to one batch.
void MediaFrame::OnConvertAll(wxCommandEvent&)
{
    if (m_converting)
    {
        Warn(_("Converting..."), _("Conversion already in progress."));
        return;
    }
    if (m_fileCount == 0 || m_rows.Count() == 0)
    {
        Warn(_("Selection required"), _("You need to add files first."));
        return;
    }
    const wxString pending = MissingChoice();
    if (!pending.empty())
        Warn(_("Selection required"), pending);
    if (!wxFileExists(AppPaths::Installed(kFfmpegTool)))
    {
        wxMessageBox(BlockedMessage("FFmpeg"), _("Error..."), wxOK | wxICON_ERROR);
        return;
    }
    if (!pending.empty())
        return;

    // The chosen format; the batch converts whole files whatever the trim.
    auto batch = std::make_unique<BatchConversion>(this, SelectedJob(), m_outputDir, SimultaneousConversions());
    // Where the outputs go is fixed for the whole batch.
    batch->SetNextToSource(m_saveNextToSource);
    bool any = false;
    for (size_t index = 0; index < m_rows.Count(); ++index)
    {
        const FileRow& row = *m_rows.At(index);
        if (row.status == RowStatus::Ready || row.status == RowStatus::Failed || row.status == RowStatus::Cancelled)
            batch->Queue(row.id, static_cast<float>(std::max(0.0, row.seconds)));
        else if (row.status == RowStatus::Probing && m_probes.Holds(row.id)) // its probe is still to end
            batch->Await(row.id);
        else
            continue; // error, finished, converting, or never probed
        any = true;
    }
    // A size that some file cannot meet stops the batch before it starts;
    // the batch converts whole files.
    ConversionJob whole = SelectedJob();
    whole.startSec = 0;
    whole.spanSec = 0;
    whole.toFileEnd = false;
    wxString refusals;
    for (long index = 0; m_targetBytes > 0 && index < static_cast<long>(m_rows.Count()); ++index)
    {
        const FileRow* row = m_rows.At(index);
        if (!batch->HasRow(row->id) || row->status == RowStatus::Probing)
            continue;
        const wxString refusal = FitSizeRefusal(whole, row->path);
        if (!refusal.empty())
            refusals << (refusals.empty() ? "" : "\n\n") << refusal;
    }
    if (!refusals.empty())
    {
        Warn(_("Target size"), refusals);
        return;
    }
    if (!any)
    {
        wxMessageBox(_("There is nothing to convert: every file is finished, converting or unreadable."),
                     _("Convert all"), wxOK | wxICON_INFORMATION);
        return;
    }

    StopPreviewController();
    m_batch = std::move(batch);
    m_converting = true;
    UpdateControls();
    m_batch->Start();
}

void MediaFrame::EndBatch()
{
    if (!m_batch || !m_batch->IsDone())
        return;
    // The dialog lets the toolkit run while it redraws: wind up after that.
    if (m_batch->IsUpdating())
    {
        CallAfter(&MediaFrame::EndBatch);
        return;
    }
    const std::unique_ptr<BatchConversion> batch = std::move(m_batch);
    m_converting = false;
    UpdateControls();
    // Someone working in another program learns that the batch is over.
    if (!wxTheApp->IsActive())
        NotifyBatchEnd(this, batch->ConvertedCount(), batch->FailedCount());
    batch->ShowSummary();
}

void MediaFrame::OnSimultaneous(wxCommandEvent&)
{
    AskSimultaneousConversions(this);
}

void MediaFrame::OnKeepDates(wxCommandEvent&)
{
    // The menu has already turned the check mark over.
    Configuration::Get().SetKeepOriginalDates(m_optionsMenu->IsChecked(ID_KEEP_DATES));
}

wxString MediaFrame::OutputSubFolder(long rowId) const
{
    const FileRow* row = m_rows.Find(rowId);
    return row ? row->subFolder : wxString();
}

std::vector<ProbeStream> MediaFrame::StreamsOf(long rowId) const
{
    const FileRow* row = m_rows.Find(rowId);
    return row ? row->streams : std::vector<ProbeStream>();
}

void MediaFrame::CancelConversion()
{
    if (m_conversion)
        m_conversion->Cancel();
}
