#include "settings/CodecRules.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

const char* const kSameCodec = "Same Codec";
const char* const kNoVideo = "No Video";
const char* const kNoAudio = "No Audio";
const char* const kCustomSuffix = " - Custom Setting";
const char* const kSameAudioLabel = "Same Audio Codec - Custom Setting";

const VideoCodecRow kVideoCodecs[] = {
    {"Same Codec", "-c:v copy", Pairing::None},
    {".3gp (mobile)", "-c:v mpeg4", Pairing::ThreeGp},
    {".avi (H.263+)", "-c:v h263p", Pairing::None},
    {".avi (msmpeg4v2)", "-c:v msmpeg4v2", Pairing::None},
    {".avi (msmpeg4v3)", "-c:v msmpeg4v3", Pairing::None},
    {".avi (vp8)", "-c:v libvpx", Pairing::None},
    {".avi (xvid/divx)", "-c:v libxvid", Pairing::None},
    {".flv (libx264/H.264)", "-c:v libx264", Pairing::Flv},
    {".mkv (theora)", "-c:v libtheora", Pairing::None},
    {".mkv (vp8)", "-c:v libvpx", Pairing::None},
    {".mp4 (libx264)", "-c:v libx264", Pairing::Mp4},
    {".ogg (theora)", "-c:v libtheora", Pairing::Ogg},
    {".wmv (wmv1)", "-c:v wmv1", Pairing::None},
    {".wmv (wmv2)", "-c:v wmv2", Pairing::None},
    {".mkv (h265)", "-c:v libx265", Pairing::None},
    // Apple's players want HEVC in MP4 tagged "hvc1".
    {".mp4 (h265)", "-c:v libx265 -tag:v hvc1", Pairing::Mp4},
    {".webm (vp9)", "-c:v libvpx-vp9", Pairing::WebM},
    {".mkv (av1)", "-c:v libsvtav1", Pairing::None},
    {"No Video", "-vn", Pairing::None},
};
const size_t kVideoCodecCount = sizeof(kVideoCodecs) / sizeof(kVideoCodecs[0]);

const AudioCodecRow kAudioCodecs[] = {
    {"Same Codec", "-c:a copy", false, false},
    {".aac", "-c:a aac -strict -2", false, true},
    {".ac3", "-c:a ac3", false, false},
    {".mka (vorbis)", "-c:a libvorbis", false, true},
    {".mp3", "-c:a libmp3lame", false, true},
    {".ogg (flac)", "-c:a flac", true, false},
    {".ogg (vorbis)", "-c:a libvorbis", false, true},
    {".wav", "-c:a adpcm_ima_wav", true, false},
    {".wma (wmav1)", "-c:a wmav1", true, false},
    {".wma (wmav2)", "-c:a wmav2", true, false},
    {".opus", "-c:a libopus", false, true},
    // FFmpeg writes FLAC into MP4 only as an experiment, as for ".ogg (flac)".
    {".flac", "-c:a flac", true, false},
    {".m4a (alac)", "-c:a alac", false, false},
    {"No Audio", "-an", false, false},
};
const size_t kAudioCodecCount = sizeof(kAudioCodecs) / sizeof(kAudioCodecs[0]);
const int kNoAudioIndex = static_cast<int>(kAudioCodecCount) - 1;

