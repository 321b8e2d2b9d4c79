/*
 * Builds the custom settings dialog for the frame's selected file and keeps the main window in
 * step with its choices. The two codec handlers ask DecideVideoCodec and DecideAudioCodec what to
 * do, carry out the returned outcome on the boxes, and write codec strings straight into the
 * frame's m_videoArgs and m_audioArgs. The other handlers only store option pieces in the m_*Args
 * members. Labels go through SetFormatLabel, which keeps m_plainLabel so a target size can be
 * shown or dropped later. The destructor joins the stored pieces into the frame's m_extraArgs, so
 * those options take effect only once the dialog is destroyed.
 */
#include "settings/CustomSettings.h"

#include "app/Icon.h"
#include "mainwin/MediaFrame.h"
#include "runner/FitPlan.h"
#include "settings/ChoicePieces.h"
#include "settings/CodecRules.h"
#include "settings/CompactChoice.h"
#include "settings/QualityRewrite.h"
#include "settings/RepickChoice.h"

#include <wx/arrstr.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textdlg.h>

#include <algorithm>

wxBEGIN_EVENT_TABLE(CustomSettings, wxDialog)
    EVT_COMBOBOX(ID_VIDEO_CODEC, CustomSettings::OnVideoCodec)
    EVT_COMBOBOX(ID_VIDEO_SIZE, CustomSettings::OnVideoSize)
    EVT_COMBOBOX(ID_VIDEO_QUALITY, CustomSettings::OnVideoQuality)
    EVT_COMBOBOX(ID_AUDIO_QUALITY, CustomSettings::OnAudioQuality)
    EVT_COMBOBOX(ID_AUDIO_CODEC, CustomSettings::OnAudioCodec)
    EVT_COMBOBOX(ID_CHANNELS, CustomSettings::OnChannels)
    EVT_COMBOBOX(ID_ASPECT, CustomSettings::OnAspect)
    EVT_CHECKBOX(ID_REMOVE_BORDER, CustomSettings::OnRemoveBorder)
    EVT_CHECKBOX(ID_EMBED_LOGO, CustomSettings::OnEmbedLogo)
    EVT_CHECKBOX(ID_EMBED_TEXT, CustomSettings::OnEmbedText)
wxEND_EVENT_TABLE()

namespace
{
// Lets a brace list that mixes literals and translated texts fill a box.
wxArrayString Items(std::initializer_list<wxString> entries)
{
    return wxArrayString(entries.size(), entries.begin());
}

// Read-only and starting on its first entry, so the box text is always one of the items, which the
// handlers compare with translated labels.
wxComboBox* MakeCombo(wxWindow* parent, int id, const wxArrayString& items)
{
    wxComboBox* box = new wxComboBox(parent, id, items[0], wxDefaultPosition, wxDefaultSize, items,
                                     wxCB_DROPDOWN | wxCB_READONLY);
    MakeCompact(box);
    ReportEveryPick(box);
    return box;
}
}

CustomSettings::CustomSettings(MediaFrame* frame)
{
    // The title carries only the file name, the text after the last '/'.
    Create(frame, wxID_ANY, _("Conversion settings for: ") + frame->m_selectedPath.AfterLast('/'),
           wxDefaultPosition, wxSize(540, 260), wxDEFAULT_DIALOG_STYLE);
    m_frame = frame;
    const wxBitmap background = LoadPicture("images/bg.png");
    SetIcon(ProgramIcon());
    Centre(wxBOTH);
    // Four drop-down boxes share one row of the fixed 540 pixels: a small
    // font of its own keeps them whole whatever the desktop's font size.
    wxFont font = GetFont();
    font.SetPointSize(8);
    SetFont(font);
    // Runs before the controls exist because it reads none of them; it resets the frame's codec
    // strings and label before any handler can fire.
    ApplyDefaults();

    BuildControls();
    BuildLayout();
    SetBackgroundBitmap(background);

    // The options start disabled; the codec handlers enable them once a codec is chosen.
    DisableAudioOptions();
    DisableVideoOptions();
}

