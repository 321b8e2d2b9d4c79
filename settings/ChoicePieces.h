// The option pieces of the size, aspect, quality and channel boxes, and the
// joining of all pieces into the extra argument string when the dialog
// closes. Pure text rules.
#pragma once

#include <wx/string.h>

// Each piece carries its own leading blank: they are joined without
// separators.
wxString SizePiece(const wxString& choice);          // "", " -vf scale=2*iw:2*ih", " -s 640x480"
wxString AspectPiece(const wxString& choice);        // "", " -aspect 16:9 "
wxString VideoQualityPiece(const wxString& choice);  // " -q:v 1", " -q:v 15", " -q:v 30", "" (a size)
wxString AudioQualityPiece(const wxString& choice);  // " -q:a 1", " -q:a 15", " -q:a 30"
wxString ChannelPiece(const wxString& choice);       // " -ac 2", " -ac 1"

// The video quality box's last entry for codecs that can encode to a
// bitrate: the file is made to fit a size instead of a quality level.
extern const char* const kFitSizeEntry; // "Fit a size..."

// The format label with the target size: "mp4 - Custom Setting (25 MB)".
// Only labels of a custom setting carry it; 0 bytes leaves the label.
wxString LabelWithTargetSize(const wxString& label, double targetBytes);

struct SettingsPieces
{
    wxString logo; // the overlay arguments; the only piece without a leading blank
    wxString size;
    wxString aspect;
    wxString videoQuality;
    wxString audioQuality;
    wxString text;
    wxString crop;
    wxString channels;
};

// The extra argument string: the pieces in the order logo, size, aspect,
// video quality, audio quality, text, crop, channels; without video every
// video piece is dropped, without audio every audio piece.
wxString AssembleExtraArgs(const SettingsPieces& pieces, bool noVideo, bool noAudio);
