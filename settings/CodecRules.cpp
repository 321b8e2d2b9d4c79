/*
 * Holds the video and audio codec tables behind the dialog's two codec boxes and decides what each
 * selection does. That decision covers the FFmpeg arguments it gives, which option groups stay
 * enabled, the format label shown, and a refusal or question when a container takes only some
 * audio codecs. Box entries arrive translated, so every comparison runs the table text through _()
 * first. DecideVideoCodec and DecideAudioCodec each check the new choice against the other box's
 * current entry. AsksThreeGpQuestion makes the same 3GP test that DecideVideoCodec makes before it
 * uses yesToThreeGp.
 */
#include "settings/CodecRules.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

const char* const kSameCodec = wxTRANSLATE("Same Codec");
const char* const kNoVideo = wxTRANSLATE("No Video");
const char* const kNoAudio = wxTRANSLATE("No Audio");
const char* const kCustomSuffix = wxTRANSLATE(" - Custom Setting");
const char* const kSameAudioLabel = wxTRANSLATE("Same Audio Codec - Custom Setting");
const char* const kNotChosenLabel = wxTRANSLATE("not chosen");

// Each row pairs an entry with the container it writes, its FFmpeg arguments and the pairing rule
// that limits the audio codec. The "No Video" row must stay last, because FindVideoCodec returns
// the last row for any unmatched entry.
const VideoCodecRow kVideoCodecs[] = {
    {wxTRANSLATE("Same Codec"), "", "-c:v copy", Pairing::None},
    {wxTRANSLATE(".3gp (mobile)"), "3gp", "-c:v mpeg4", Pairing::ThreeGp},
    {wxTRANSLATE(".avi (H.263+)"), "avi", "-c:v h263p", Pairing::None},
    {wxTRANSLATE(".avi (msmpeg4v2)"), "avi", "-c:v msmpeg4v2", Pairing::None},
    {wxTRANSLATE(".avi (msmpeg4v3)"), "avi", "-c:v msmpeg4v3", Pairing::None},
    {wxTRANSLATE(".avi (vp8)"), "avi", "-c:v libvpx", Pairing::None},
    {wxTRANSLATE(".avi (xvid/divx)"), "avi", "-c:v libxvid", Pairing::None},
    {wxTRANSLATE(".flv (libx264/H.264)"), "flv", "-c:v libx264", Pairing::Flv},
    {wxTRANSLATE(".mkv (theora)"), "mkv", "-c:v libtheora", Pairing::None},
    {wxTRANSLATE(".mkv (vp8)"), "mkv", "-c:v libvpx", Pairing::None},
    {wxTRANSLATE(".mp4 (libx264)"), "mp4", "-c:v libx264", Pairing::Mp4},
    {wxTRANSLATE(".ogg (theora)"), "ogg", "-c:v libtheora", Pairing::Ogg},
    {wxTRANSLATE(".wmv (wmv1)"), "wmv", "-c:v wmv1", Pairing::None},
    {wxTRANSLATE(".wmv (wmv2)"), "wmv", "-c:v wmv2", Pairing::None},
    {wxTRANSLATE(".mkv (h265)"), "mkv", "-c:v libx265", Pairing::None},
    // Apple's players want HEVC in MP4 tagged "hvc1".
    {wxTRANSLATE(".mp4 (h265)"), "mp4", "-c:v libx265 -tag:v hvc1", Pairing::Mp4},
    {wxTRANSLATE(".webm (vp9)"), "webm", "-c:v libvpx-vp9", Pairing::WebM},
    {wxTRANSLATE(".mkv (av1)"), "mkv", "-c:v libsvtav1", Pairing::None},
    {wxTRANSLATE("No Video"), "", "-vn", Pairing::None},
};
const size_t kVideoCodecCount = sizeof(kVideoCodecs) / sizeof(kVideoCodecs[0]);

