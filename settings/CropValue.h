// Reading FFmpeg's crop detection output. Pure.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// The crop value ("640:352:0:64") of the last line of FFmpeg's crop detector
// (beginning "[Parsed_cropdetect_") among
// `lines`, or empty when no line carries a usable one. Only a value of four
// whole numbers with a positive width and height counts: FFmpeg's progress
// and summary lines follow the crop lines and hold "=" signs of their own,
// and a picture that is black all over gives a negative size.
wxString CropValueFromLines(const wxArrayString& lines);
