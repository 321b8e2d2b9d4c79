// Adding, deleting and clearing files, and choosing the output folder.
#include "app/AppPaths.h"
#include "app/Configuration.h"
#include "mainwin/FolderAdd.h"
#include "mainwin/FileList.h"
#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"
#include "runner/CommandLines.h"
#include "runner/Execute.h"

#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include <sys/stat.h>

namespace
{
// A pipe, a device, a socket or a folder chosen in the dialog: FFprobe would
// wait on it for ever. A name that is not there at all goes on, and its
// probe says so.
bool IsNoRegularFile(const wxString& path)
{
    struct stat st;
    return stat(path.fn_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

// "Only regular files can be converted. Not added:" and the names, a few of
// them at most.
wxString NotAddedText(const wxArrayString& names)
{
    const size_t kShown = 8;
    wxString text = _("Only regular files can be converted. Not added:");
    for (size_t i = 0; i < names.size() && i < kShown; ++i)
        text << "\n" << wxFileName(names[i]).GetFullName();
    if (names.size() > kShown)
        text << "\n" << wxString::Format(_("and %zu more"), names.size() - kShown);
    return text;
}
}

void MediaFrame::OnAddFile(wxCommandEvent& event)
{
    m_workText.clear();
    DeselectRow(m_selectedRow);
    m_selectedRow = -1;
    wxFileDialog chooser(nullptr, _("Select file to convert."), wxEmptyString, wxEmptyString, OpenWildcard(),
                         wxFD_OPEN | wxFD_MULTIPLE);
    wxArrayString chosen;
    if (chooser.ShowModal() == wxID_OK)
        chooser.GetPaths(chosen);
    wxArrayString paths;
    wxArrayString refused;
    for (const wxString& path : chosen)
        (IsNoRegularFile(path) ? refused : paths).Add(path);
    AddFiles(paths, event.GetId());
    if (!refused.empty())
        wxMessageBox(NotAddedText(refused), _("Not added..."), wxOK | wxICON_EXCLAMATION);
}

void MediaFrame::AddFile(const wxString& path, int runMode)
{
    AddFiles(wxArrayString(1, &path), runMode);
}

void MediaFrame::AddFiles(const wxArrayString& paths, int runMode, const wxArrayString* subFolders,
                          bool tellMissingProbe)
{
    m_workText.clear();
    const bool probeFound = wxFileExists(AppPaths::Installed(kFfprobeTool));
    size_t added = 0;
    for (size_t i = 0; i < paths.size(); ++i)
    {
        const wxString& path = paths[i];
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
        if (subFolders && i < subFolders->size())
            m_rows.Find(rowId)->subFolder = (*subFolders)[i];
        if (probeFound)
            m_probes.Add(rowId, m_workText, runMode);
        m_workText = m_rows.Find(rowId)->sizeText;
        ++added;
    }
    // The list learns of all new rows at once.
    m_fileList->RowsAppended(added);
    m_fileCount = static_cast<int>(m_rows.Count());
    m_probes.StartWaiting();

    if (added && !probeFound && tellMissingProbe)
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
    m_folderAdder->Stop();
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
    {
        m_outputDir = m_dirDialog->GetPath();
        // A folder chosen now is where the outputs go.
        SetSaveNextToSource(false);
    }
    Configuration::Get().SetOutputFolder(m_outputDir == kNotChosen ? wxString() : m_outputDir);
    ShowSaveTo();
}
