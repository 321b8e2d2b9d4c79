// Adding folders, where each row's output goes, "Save next to each source",
// and the choices remembered between starts.
#include "app/Configuration.h"
#include "mainwin/FileList.h"
#include "mainwin/FolderAdd.h"
#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"
#include "mainwin/Presets.h"
#include "runner/CommandLines.h"

#include <wx/filefn.h>
#include <wx/menu.h>

namespace
{
// The "Save to" box while outputs go next to their sources.
const char* const kNextToSource = wxTRANSLATE("next to each source");
}

void MediaFrame::OnAddFolder(wxCommandEvent&)
{
    wxDirDialog chooser(this, _("Choose a folder: every file in it and in its sub-folders is added."),
                        wxEmptyString, wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (chooser.ShowModal() != wxID_OK)
        return;
    const wxString folder = chooser.GetPath();
    AddPaths(wxArrayString(1, &folder));
}

void MediaFrame::AddPaths(const wxArrayString& paths)
{
    m_folderAdder->Add(paths);
}

void MediaFrame::BringToFront()
{
    if (IsIconized())
        Iconize(false);
    if (IsShown())
        Raise();
}

wxString MediaFrame::PrepareOutputFolder(long rowId, const wxString& source, const wxString& outputDir,
                                         bool nextToSource, wxString* why) const
{
    wxString sub = nextToSource ? wxString() : OutputSubFolder(rowId);
    // A sub-folder that could lead out of the output folder is not used.
    if (JobFolder(outputDir, sub) == outputDir)
        sub.clear();
    const wxString folder = OutputFolderFor(outputDir, sub, source, nextToSource);
    // Made before the output's name is chosen in it.
    if (!sub.empty() && !MakeSubFolders(outputDir, sub, why))
        return wxString();
    return folder;
}

void MediaFrame::ShowSaveTo()
{
    if (m_saveNextToSource)
        m_saveToText->SetValue(_(kNextToSource));
    else
        m_saveToText->SetValue(m_outputDir == kNotChosen ? wxString(_(kNotChosen)) : FolderDisplay(m_outputDir));
}

void MediaFrame::SetSaveNextToSource(bool on)
{
    m_saveNextToSource = on;
    GetMenuBar()->Check(ID_SAVE_NEXT_TO_SOURCE, on);
    if (Configuration::Get().SaveNextToSource() != on)
        Configuration::Get().SetSaveNextToSource(on);
    ShowSaveTo();
}

void MediaFrame::OnSaveNextToSource(wxCommandEvent&)
{
    // The menu has toggled its check mark already.
    SetSaveNextToSource(GetMenuBar()->IsChecked(ID_SAVE_NEXT_TO_SOURCE));
}

void MediaFrame::ApplyRemembered()
{
    const Configuration& remembered = Configuration::Get();
    // A folder that has gone since is not offered again.
    const wxString folder = remembered.OutputFolder();
    if (!folder.empty() && wxDirExists(folder))
    {
        m_outputDir = folder;
        m_dirDialog->SetPath(folder);
    }

    const RememberedFormat format = remembered.Format();
    if (format.preset != 0 && FindPreset(format.preset))
    {
        wxCommandEvent press(wxEVT_BUTTON, format.preset);
        OnFormatButton(press);
    }
    else if (format.preset == 0 && format.IsChosen())
    {
        m_extension = format.extension;
        m_videoArgs = format.videoArgs;
        m_audioArgs = format.audioArgs;
        m_extraArgs = format.extraArgs;
        m_formatText->SetValue(format.label);
    }

    m_saveNextToSource = remembered.SaveNextToSource();
    GetMenuBar()->Check(ID_SAVE_NEXT_TO_SOURCE, m_saveNextToSource);
    ShowSaveTo();
}
