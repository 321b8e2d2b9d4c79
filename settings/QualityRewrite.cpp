#include "settings/QualityRewrite.h"

#include "settings/CodecRules.h"

#include <wx/intl.h>

namespace
{
// For one codec: the option it rewrites and what the three generic levels
// (1 best, 15 medium, 30 low) become.
struct QualityRow
{
    const char* codecArgs;
    const char* option;
    const char* best;
    const char* medium;
    const char* low;
};

const QualityRow kVideoQuality[] = {
    {"-c:v libx264", "-q:v", " -crf 10", " -crf 25", " -crf 40"},
    {"-c:v libvpx", "-q:v", " -crf 4", " -crf 35", " -crf 60"},
    {"-c:v libtheora", "-q:v", " -flags:v qscale -global_quality:v \"10*QP2LAMBDA\"",
     " -flags:v qscale -global_quality:v \"6*QP2LAMBDA\"", " -flags:v qscale -global_quality:v \"2*QP2LAMBDA\""},
    // Measured on a 4 s 320x240 test picture; each step roughly halves or
    // thirds the file, and the middle step is each encoder's own default
    // neighbourhood. VP9 needs "-b:v 0" for the CRF to be the only limit.
    {"-c:v libx265", "-q:v", " -crf 18", " -crf 28", " -crf 38"},
    {"-c:v libx265 -tag:v hvc1", "-q:v", " -crf 18", " -crf 28", " -crf 38"},
    {"-c:v libvpx-vp9", "-q:v", " -crf 15 -b:v 0", " -crf 35 -b:v 0", " -crf 55 -b:v 0"},
    {"-c:v libsvtav1", "-q:v", " -crf 20", " -crf 35", " -crf 50"},
};

const QualityRow kAudioQuality[] = {
    // FFmpeg's own AAC encoder ignores -q:a (600, 400 and 200 gave the same
    // bytes); it does honour a bit rate.
    {"-c:a aac -strict -2", "-q:a", " -b:a 192k", " -b:a 128k", " -b:a 64k"},
    {"-c:a libvorbis", "-q:a", " -q:a 10", " -q:a 5", " -q:a 1"},
    {"-c:a libmp3lame", "-q:a", " -q:a 0", " -q:a 4", " -q:a 9"},
    {"-c:a libopus", "-q:a", " -b:a 160k", " -b:a 96k", " -b:a 48k"},
};

template <size_t N>
wxString Rewrite(const wxString& extra, const wxString& codecArgs, const QualityRow (&table)[N])
{
    for (const QualityRow& row : table)
    {
        if (codecArgs != row.codecArgs)
            continue;
        const wxString option = row.option;
        wxString out = extra;
        // "-q:v 1" is looked for with its blank, so that "-q:v 15" does not
        // count as level 1; an option that ends the string has no blank and
        // stays as it is.
        if (out.Contains(option + " 1 "))
            out.Replace(option + " 1", row.best);
        else if (out.Contains(option + " 15"))
            out.Replace(option + " 15", row.medium);
        else if (out.Contains(option + " 30"))
            out.Replace(option + " 30", row.low);
        return out;
    }
    return extra;
}
}

wxString ExtensionOf(const wxString& path)
{
    // Of the file's own name: a dot in a folder's name starts no extension.
    const wxString name = path.AfterLast('/');
    const size_t dot = name.rfind('.');
    if (dot == wxString::npos || dot == 0)
        return wxString();
    return name.Mid(dot + 1);
}

wxString ContainerOfLabel(const wxString& label)
{
    return label.Left(3);
}

wxString ExtensionFromLabel(const wxString& label, const wxString& sourcePath)
{
    // The label is shown, and so compared, translated; "not chosen" as an
    // extension is the window's own mark for no format and never is.
    if (label.Contains(_(kSameAudioLabel)))
    {
        // A source without an extension names no container: Matroska audio
        // holds every audio codec there is to keep.
        const wxString own = ExtensionOf(sourcePath);
        return own.empty() ? wxString("mka") : own;
    }
    if (label == _(kNotChosenLabel))
        return kNotChosenLabel;
    // A codec entry's row names its container; otherwise the label's first
    // word does: a preset's extension, or the source's own (which may be
    // "ts" or "webm") after "Same Codec".
    if (const char* container = ContainerOfCodecLabel(label))
        return container;
    return label.BeforeFirst(' ');
}

wxString RewriteVideoQuality(const wxString& extra, const wxString& videoArgs)
{
    return Rewrite(extra, videoArgs, kVideoQuality);
}

wxString RewriteAudioQuality(const wxString& extra, const wxString& audioArgs)
{
    return Rewrite(extra, audioArgs, kAudioQuality);
}

bool NeedsFlvSampleRate(const wxString& label, const wxString& extra)
{
    return ContainerOfLabel(label) == "flv" && extra.Contains("-q:a 0 ");
}

bool NeedsThreeGpAudioQuestion(const wxString& label, const wxString& audioArgs)
{
    return ContainerOfLabel(label) == "3gp" && audioArgs != "-c:a aac -strict -2" && audioArgs != "-an";
}

bool FiltersOnCopiedVideo(const wxString& videoArgs, const wxString& extra)
{
    return videoArgs == "-c:v copy" && (extra.Contains("-vf") || extra.Contains("-filter_complex"));
}

bool ChannelsOnCopiedAudio(const wxString& audioArgs, const wxString& extra)
{
    return audioArgs == "-c:a copy" && extra.Contains("-ac 1");
}
