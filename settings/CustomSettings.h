// The custom settings dialog: codecs, size, aspect, quality, channels and
// three video filters for the file selected in the main window. The codec
// choices go to the main window at once; everything else is joined into its
// extra argument string when the dialog is destroyed.
#pragma once

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/custombgwin.h>
#include <wx/dialog.h>
#include <wx/process.h>
#include <wx/statbox.h>

#include <vector>

class MediaFrame;

enum
{
    ID_VIDEO_CODEC = 4000,
    ID_VIDEO_SIZE = 4001,
    ID_VIDEO_QUALITY = 4002,
    ID_ASPECT = 4004,
    ID_EMBED_TEXT = 4005,
    ID_REMOVE_BORDER = 4007,
    ID_AUDIO_CODEC = 4009,
    ID_CHANNELS = 4010,
    ID_AUDIO_QUALITY = 4011,
    ID_EMBED_LOGO = 4012
};

class CustomSettings : public wxCustomBackgroundWindow<wxDialog>
{
public:
    // The dialog is for the file the frame's m_selectedPath names.
    explicit CustomSettings(MediaFrame* frame);
    // Joins the option pieces into the frame's m_extraArgs.
    ~CustomSettings() override;

    void ApplyDefaults();
    // Sets the frame's codec strings to the entries the two boxes show; for
    // a confirmed dialog.
    void MatchShownEntries();
    void EnableVideoOptions();
    void DisableVideoOptions();
    void EnableAudioOptions();
    void DisableAudioOptions();

    void OnVideoCodec(wxCommandEvent& event);
    void OnAudioCodec(wxCommandEvent& event);
    void OnVideoSize(wxCommandEvent& event);
    void OnVideoQuality(wxCommandEvent& event);
    void OnAudioQuality(wxCommandEvent& event);
    void OnChannels(wxCommandEvent& event);
    void OnAspect(wxCommandEvent& event);
    void OnEmbedText(wxCommandEvent& event);
    void OnEmbedLogo(wxCommandEvent& event);
    void OnRemoveBorder(wxCommandEvent& event);

    // The drawtext option for the typed text; empty when there is none.
    wxString BuildTextFilter() const;
    // Reads the finished crop detection's error output into m_cropArgs;
    // false when it held no crop value.
    bool ApplyDetectedCrop(const std::vector<wxString>& errorLines);

    bool m_scrollText = false;
    wxString m_workText;
    wxString m_logoArgs;
    wxString m_embedText;
    wxString m_sizeArgs;
    wxString m_aspectArgs;
    wxString m_cropArgs;
    wxString m_channelArgs;
    wxString m_videoQualityArgs;
    wxString m_audioQualityArgs;
    // The size chosen with "Fit a size..." (bytes), 0 while none is chosen.
    double m_targetBytes = 0;

    MediaFrame* m_frame = nullptr;
    // How long the border measurement may run before it is ended.
    int m_borderTimeLimitMs = 30000;
    wxComboBox* m_videoCodecCombo = nullptr;
    wxComboBox* m_videoSizeCombo = nullptr;
    wxComboBox* m_videoQualityCombo = nullptr;
    wxComboBox* m_aspectCombo = nullptr;
    wxComboBox* m_audioCodecCombo = nullptr;
    wxComboBox* m_audioQualityCombo = nullptr;
    wxComboBox* m_channelsCombo = nullptr;
    wxCheckBox* m_embedLogoCheck = nullptr;
    wxCheckBox* m_removeBorderCheck = nullptr;
    wxCheckBox* m_embedTextCheck = nullptr;

private:
    wxStaticBox* m_videoBox = nullptr;
    wxStaticBox* m_audioBox = nullptr;

    void BuildControls();
    void BuildLayout();
    // The selected file's path (the frame's m_selectedPath) and extension.
    wxString SelectedPath() const;
    wxString SelectedExtension() const;
    void SetFormatLabel(const wxString& label);
    // "Fit a size..." is offered for the codec the video box shows, or taken
    // away (with the size it held) for one that cannot encode to a bitrate.
    void OfferFitSize();
    // Asks for the size; false when none was taken.
    bool AskTargetSize();

    int m_videoQualityShown = 0;   // the quality entry before the last pick
    wxString m_plainLabel;         // the format label without the size

    wxDECLARE_EVENT_TABLE();
};
