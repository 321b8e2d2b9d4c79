#include "settings/CropValue.h"

#include <charconv>
#include <string>

namespace
{
const char* const kDetectorPrefix = "[Parsed_cropdetect_";

// "w:h:x:y": four whole numbers of digits only (no sign, no blank), each
// fitting a long, with a positive width and height.
bool IsUsableCrop(const wxString& value)
{
    const std::string text = value.utf8_string();
    const char* at = text.data();
    const char* const end = at + text.size();
    long numbers[4] = {};
    for (size_t i = 0; i < 4; ++i)
    {
        if (i > 0 && (at == end || *at++ != ':'))
            return false;
        // from_chars takes a leading "-"; a crop value has no sign.
        if (at == end || *at < '0' || *at > '9')
            return false;
        const std::from_chars_result read = std::from_chars(at, end, numbers[i]);
        if (read.ec != std::errc())
            return false;
        at = read.ptr;
    }
    return at == end && numbers[0] > 0 && numbers[1] > 0;
}
}

wxString CropValueFromLines(const wxArrayString& lines)
{
    wxString found;
    for (const wxString& line : lines)
    {
        // Only the detector's own lines: names and tags that FFmpeg echoes
        // in its descriptions may hold "crop=" too, but never at the start of
        // a line behind the detector's prefix.
        if (!line.StartsWith(kDetectorPrefix))
            continue;
        const size_t at = line.rfind("crop=");
        if (at == wxString::npos)
            continue;
        wxString value = line.Mid(at + 5);
        value = value.BeforeFirst(' ').BeforeFirst('\t').BeforeFirst('\r').BeforeFirst('\n');
        if (IsUsableCrop(value))
            found = value;
    }
    return found;
}