void CustomSettings::BuildControls()
{
    // The controls live inside their frames, so the frames' labels and
    // borders keep their room.
    m_videoBox = new wxStaticBox(this, wxID_ANY, _("Video Stream Settings"));
    m_audioBox = new wxStaticBox(this, wxID_ANY, _("Audio Stream Settings"));

    // Entries a person reads are translated; sizes and ratios are also the
    // values FFmpeg is given, and stay as they are.
    wxArrayString videoCodecs;
    for (size_t i = 0; i < kVideoCodecCount; ++i)
        videoCodecs.Add(_(kVideoCodecs[i].label));
    wxArrayString audioCodecs;
    for (size_t i = 0; i < kAudioCodecCount; ++i)
        audioCodecs.Add(_(kAudioCodecs[i].label));

    // Each box is a child of its static box, as the wxStaticBoxSizer in BuildLayout expects of its
    // items.
    m_videoCodecCombo = MakeCombo(m_videoBox, ID_VIDEO_CODEC, videoCodecs);
    m_videoSizeCombo = MakeCombo(
        m_videoBox, ID_VIDEO_SIZE,
        Items({_("Same Size"), "160x120", "320x240", "640x480", "800x600", "1024x768", _("2x Original Size")}));
    m_aspectCombo = MakeCombo(m_videoBox, ID_ASPECT, Items({_("Aspect (As-Is)"), "16:9", "4:3"}));
    m_videoQualityCombo =
        MakeCombo(m_videoBox, ID_VIDEO_QUALITY, Items({_("Preserve Quality"), _("Medium"), _("Low")}));
    m_embedTextCheck = new wxCheckBox(m_videoBox, ID_EMBED_TEXT, _("Embed Text"), wxDefaultPosition,
                                      wxDefaultSize, wxALIGN_RIGHT);
    m_embedLogoCheck = new wxCheckBox(m_videoBox, ID_EMBED_LOGO, _("Embed  Logo"), wxDefaultPosition,
                                      wxDefaultSize, wxALIGN_RIGHT);
    m_removeBorderCheck = new wxCheckBox(m_videoBox, ID_REMOVE_BORDER, _("Remove Border"), wxDefaultPosition,
                                         wxDefaultSize, wxALIGN_RIGHT);
    m_audioCodecCombo = MakeCombo(m_audioBox, ID_AUDIO_CODEC, audioCodecs);
    m_channelsCombo = MakeCombo(m_audioBox, ID_CHANNELS, Items({_("Channels"), _("2 (stereo)"), _("1 (mono)")}));
    m_audioQualityCombo =
        MakeCombo(m_audioBox, ID_AUDIO_QUALITY, Items({_("Preserve Quality"), _("Medium"), _("Low")}));
}

