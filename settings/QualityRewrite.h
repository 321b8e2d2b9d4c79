// What the advanced-settings command does with a confirmed dialog: the
// target extension from the format label, and the generic quality options
// (-q:v 1/15/30, -q:a 1/15/30) turned into the scale each codec understands.
// Pure text rules. Option strings are FFmpeg's and compared as written; the
// format label is shown translated and compared so.
#pragma once

#include <wx/string.h>

// The extension of a path: the text after the last "." of its file name
// (empty when the name has none, or only a leading one).
wxString ExtensionOf(const wxString& path);

// The extension of the output file: the source's own for "Same Audio
// Codec" ("mka" for a source without one), "not chosen" for no format, else
// the label's first word.
wxString ExtensionFromLabel(const wxString& label, const wxString& sourcePath);

// The first three characters of the format label, which name the container.
wxString ContainerOfLabel(const wxString& label);

// Rewrites the -q:v option of `extra` for the video string's codec; other
// codecs leave it as it is.
wxString RewriteVideoQuality(const wxString& extra, const wxString& videoArgs);
// The same for -q:a and the audio string.
wxString RewriteAudioQuality(const wxString& extra, const wxString& audioArgs);

// FLV wants 44.1 kHz MP3 at the highest quality: true when " -ar 44100"
// is to be appended.
bool NeedsFlvSampleRate(const wxString& label, const wxString& extra);

// 3GP takes AAC or no audio only.
bool NeedsThreeGpAudioQuestion(const wxString& label, const wxString& audioArgs);

// Filters or channel changes on a copied stream would be silently ignored.
bool FiltersOnCopiedVideo(const wxString& videoArgs, const wxString& extra);
bool ChannelsOnCopiedAudio(const wxString& audioArgs, const wxString& extra);
