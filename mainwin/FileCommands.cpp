// Adding, deleting and clearing files, and choosing the output folder.
#include "app/AppPaths.h"
#include "mainwin/FileList.h"
#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"
#include "runner/CommandLines.h"
#include "runner/Execute.h"

#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

void MediaFrame::OnAddFile(wxCommandEvent& event)
{
    m_workText.clear();
    DeselectRow(m_selectedRow);
    m_selectedRow = -1;
    wxFileDialog chooser(nullptr, _("Select file to convert."), wxEmptyString, wxEmptyString, OpenWildcard(),
                         wxFD_OPEN | wxFD_MULTIPLE);
    wxArrayString paths;
    if (chooser.ShowModal() == wxID_OK)
        chooser.GetPaths(paths);
    AddFiles(paths, event.GetId());
}

void MediaFrame::AddFile(const wxString& path, int runMode)
{
    AddFiles(wxArrayString(1, &path), runMode);
}

void MediaFrame::AddFiles(const wxArrayString& paths, int runMode)
{
    m_workText.clear();
    const bool probeFound = wxFileExists(AppPaths::Installed(kFfprobeTool));
    size_t added = 0;
    for (const wxString& path : paths)
    {
        m_workText.clear();
        if (path.empty())
            continue;
        // The path is used as the file dialog or the drop gave it: any name
        // the file system holds can be probed, previewed and converted.
        m_workText = path;
        const wxFileName name(m_workText);

        // The row comes first, so the probe's results always find it; its
        // status stays empty until the probe ends.
        const long rowId = m_rows.Append(m_workText, SizeText(name.GetFullPath()));
        if (probeFound)
            m_probes.Add(rowId, m_workText, runMode);
        m_workText = m_rows.Find(rowId)->sizeText;
        ++added;
    }
    // The list learns of all new rows at once.
    m_fileList->RowsAppended(added);
    m_fileCount = static_cast<int>(m_rows.Count());
    m_probes.StartWaiting();

    if (added && !probeFound)
    {
        // The newest controller would have been this file's probe, which
        // could not run.
        m_player = nullptr;
        wxMessageBox(BlockedMessage("FFprobe"), _("Error..."), wxOK | wxICON_ERROR);
    }
}

void MediaFrame::OnDeleteFile(wxCommandEvent&)
{
    if (m_rows.At(m_selectedRow))
    {
        m_probes.Drop(RowIdOf(m_selectedRow));
        m_rows.RemoveAt(m_selectedRow);
        m_fileList->RowRemoved(m_selectedRow);
    }
    m_fileCount = static_cast<int>(m_rows.Count());

    // Commands act on the selected row, so the row they would act on is the
    // one the user sees selected: the row that moved into the remembered
    // place is selected and loaded (deleting again removes it), and with no
    // row there, nothing is selected.
    if (m_selectedRow >= 0 && m_selectedRow < m_fileCount)
        SelectRow(m_selectedRow);
    else if (m_selectedRow >= 0)
    {
        m_fileList->ShowSelected(-1);
        ShowNoSelection();
    }
}

void MediaFrame::OnClearAll(wxCommandEvent&)
{
    m_rows.Clear();
    m_fileList->RowsCleared();
    m_fileCount = 0;
    m_probes.DropAll();
    m_selectedRow = -1;
    m_selectedPath = kNotChosen;
    m_startText->Clear();
    m_startText->AppendText("0h 0m 0s");
    m_startSec = 0;
    m_endText->Clear();
    m_endText->AppendText("0h 0m 0s");
    m_endSec = 0;
    m_positionSlider->SetValue(0);
    m_positionSlider->SetRange(m_startSec, m_endSec);
    m_positionText = "0h 0m 0s";
    m_positionSlider->SetToolTip(m_positionText);
    m_spanSec = 0;
    StopPreviewController();
    UpdateControls();
}

void MediaFrame::OnSaveTo(wxCommandEvent&)
{
    if (m_dirDialog->ShowModal() == wxID_CANCEL)
        m_outputDir = kNotChosen;
    else
        m_outputDir = m_dirDialog->GetPath();
    m_saveToText->Clear();
    m_saveToText->AppendText(m_outputDir == kNotChosen ? m_outputDir : FolderDisplay(m_outputDir));
}