void CustomSettings::BuildLayout()
{
    wxStaticBoxSizer* videoBox = new wxStaticBoxSizer(m_videoBox, wxVERTICAL);
    wxBoxSizer* videoRow = new wxBoxSizer(wxHORIZONTAL);
    videoRow->Add(m_videoCodecCombo, 0);
    videoRow->Add(m_videoSizeCombo, 0, wxLEFT, 10);
    videoRow->Add(m_aspectCombo, 0, wxLEFT, 10);
    videoRow->Add(m_videoQualityCombo, 0, wxLEFT, 10);
    videoBox->Add(videoRow, 0, wxBOTTOM, 10);
    wxBoxSizer* filterRow = new wxBoxSizer(wxHORIZONTAL);
    filterRow->Add(m_embedTextCheck, 0, wxTOP, 7);
    filterRow->Add(m_embedLogoCheck, 0, wxTOP | wxLEFT, 7);
    filterRow->Add(m_removeBorderCheck, 0, wxTOP | wxLEFT, 7);
    videoBox->Add(filterRow, 0, wxBOTTOM, 5);

    wxStaticBoxSizer* audioBox = new wxStaticBoxSizer(m_audioBox, wxHORIZONTAL);
    audioBox->Add(m_audioCodecCombo, 0, wxRIGHT, 10);
    audioBox->Add(m_channelsCombo, 0, wxRIGHT, 10);
    // The wide right border pads the audio frame out to the width of the
    // video frame.
    wxSizerItem* pad = audioBox->Add(m_audioQualityCombo, 0, wxRIGHT, 170);
    // 170 is only a first guess; the border is then corrected by the difference of the two frames'
    // minimum widths, never below 0. Example: a video frame 500 wide and an audio frame 450 wide
    // with the 170 border gives a border of 220.
    pad->SetBorder(std::max(0, pad->GetBorder() + videoBox->CalcMin().x - audioBox->CalcMin().x));

    wxBoxSizer* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    // wxCANCEL_DEFAULT makes Cancel the default button, so Enter does not confirm.
    buttonRow->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL | wxCANCEL_DEFAULT), 0);

    wxBoxSizer* main = new wxBoxSizer(wxVERTICAL);
    main->Add(videoBox, 0, wxALL, 10);
    main->Add(audioBox, 0, wxALL, 10);
    main->Add(buttonRow, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, 25);
    // Not fitted: the dialog keeps its fixed size.
    SetSizer(main, true);
    Layout();
}

// Runs on every destruction, confirmed or cancelled, and always overwrites the frame's
// m_extraArgs.
CustomSettings::~CustomSettings()
{
    SettingsPieces pieces;
    // The logo and text pieces count only while their boxes are ticked, whatever string is stored.
    pieces.logo = m_embedLogoCheck->IsChecked() ? m_logoArgs : wxString();
    pieces.size = m_sizeArgs;
    pieces.aspect = m_aspectArgs;
    pieces.videoQuality = m_videoQualityArgs;
    pieces.audioQuality = m_audioQualityArgs;
    pieces.text = m_embedTextCheck->IsChecked() ? BuildTextFilter() : wxString();
    pieces.crop = m_cropArgs;
    pieces.channels = m_channelArgs;
    if (!m_embedLogoCheck->IsChecked())
        m_logoArgs.clear();
    // The boxes show translated entries, so No Video and No Audio are compared translated.
    m_workText = AssembleExtraArgs(pieces, m_videoCodecCombo->GetValue() == _(kNoVideo),
                                   m_audioCodecCombo->GetValue() == _(kNoAudio));
    m_frame->m_extraArgs = m_workText;
}

wxString CustomSettings::SelectedPath() const
{
    return m_frame->m_selectedPath;
}

wxString CustomSettings::SelectedExtension() const
{
    // A source without an extension names no container for its kept
    // picture: Matroska holds every codec there is to keep.
    const wxString own = ExtensionOf(SelectedPath());
    return own.empty() ? wxString("mkv") : own;
}

// m_plainLabel keeps the label without the size so OnVideoQuality can redraw it; the frame's box
// gets the label as LabelWithTargetSize renders it with m_targetBytes. m_workText is overwritten
// too.
void CustomSettings::SetFormatLabel(const wxString& label)
{
    m_workText = label;
    m_plainLabel = label;
    m_frame->m_formatText->Clear();
    m_frame->m_formatText->AppendText(LabelWithTargetSize(label, m_targetBytes));
}

void CustomSettings::OfferFitSize()
{
    // The fit entry always sits at index 3, after the three fixed quality entries, so a count
    // above 3 means it is offered.
    const bool offered = m_videoQualityCombo->GetCount() > 3;
    const bool can = CanFitSize(FindVideoCodec(m_videoCodecCombo->GetValue()).args);
    if (can && !offered)
        m_videoQualityCombo->Append(_(kFitSizeEntry));
    if (!can && offered)
    {
        // The box first falls back to its first entry, with its piece and remembered index, so
        // deleting the fit entry never removes the selected one.
        if (m_videoQualityCombo->GetSelection() == 3)
        {
            m_videoQualityCombo->SetSelection(0);
            m_videoQualityArgs = VideoQualityPiece(m_videoQualityCombo->GetValue());
            m_videoQualityShown = 0;
        }
        m_videoQualityCombo->Delete(3);
        // The size is forgotten with the entry.
        m_targetBytes = 0;
    }
}