namespace
{
const char* const kSelectionRequired = "Selection Required...";

// The audio codecs each picky container takes.
const char* const kThreeGpAudio[] = {".aac", "No Audio"};
const char* const kFlvAudio[] = {".aac", ".mp3", "No Audio"};
const char* const kOggAudio[] = {".mka (vorbis)", ".ogg (vorbis)", ".ogg (flac)"};
const char* const kWebmAudio[] = {".opus", ".mka (vorbis)", ".ogg (vorbis)", "No Audio"};

template <size_t N>
bool IsOneOf(const wxString& text, const char* const (&labels)[N])
{
    for (const char* label : labels)
    {
        if (text == label)
            return true;
    }
    return false;
}

wxString T(const char* text)
{
    return wxGetTranslation(text);
}

Notice Refusal(const char* text)
{
    return {T(kSelectionRequired), T(text), wxOK | wxICON_INFORMATION};
}

// The two handlers word their refusals differently; each keeps its own.
const char* const kFlvRefusal =
    "FLV format is only available with AAC or MP3 audio codec.\nPlease select another video or audio codec.";
const char* const kMp4VideoRefusal = "The audio codec you've selected is not available\nfor the MP4 video codec "
                                     "you've selected. Please\nselect another video codec.";
const char* const kOggVideoRefusal = "The video format (OGG) you've selected is not\ncompatible with the currently "
                                     "selected audio\ncodec. Please select another video or audio codec.";
const char* const kWebmVideoRefusal = "The video format (WebM) you've selected is not\ncompatible with the currently "
                                      "selected audio\ncodec. Please select another video or audio codec.";
const char* const kMp4AudioRefusal = "The audio codec you've selected is not available for\nthe MP4 video codec "
                                     "you've selected. Please select\nanother audio codec.";
const char* const kOggAudioRefusal = "The audio codec you've selected is not\navailable for the OGG video format "
                                     "you've\nselected. Please select another audio codec.";
const char* const kWebmAudioRefusal = "The audio codec you've selected is not\navailable for the WebM video format "
                                      "you've\nselected. Please select another audio codec.";

wxString FileLabel(const wxString& extension)
{
    return extension + T(kCustomSuffix);
}

// The label names the container: the part of a box entry after its first ".".
wxString EntryLabel(const wxString& entry)
{
    return entry.AfterFirst('.') + T(kCustomSuffix);
}
}

const VideoCodecRow& FindVideoCodec(const wxString& label)
{
    for (size_t i = 0; i + 1 < kVideoCodecCount; ++i)
    {
        if (label == T(kVideoCodecs[i].label))
            return kVideoCodecs[i];
    }
    return kVideoCodecs[kVideoCodecCount - 1];
}

const AudioCodecRow& FindAudioCodec(const wxString& label)
{
    for (size_t i = 0; i + 1 < kAudioCodecCount; ++i)
    {
        if (label == T(kAudioCodecs[i].label))
            return kAudioCodecs[i];
    }
    return kAudioCodecs[kAudioCodecCount - 1];
}

bool AsksThreeGpQuestion(const wxString& video, const wxString& audio)
{
    return FindVideoCodec(video).rule == Pairing::ThreeGp &&
           !IsOneOf(audio, kThreeGpAudio);
}

Notice ThreeGpQuestion()
{
    return {T("Seletion Required..."),
            T("Only AAC audio codec is available for the 3GP format.\nWould you like to switch to AAC audio "
              "format,\notherwise the conversion will be with no audio."),
            wxYES_NO | wxICON_INFORMATION};
}