// "No Audio" must stay the last row: kNoAudioIndex and FindAudioCodec's fallback both point at it.
const AudioCodecRow kAudioCodecs[] = {
    {wxTRANSLATE("Same Codec"), "", "-c:a copy", false, false},
    {wxTRANSLATE(".aac"), "aac", "-c:a aac -strict -2", false, true},
    {wxTRANSLATE(".ac3"), "ac3", "-c:a ac3", false, false},
    {wxTRANSLATE(".mka (vorbis)"), "mka", "-c:a libvorbis", false, true},
    {wxTRANSLATE(".mp3"), "mp3", "-c:a libmp3lame", false, true},
    {wxTRANSLATE(".ogg (flac)"), "ogg", "-c:a flac", true, false},
    {wxTRANSLATE(".ogg (vorbis)"), "ogg", "-c:a libvorbis", false, true},
    {wxTRANSLATE(".wav"), "wav", "-c:a adpcm_ima_wav", true, false},
    {wxTRANSLATE(".wma (wmav1)"), "wma", "-c:a wmav1", true, false},
    {wxTRANSLATE(".wma (wmav2)"), "wma", "-c:a wmav2", true, false},
    {wxTRANSLATE(".opus"), "opus", "-c:a libopus", false, true},
    // FFmpeg writes FLAC into MP4 only as an experiment, as for ".ogg (flac)".
    {wxTRANSLATE(".flac"), "flac", "-c:a flac", true, false},
    {wxTRANSLATE(".m4a (alac)"), "m4a", "-c:a alac", false, false},
    {wxTRANSLATE("No Audio"), "", "-an", false, false},
};
const size_t kAudioCodecCount = sizeof(kAudioCodecs) / sizeof(kAudioCodecs[0]);
const int kNoAudioIndex = static_cast<int>(kAudioCodecCount) - 1;

namespace
{
const char* const kSelectionRequired = wxTRANSLATE("Selection Required...");

// The audio codecs each picky container takes.
const char* const kThreeGpAudio[] = {".aac", "No Audio"};
const char* const kFlvAudio[] = {".aac", ".mp3", "No Audio"};
// kOggAudio has no "No Audio", so DecideAudioCodec turns No Audio under an OGG video back into the
// Same Codec row.
const char* const kOggAudio[] = {".mka (vorbis)", ".ogg (vorbis)", ".ogg (flac)"};
const char* const kWebmAudio[] = {".opus", ".mka (vorbis)", ".ogg (vorbis)", "No Audio"};

// `text` is a box entry, which the box shows translated.
template <size_t N>
bool IsOneOf(const wxString& text, const char* const (&labels)[N])
{
    for (const char* label : labels)
    {
        if (text == _(label))
            return true;
    }
    return false;
}

Notice Refusal(const char* text)
{
    return {_(kSelectionRequired), _(text), wxOK | wxICON_INFORMATION};
}

// The two handlers word their refusals differently; each keeps its own.
const char* const kFlvRefusal = wxTRANSLATE(
    "FLV format is only available with AAC or MP3 audio codec.\nPlease select another video or audio codec.");
const char* const kMp4VideoRefusal = wxTRANSLATE(
    "The audio codec you've selected is not available\nfor the MP4 video codec "
    "you've selected. Please\nselect another video codec.");
const char* const kOggVideoRefusal = wxTRANSLATE(
    "The video format (OGG) you've selected is not\ncompatible with the currently "
    "selected audio\ncodec. Please select another video or audio codec.");
const char* const kWebmVideoRefusal = wxTRANSLATE(
    "The video format (WebM) you've selected is not\ncompatible with the currently "
    "selected audio\ncodec. Please select another video or audio codec.");
const char* const kMp4AudioRefusal = wxTRANSLATE(
    "The audio codec you've selected is not available for\nthe MP4 video codec "
    "you've selected. Please select\nanother audio codec.");
const char* const kOggAudioRefusal = wxTRANSLATE(
    "The audio codec you've selected is not\navailable for the OGG video format "
    "you've\nselected. Please select another audio codec.");
const char* const kWebmAudioRefusal = wxTRANSLATE(
    "The audio codec you've selected is not\navailable for the WebM video format "
    "you've\nselected. Please select another audio codec.");

wxString FileLabel(const wxString& extension)
{
    return extension + _(kCustomSuffix);
}

// The label a codec entry leaves: the entry without its leading ".".
wxString EntryLabel(const wxString& entry)
{
    // AfterFirst drops everything up to the first '.', so ".mp4 (h265)" gives "mp4 (h265) - Custom
    // Setting".
    return entry.AfterFirst('.') + _(kCustomSuffix);
}

template <typename Row>
const char* ContainerIn(const Row* rows, size_t count, const wxString& formatLabel)
{
    for (size_t i = 0; i < count; ++i)
    {
        // Rows whose container is the empty string (Same Codec, No Video, No Audio) are skipped,
        // because their labels name no container.
        if (*rows[i].container && formatLabel == EntryLabel(_(rows[i].label)))
            return rows[i].container;
    }
    return nullptr;
}
}

