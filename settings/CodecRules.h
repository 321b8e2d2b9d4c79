// The codec choices of the settings dialog: which FFmpeg arguments each
// entry of the two codec boxes stands for, which containers insist on
// which partner codec, and the format label the choice leaves in the main
// window. Pure: the dialog's handlers ask these functions what to do and
// only carry it out, so every rule can be checked without a window.
#pragma once

#include <wx/string.h>

#include <optional>

// Texts the rules compare and write, as written in the source: the boxes
// show them translated, so every comparison with a box entry translates
// them too.
extern const char* const kSameCodec;       // "Same Codec"
extern const char* const kNoVideo;         // "No Video"
extern const char* const kNoAudio;         // "No Audio"
extern const char* const kCustomSuffix;    // " - Custom Setting"
extern const char* const kSameAudioLabel;  // "Same Audio Codec - Custom Setting"
extern const char* const kNotChosenLabel;  // "not chosen"

// Containers that accept only some audio codecs.
enum class Pairing
{
    None,
    ThreeGp,
    Flv,
    Mp4,
    Ogg,
    WebM
};

// A row of a codec box: the entry a person reads (shown translated), the
// container the converted file is written in (empty for "Same Codec" and
// the "No" rows, which name none) and FFmpeg's arguments for it (never
// translated).
struct VideoCodecRow
{
    const char* label;
    const char* container;
    const char* args;
    Pairing rule;
};

struct AudioCodecRow
{
    const char* label;
    const char* container;
    const char* args;
    bool refusedWithMp4;
    bool takesQuality; // the audio quality box applies
};

// The entries of the two boxes, in box order; the last row of each table
// ("No Video", "No Audio") also stands for any unknown text.
extern const VideoCodecRow kVideoCodecs[];
extern const size_t kVideoCodecCount;
extern const AudioCodecRow kAudioCodecs[];
extern const size_t kAudioCodecCount;

const VideoCodecRow& FindVideoCodec(const wxString& label);
const AudioCodecRow& FindAudioCodec(const wxString& label);

// The container of the codec row a format label was made from ("avi" for
// "avi (vp8) - Custom Setting"), or nullptr when no row made it: a preset's
// label, or one that names the source's own extension.
const char* ContainerOfCodecLabel(const wxString& formatLabel);

// A message box: caption, text and wxMessageBox style.
struct Notice
{
    wxString caption;
    wxString text;
    long style = 0;
};

// Box indexes the rules select.
constexpr int kSameCodecIndex = 0;
constexpr int kAacIndex = 1;
extern const int kNoAudioIndex; // the last entry of the audio box

// The question asked when 3GP video meets an audio codec other than AAC.
bool AsksThreeGpQuestion(const wxString& video, const wxString& audio);
Notice ThreeGpQuestion();

// What choosing `video` in the video box does, given the audio box's text,
// the selected file's extension and, for 3GP, the answer to the question.
struct VideoOutcome
{
    bool enableVideoOptions = false;   // before a refusal
    bool refused = false;              // video box back to "Same Codec", options disabled
    std::optional<wxString> videoArgs; // unset: unchanged
    std::optional<wxString> audioArgs;
    int audioSelection = -1;           // -1: unchanged
    bool disableAudioOptions = false;
    std::optional<Notice> notice;      // shown after the boxes changed
    wxString label;
};
VideoOutcome DecideVideoCodec(const wxString& video, const wxString& audio, const wxString& extension,
                              bool yesToThreeGp);

// What choosing `audio` in the audio box does, given the video box's text
// and the selected file's extension.
struct AudioOutcome
{
    bool enableAudioOptions = false;   // channels and quality, before a refusal
    bool enableAudioQuality = false;
    std::optional<wxString> audioArgs; // unset: unchanged
    int audioSelection = -1;           // a refusal turns the box back
    bool disableAudioOptions = false;
    std::optional<Notice> notice;
    std::optional<wxString> label;     // unset: the video choice's label stays
};
AudioOutcome DecideAudioCodec(const wxString& audio, const wxString& video, const wxString& extension);
