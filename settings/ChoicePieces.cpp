#include "settings/ChoicePieces.h"

#include "runner/FitPlan.h"
#include "settings/CodecRules.h"

#include <wx/intl.h>

const char* const kFitSizeEntry = wxTRANSLATE("Fit a size...");

namespace
{
// One entry of a box and the piece it gives; the last row of a table is
// the piece for every other entry. The entry is what a person reads, and
// the box shows it translated; the piece is FFmpeg's and never is.
struct PieceRow
{
    const char* choice;
    const char* piece;
};

// A size sets the bitrate when the conversion starts; no quality option.
const PieceRow kVideoQuality[] = {
    {kFitSizeEntry, ""}, {wxTRANSLATE("Low"), " -q:v 30"}, {wxTRANSLATE("Medium"), " -q:v 15"}, {nullptr, " -q:v 1"}};
const PieceRow kAudioQuality[] = {
    {wxTRANSLATE("Low"), " -q:a 30"}, {wxTRANSLATE("Medium"), " -q:a 15"}, {nullptr, " -q:a 1"}};
const PieceRow kChannels[] = {{wxTRANSLATE("1 (mono)"), " -ac 1"}, {nullptr, " -ac 2"}};

template <size_t N>
wxString Lookup(const wxString& choice, const PieceRow (&table)[N])
{
    for (const PieceRow& row : table)
    {
        if (!row.choice || choice == _(row.choice))
            return row.piece;
    }
    return wxString();
}
}

wxString LabelWithTargetSize(const wxString& label, double targetBytes)
{
    if (targetBytes <= 0 || !label.EndsWith(_(kCustomSuffix)))
        return label;
    return wxString::Format("%s (%s MB)", label, FormatMegabytes(targetBytes));
}

wxString SizePiece(const wxString& choice)
{
    // The other entries are sizes, given to FFmpeg as they stand.
    if (choice == _("Same Size"))
        return wxString();
    if (choice == _("2x Original Size"))
        return " -vf scale=2*iw:2*ih";
    return " -s " + choice;
}

wxString AspectPiece(const wxString& choice)
{
    if (choice == _("Aspect (As-Is)"))
        return wxString();
    return " -aspect " + choice + " ";
}

wxString VideoQualityPiece(const wxString& choice)
{
    return Lookup(choice, kVideoQuality);
}

wxString AudioQualityPiece(const wxString& choice)
{
    return Lookup(choice, kAudioQuality);
}

wxString ChannelPiece(const wxString& choice)
{
    return Lookup(choice, kChannels);
}

wxString AssembleExtraArgs(const SettingsPieces& pieces, bool noVideo, bool noAudio)
{
    SettingsPieces p = pieces;
    if (noVideo)
    {
        p.size.clear();
        p.aspect.clear();
        p.videoQuality.clear();
        p.text.clear();
        p.crop.clear();
        p.logo.clear();
    }
    if (noAudio)
    {
        p.audioQuality.clear();
        p.channels.clear();
    }
    return wxString::Format("%s%s%s%s%s%s%s%s", p.logo, p.size, p.aspect, p.videoQuality, p.audioQuality, p.text,
                            p.crop, p.channels);
}