VideoOutcome DecideVideoCodec(const wxString& video, const wxString& audio, const wxString& extension,
                              bool yesToThreeGp)
{
    VideoOutcome out;
    out.enableVideoOptions = video != T(kSameCodec) && video != T(kNoVideo);
    if (video == T(kSameCodec))
    {
        out.videoArgs = T(kVideoCodecs[0].args);
        out.label = FileLabel(extension);
        return out;
    }

    const VideoCodecRow& row = FindVideoCodec(video);
    wxString audioNow = audio;
    // A container that takes only some audio codecs: its string, or its
    // refusal.
    auto acceptIf = [&](bool accepted, const char* refusal) {
        if (accepted)
            out.videoArgs = T(row.args);
        else
            out.notice = Refusal(refusal);
    };
    switch (row.rule)
    {
    case Pairing::None:
        out.videoArgs = T(row.args);
        break;
    case Pairing::ThreeGp:
        if (!IsOneOf(audio, kThreeGpAudio))
        {
            if (yesToThreeGp)
            {
                out.audioSelection = kAacIndex;
                out.audioArgs = T(kAudioCodecs[kAacIndex].args);
                audioNow = T(kAudioCodecs[kAacIndex].label);
            }
            else
            {
                out.audioSelection = kNoAudioIndex;
                out.disableAudioOptions = true;
                out.audioArgs = T(kAudioCodecs[kNoAudioIndex].args);
                audioNow = T(kNoAudio);
            }
        }
        out.videoArgs = T(row.args);
        break;
    case Pairing::Flv:
        acceptIf(IsOneOf(audio, kFlvAudio), kFlvRefusal);
        break;
    case Pairing::Mp4:
        acceptIf(!FindAudioCodec(audio).refusedWithMp4, kMp4VideoRefusal);
        break;
    case Pairing::Ogg:
        acceptIf(IsOneOf(audio, kOggAudio), kOggVideoRefusal);
        break;
    case Pairing::WebM:
        acceptIf(IsOneOf(audio, kWebmAudio), kWebmVideoRefusal);
        break;
    }
    out.refused = out.notice.has_value();

    if (out.refused)
        out.label = FileLabel(extension);
    else if (video == T(kNoVideo) && audioNow == T(kNoAudio))
        out.label = T("not chosen");
    else if (video == T(kNoVideo) && audioNow == T(kSameCodec))
        out.label = T(kSameAudioLabel);
    else if (video == T(kNoVideo))
        out.label = EntryLabel(audioNow);
    else
        out.label = EntryLabel(video);
    return out;
}

AudioOutcome DecideAudioCodec(const wxString& audio, const wxString& video, const wxString& extension)
{
    AudioOutcome out;
    const AudioCodecRow& row = FindAudioCodec(audio);
    const bool passThrough = audio == T(kSameCodec) || audio == T(kNoAudio);
    out.enableAudioOptions = !passThrough;
    out.enableAudioQuality = !passThrough && row.takesQuality;

    if (audio == T(kSameCodec))
    {
        out.audioArgs = T(row.args);
        if (video == T(kNoVideo))
            out.label = T(kSameAudioLabel);
    }
    else
    {
        const Pairing rule = video == T(kNoVideo) ? Pairing::None : FindVideoCodec(video).rule;
        wxString audioNow = audio;
        auto refuse = [&](int selection, const char* text) {
            out.audioSelection = selection;
            out.disableAudioOptions = true;
            out.notice = Refusal(text);
            audioNow = T(kAudioCodecs[selection].label);
        };

        if (rule == Pairing::Mp4 && row.refusedWithMp4)
        {
            refuse(kSameCodecIndex, kMp4AudioRefusal); // the audio string stays as it was
        }
        else
        {
            out.audioArgs = T(row.args);
            if (rule == Pairing::Ogg && !IsOneOf(audioNow, kOggAudio))
            {
                out.audioArgs = T(kAudioCodecs[kSameCodecIndex].args);
                refuse(kSameCodecIndex, kOggAudioRefusal);
            }
            else if (rule == Pairing::WebM && !IsOneOf(audioNow, kWebmAudio))
            {
                out.audioArgs = T(kAudioCodecs[kSameCodecIndex].args);
                refuse(kSameCodecIndex, kWebmAudioRefusal);
            }
            else if (rule == Pairing::Flv && audioNow != T(kNoAudio) && !IsOneOf(audioNow, kFlvAudio))
            {
                out.audioArgs = T(kAudioCodecs[kNoAudioIndex].args);
                refuse(kNoAudioIndex, kFlvRefusal);
            }
        }

        if (video == T(kNoVideo) && audioNow == T(kNoAudio))
            out.label = T("not chosen");
        else if (video == T(kNoVideo))
            out.label = EntryLabel(audioNow);
    }

    if (video == T(kSameCodec))
        out.label = FileLabel(extension);
    return out;
}
