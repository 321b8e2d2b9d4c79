// The advanced-settings command: opens the settings dialog for the selected
// file and turns its result into the conversion strings.
#include "mainwin/FileList.h"
#include "mainwin/MediaFrame.h"
#include "settings/CustomSettings.h"
#include "settings/QualityRewrite.h"

#include <wx/msgdlg.h>

#include <memory>

namespace
{
wxString T(const char* text)
{
    return wxGetTranslation(text);
}
}

void MediaFrame::OnAdvancedSettings(wxCommandEvent&)
{
    if (m_selectedRow == -1)
    {
        wxMessageBox(T("You need to select a file before setting\nadvanced conversion options."), T("Warning..."),
                     wxOK | wxICON_EXCLAMATION);
        return;
    }

    // Destroyed right here, not later at idle time: its destruction writes
    // m_extraArgs, which the rewriting below works on.
    std::unique_ptr<CustomSettings> dialog = std::make_unique<CustomSettings>(this);
    if (dialog->ShowModal() != wxID_OK)
    {
        m_extension = T(kNotChosen);
        m_formatText->Clear();
        m_formatText->AppendText(T(kNotChosen));
        dialog.reset();
        return;
    }

    dialog->MatchShownEntries();
    const wxString path = m_fileList->GetItemText(m_selectedRow, 1);
    m_extension = ExtensionFromLabel(m_formatText->GetLineText(0), path);
    dialog.reset();

    m_extraArgs = RewriteVideoQuality(m_extraArgs, m_videoArgs);
    m_extraArgs = RewriteAudioQuality(m_extraArgs, m_audioArgs);

    const wxString label = m_formatText->GetLineText(0);
    if (NeedsFlvSampleRate(label, m_extraArgs))
        m_extraArgs += T(" -ar 44100");

    if (NeedsThreeGpAudioQuestion(label, m_audioArgs))
    {
        const int answer = wxMessageBox(T("Only 'aac' audio codec is available for the 3gp format.\nWould you like "
                                          "to switch to 'aac' audio format,\notherwise the conversion will be with "
                                          "no audio."),
                                        T("Seletion Needed..."), wxYES_NO | wxICON_EXCLAMATION);
        m_audioArgs = answer == wxYES ? T("-c:a aac -strict -2") : T("-an");
    }

    if (FiltersOnCopiedVideo(m_videoArgs, m_extraArgs))
    {
        wxMessageBox(T("If modifying the video with options, you'll need to manually\nselect a Video Codec even if "
                       "it's the same one, otherwise\nchanges won't be made."),
                     T("Selection Required..."), wxOK | wxICON_EXCLAMATION);
        m_formatText->Clear();
        m_formatText->AppendText(T(kNotChosen));
        m_extension = T(kNotChosen);
    }

    if (ChannelsOnCopiedAudio(m_audioArgs, m_extraArgs))
    {
        wxMessageBox(T("If modifying the audio stream channels (mono/stereo),\nyou'll need to manually re-select the "
                       "Audio Codec even\nif it's the same one, otherwise changes won't be made."),
                     T("Selection Required..."), wxOK | wxICON_EXCLAMATION);
    }
}
