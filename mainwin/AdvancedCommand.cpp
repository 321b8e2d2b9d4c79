// The advanced-settings command: hands the selected file's path to the
// settings dialog through m_selectedPath, opens the dialog and turns its
// result into the conversion strings.
#include "app/Configuration.h"
#include "mainwin/FileList.h"
#include "mainwin/MediaFrame.h"
#include "settings/CustomSettings.h"
#include "settings/QualityRewrite.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <memory>

void MediaFrame::OnAdvancedSettings(wxCommandEvent&)
{
    if (m_selectedRow == -1)
    {
        wxMessageBox(_("You need to select a file before setting\nadvanced conversion options."), _("Warning..."),
                     wxOK | wxICON_EXCLAMATION);
        return;
    }

    // The dialog reads the file it is for from the job, not from the list.
    m_selectedPath = m_rows.At(m_selectedRow) ? m_rows.At(m_selectedRow)->path : wxString();
    // Destroyed right here, not later at idle time: its destruction writes
    // m_extraArgs, which the rewriting below works on.
    std::unique_ptr<CustomSettings> dialog = std::make_unique<CustomSettings>(this);
    // A custom format is no device's, whichever way the dialog closes.
    m_deviceFormat = false;
    if (dialog->ShowModal() != wxID_OK)
    {
        // The extension is the window's mark for no format; the box shows it
        // to a person.
        m_extension = kNotChosen;
        m_formatText->Clear();
        m_formatText->AppendText(_(kNotChosen));
        dialog.reset();
        return;
    }

    dialog->MatchShownEntries();
    m_extension = ExtensionFromLabel(m_formatText->GetLineText(0), m_selectedPath);
    dialog.reset();

    m_extraArgs = RewriteVideoQuality(m_extraArgs, m_videoArgs);
    m_extraArgs = RewriteAudioQuality(m_extraArgs, m_audioArgs);

    const wxString label = m_formatText->GetLineText(0);
    if (NeedsFlvSampleRate(label, m_extraArgs))
        m_extraArgs += " -ar 44100";

    if (NeedsThreeGpAudioQuestion(label, m_audioArgs))
    {
        const int answer = wxMessageBox(_("Only 'aac' audio codec is available for the 3gp format.\nWould you like "
                                          "to switch to 'aac' audio format,\notherwise the conversion will be with "
                                          "no audio."),
                                        _("Seletion Needed..."), wxYES_NO | wxICON_EXCLAMATION);
        m_audioArgs = answer == wxYES ? "-c:a aac -strict -2" : "-an";
    }

    if (FiltersOnCopiedVideo(m_videoArgs, m_extraArgs))
    {
        wxMessageBox(_("If modifying the video with options, you'll need to manually\nselect a Video Codec even if "
                       "it's the same one, otherwise\nchanges won't be made."),
                     _("Selection Required..."), wxOK | wxICON_EXCLAMATION);
        m_formatText->Clear();
        m_formatText->AppendText(_(kNotChosen));
        m_extension = kNotChosen;
    }

    if (ChannelsOnCopiedAudio(m_audioArgs, m_extraArgs))
    {
        wxMessageBox(_("If modifying the audio stream channels (mono/stereo),\nyou'll need to manually re-select the "
                       "Audio Codec even\nif it's the same one, otherwise changes won't be made."),
                     _("Selection Required..."), wxOK | wxICON_EXCLAMATION);
    }

    // Confirmed custom settings are the format the next start offers.
    if (m_extension != kNotChosen)
    {
        RememberedFormat custom;
        custom.label = m_formatText->GetLineText(0);
        custom.extension = m_extension;
        custom.videoArgs = m_videoArgs;
        custom.audioArgs = m_audioArgs;
        custom.extraArgs = m_extraArgs;
        Configuration::Get().SetFormat(custom);
    }
}
