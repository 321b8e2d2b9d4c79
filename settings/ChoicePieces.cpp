#include "settings/ChoicePieces.h"

#include <wx/intl.h>

namespace
{
wxString T(const char* text)
{
    return wxGetTranslation(text);
}

// One entry of a box and the piece it gives; the last row of a table is
// the piece for every other entry.
struct PieceRow
{
    const char* choice;
    const char* piece;
};

const PieceRow kVideoQuality[] = {{"Low", " -q:v 30"}, {"Medium", " -q:v 15"}, {nullptr, " -q:v 1"}};
const PieceRow kAudioQuality[] = {{"Low", " -q:a 30"}, {"Medium", " -q:a 15"}, {nullptr, " -q:a 1"}};
const PieceRow kChannels[] = {{"1 (mono)", " -ac 1"}, {nullptr, " -ac 2"}};

template <size_t N>
wxString Lookup(const wxString& choice, const PieceRow (&table)[N])
{
    for (const PieceRow& row : table)
    {
        if (!row.choice || choice == T(row.choice))
            return T(row.piece);
    }
    return wxString();
}
}

wxString SizePiece(const wxString& choice)
{
    if (choice == T("Same Size"))
        return wxString();
    if (choice == T("2x Original Size"))
        return T(" -vf scale=2*iw:2*ih");
    return T(" -s ") + choice;
}

wxString AspectPiece(const wxString& choice)
{
    if (choice == T("Aspect (As-Is)"))
        return wxString();
    return T(" -aspect ") + choice + " ";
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