bool CustomSettings::AskTargetSize()
{
    wxTextEntryDialog ask(this, _("Size of the converted file in MB (1 MB = 1,000,000 bytes):"), _("Target size"),
                          "25");
    if (ask.ShowModal() != wxID_OK)
        return false;
    const double bytes = ParseMegabytes(ask.GetValue());
    // A size of 0 or below is refused with a message, and like a cancel it leaves m_targetBytes
    // unchanged.
    if (bytes <= 0)
    {
        wxMessageBox(_("Please type a size in MB above 0, for example 25 or 7.5."), _("Target size"),
                     wxOK | wxICON_EXCLAMATION);
        return false;
    }
    m_targetBytes = bytes;
    return true;
}

// Resets the frame to stream copy with no extra args and no target size, and labels it
// "<extension> - Custom Setting", for example "mp4 - Custom Setting" for clip.mp4. The pieces
// start at the generic best level (-q:v 1, -q:a 1) and two channels.
void CustomSettings::ApplyDefaults()
{
    m_frame->m_audioArgs = "-c:a copy";
    m_frame->m_videoArgs = "-c:v copy";
    m_frame->m_extraArgs.clear();
    m_frame->m_targetBytes = 0;
    // Cleared before SetFormatLabel, so the new label shows no size.
    m_targetBytes = 0;
    SetFormatLabel(SelectedExtension() + _(kCustomSuffix));
    m_scrollText = false;
    m_sizeArgs.clear();
    m_aspectArgs.clear();
    m_videoQualityArgs = " -q:v 1";
    m_logoArgs.clear();
    m_cropArgs.clear();
    m_audioQualityArgs = " -q:a 1";
    m_channelArgs = " -ac 2";
}

void CustomSettings::MatchShownEntries()
{
    // A refusal turns a box back without touching the string of the last
    // accepted choice; what the boxes show is what the user confirmed.
    m_frame->m_videoArgs = FindVideoCodec(m_videoCodecCombo->GetValue()).args;
    m_frame->m_audioArgs = FindAudioCodec(m_audioCodecCombo->GetValue()).args;
    // The target size reaches the frame only while the fit entry is shown and the shown codec can
    // encode to it; otherwise the frame gets 0.
    const bool fits = m_videoQualityCombo->GetValue() == _(kFitSizeEntry) && CanFitSize(m_frame->m_videoArgs);
    m_frame->m_targetBytes = fits ? m_targetBytes : 0;
}

void CustomSettings::EnableVideoOptions()
{
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_videoSizeCombo, m_aspectCombo, m_videoQualityCombo,
                                                        m_embedTextCheck, m_embedLogoCheck, m_removeBorderCheck})
        w->Enable(true);
}

void CustomSettings::DisableVideoOptions()
{
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_videoSizeCombo, m_aspectCombo, m_videoQualityCombo,
                                                        m_embedTextCheck, m_embedLogoCheck, m_removeBorderCheck})
        w->Enable(false);
}

void CustomSettings::EnableAudioOptions()
{
    m_channelsCombo->Enable(true);
    m_audioQualityCombo->Enable(true);
}

void CustomSettings::DisableAudioOptions()
{
    m_channelsCombo->Enable(false);
    m_audioQualityCombo->Enable(false);
}