const char* ContainerOfCodecLabel(const wxString& formatLabel)
{
    // Video rows are searched before audio rows, so a label present in both tables resolves to the
    // video row's container.
    if (const char* video = ContainerIn(kVideoCodecs, kVideoCodecCount, formatLabel))
        return video;
    return ContainerIn(kAudioCodecs, kAudioCodecCount, formatLabel);
}

const VideoCodecRow& FindVideoCodec(const wxString& label)
{
    // The loop stops before the last row, which is returned for everything else, so both "No
    // Video" and an unknown entry give "-vn".
    for (size_t i = 0; i + 1 < kVideoCodecCount; ++i)
    {
        if (label == _(kVideoCodecs[i].label))
            return kVideoCodecs[i];
    }
    return kVideoCodecs[kVideoCodecCount - 1];
}

const AudioCodecRow& FindAudioCodec(const wxString& label)
{
    // As in FindVideoCodec, the last row ("-an") answers both "No Audio" and every unmatched
    // label.
    for (size_t i = 0; i + 1 < kAudioCodecCount; ++i)
    {
        if (label == _(kAudioCodecs[i].label))
            return kAudioCodecs[i];
    }
    return kAudioCodecs[kAudioCodecCount - 1];
}

bool AsksThreeGpQuestion(const wxString& video, const wxString& audio)
{
    // True only for a 3GP video entry whose audio entry is neither AAC nor No Audio.
    // DecideVideoCodec makes this same test before it reads yesToThreeGp.
    return FindVideoCodec(video).rule == Pairing::ThreeGp &&
           !IsOneOf(audio, kThreeGpAudio);
}

Notice ThreeGpQuestion()
{
    return {_("Seletion Required..."),
            _("Only AAC audio codec is available for the 3GP format.\nWould you like to switch to AAC audio "
              "format,\notherwise the conversion will be with no audio."),
            wxYES_NO | wxICON_INFORMATION};
}