void CustomSettings::OnVideoCodec(wxCommandEvent&)
{
    // m_workText only carries the box text here; SetFormatLabel overwrites it at the end.
    m_workText = m_videoCodecCombo->GetValue();
    const wxString audio = m_audioCodecCombo->GetValue();
    bool yes = false;
    // The question is asked here because DecideVideoCodec is pure and takes the answer as
    // yesToThreeGp.
    if (AsksThreeGpQuestion(m_workText, audio))
    {
        const Notice question = ThreeGpQuestion();
        yes = wxMessageBox(question.text, question.caption, question.style) == wxYES;
    }
    const VideoOutcome outcome = DecideVideoCodec(m_workText, audio, SelectedExtension(), yes);

    if (outcome.enableVideoOptions)
        EnableVideoOptions();
    else
        DisableVideoOptions();
    if (outcome.audioSelection >= 0)
        m_audioCodecCombo->SetSelection(outcome.audioSelection);
    if (outcome.disableAudioOptions)
        DisableAudioOptions();
    if (outcome.audioArgs)
        m_frame->m_audioArgs = *outcome.audioArgs;
    if (outcome.videoArgs)
        m_frame->m_videoArgs = *outcome.videoArgs;
    // Handled after the enabling above, so a refusal disables the options even when the outcome
    // enabled them first.
    if (outcome.refused)
    {
        m_videoCodecCombo->SetSelection(kSameCodecIndex);
        DisableVideoOptions();
    }
    // Shown after the boxes changed, so the user sees the result behind the message.
    if (outcome.notice)
        wxMessageBox(outcome.notice->text, outcome.notice->caption, outcome.notice->style);
    // Reads the video box, so it must follow a refusal's reset to Same Codec.
    OfferFitSize();
    SetFormatLabel(outcome.label);
}

void CustomSettings::OnAudioCodec(wxCommandEvent&)
{
    m_workText = m_audioCodecCombo->GetValue();
    const AudioOutcome outcome = DecideAudioCodec(m_workText, m_videoCodecCombo->GetValue(), SelectedExtension());

    if (outcome.enableAudioOptions)
        EnableAudioOptions();
    else
        DisableAudioOptions();
    // Set after the general enable, so a codec that takes no quality leaves channels usable but
    // quality off.
    m_audioQualityCombo->Enable(outcome.enableAudioQuality);
    if (outcome.audioArgs)
        m_frame->m_audioArgs = *outcome.audioArgs;
    if (outcome.audioSelection >= 0)
        m_audioCodecCombo->SetSelection(outcome.audioSelection);
    // A refusal resets the box and then disables the options, overriding the enabling above.
    if (outcome.disableAudioOptions)
        DisableAudioOptions();
    if (outcome.notice)
        wxMessageBox(outcome.notice->text, outcome.notice->caption, outcome.notice->style);
    // When the outcome sets no label, the label from the video choice stays.
    if (outcome.label)
        SetFormatLabel(*outcome.label);
}

void CustomSettings::OnVideoSize(wxCommandEvent&)
{
    m_sizeArgs = SizePiece(m_videoSizeCombo->GetValue());
}

void CustomSettings::OnVideoQuality(wxCommandEvent&)
{
    // Choosing the fit entry asks for a size; on refusal or cancel nothing else changes.
    if (m_videoQualityCombo->GetValue() == _(kFitSizeEntry))
    {
        // Refused or cancelled: the box goes back to what it showed.
        if (!AskTargetSize())
        {
            m_videoQualityCombo->SetSelection(m_videoQualityShown);
            return;
        }
    }
    else
        m_targetBytes = 0;
    m_videoQualityShown = m_videoQualityCombo->GetSelection();
    m_videoQualityArgs = VideoQualityPiece(m_videoQualityCombo->GetValue());
    // Redrawn from m_plainLabel so the size appears in or disappears from the main window's label.
    SetFormatLabel(m_plainLabel);
}

// This and the next two handlers only store their piece; it reaches the frame when the destructor
// joins them.
void CustomSettings::OnAudioQuality(wxCommandEvent&)
{
    m_audioQualityArgs = AudioQualityPiece(m_audioQualityCombo->GetValue());
}

void CustomSettings::OnChannels(wxCommandEvent&)
{
    m_channelArgs = ChannelPiece(m_channelsCombo->GetValue());
}

void CustomSettings::OnAspect(wxCommandEvent&)
{
    m_aspectArgs = AspectPiece(m_aspectCombo->GetValue());
}