VideoOutcome DecideVideoCodec(const wxString& video, const wxString& audio, const wxString& extension,
                              bool yesToThreeGp)
{
    VideoOutcome out;
    out.enableVideoOptions = video != _(kSameCodec) && video != _(kNoVideo);
    // Same Codec copies the stream and labels the format by the file's extension, so "mkv" gives
    // "mkv - Custom Setting".
    if (video == _(kSameCodec))
    {
        out.videoArgs = kVideoCodecs[0].args;
        out.label = FileLabel(extension);
        return out;
    }

    // "No Video" matches no earlier row, so it gets the last row: "-vn" with Pairing::None.
    const VideoCodecRow& row = FindVideoCodec(video);
    wxString audioNow = audio;
    // A container that takes only some audio codecs: its string, or its
    // refusal.
    auto acceptIf = [&](bool accepted, const char* refusal) {
        if (accepted)
            out.videoArgs = row.args;
        else
            out.notice = Refusal(refusal);
    };
    switch (row.rule)
    {
    case Pairing::None:
        out.videoArgs = row.args;
        break;
    case Pairing::ThreeGp:
        // Yes switches the audio to AAC; No switches it to No Audio and disables the audio
        // options. Either way the 3GP video arguments are kept.
        if (!IsOneOf(audio, kThreeGpAudio))
        {
            if (yesToThreeGp)
            {
                out.audioSelection = kAacIndex;
                out.audioArgs = kAudioCodecs[kAacIndex].args;
                audioNow = _(kAudioCodecs[kAacIndex].label);
            }
            else
            {
                out.audioSelection = kNoAudioIndex;
                out.disableAudioOptions = true;
                out.audioArgs = kAudioCodecs[kNoAudioIndex].args;
                audioNow = _(kNoAudio);
            }
        }
        out.videoArgs = row.args;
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

    // A refusal keeps the extension's label. With No Video, the audio decides the label: "not
    // chosen", the same-audio label or the audio entry's label. Otherwise ".mp4 (libx264)" gives
    // "mp4 (libx264) - Custom Setting".
    if (out.refused)
        out.label = FileLabel(extension);
    else if (video == _(kNoVideo) && audioNow == _(kNoAudio))
        out.label = _(kNotChosenLabel);
    else if (video == _(kNoVideo) && audioNow == _(kSameCodec))
        out.label = _(kSameAudioLabel);
    else if (video == _(kNoVideo))
        out.label = EntryLabel(audioNow);
    else
        out.label = EntryLabel(video);
    return out;
}

AudioOutcome DecideAudioCodec(const wxString& audio, const wxString& video, const wxString& extension)
{
    AudioOutcome out;
    const AudioCodecRow& row = FindAudioCodec(audio);
    // Same Codec and No Audio leave nothing to encode, so both turn off the audio options and the
    // quality box. Otherwise the quality box is enabled only for rows that take a quality.
    const bool passThrough = audio == _(kSameCodec) || audio == _(kNoAudio);
    out.enableAudioOptions = !passThrough;
    out.enableAudioQuality = !passThrough && row.takesQuality;

    if (audio == _(kSameCodec))
    {
        out.audioArgs = row.args;
        if (video == _(kNoVideo))
            out.label = _(kSameAudioLabel);
    }
    else
    {
        // Without video there is no container to satisfy, so no pairing rule applies and none of
        // the refusals below can happen.
        const Pairing rule = video == _(kNoVideo) ? Pairing::None : FindVideoCodec(video).rule;
        wxString audioNow = audio;
        auto refuse = [&](int selection, const char* text) {
            out.audioSelection = selection;
            out.disableAudioOptions = true;
            out.notice = Refusal(text);
            audioNow = _(kAudioCodecs[selection].label);
        };

        // Unlike the OGG, WebM and FLV refusals below, this one writes no fallback arguments into
        // audioArgs.
        if (rule == Pairing::Mp4 && row.refusedWithMp4)
        {
            refuse(kSameCodecIndex, kMp4AudioRefusal); // the audio string stays as it was
        }
        else
        {
            out.audioArgs = row.args;
            // The chosen row's arguments are set first and are replaced by the fallback row's on a
            // refusal. For example, ".mp3" under ".webm (vp9)" falls back to Same Codec, "-c:a
            // copy".
            if (rule == Pairing::Ogg && !IsOneOf(audioNow, kOggAudio))
            {
                out.audioArgs = kAudioCodecs[kSameCodecIndex].args;
                refuse(kSameCodecIndex, kOggAudioRefusal);
            }
            else if (rule == Pairing::WebM && !IsOneOf(audioNow, kWebmAudio))
            {
                out.audioArgs = kAudioCodecs[kSameCodecIndex].args;
                refuse(kSameCodecIndex, kWebmAudioRefusal);
            }
            else if (rule == Pairing::Flv && audioNow != _(kNoAudio) && !IsOneOf(audioNow, kFlvAudio))
            {
                // An FLV refusal falls back to No Audio rather than Same Codec, so "-an" is
                // written.
                out.audioArgs = kAudioCodecs[kNoAudioIndex].args;
                refuse(kNoAudioIndex, kFlvRefusal);
            }
        }

        // With a video entry other than Same Codec, the label stays empty here; only the no-video
        // cases name one.
        if (video == _(kNoVideo) && audioNow == _(kNoAudio))
            out.label = _(kNotChosenLabel);
        else if (video == _(kNoVideo))
            out.label = EntryLabel(audioNow);
    }

    // A Same Codec video overrides any label set above with the extension's label, as
    // DecideVideoCodec does.
    if (video == _(kSameCodec))
        out.label = FileLabel(extension);
    return out;
}
