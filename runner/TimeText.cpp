/*
 * Converts between seconds, FFmpeg's hh:mm:ss.xx times and the window's "Xh Ym Zs" text. Every
 * number is read with std::from_chars, so a locale with a decimal comma cannot change the result.
 * FormatSeconds and TimeTextToSeconds undo each other to the whole second.
 */
#include "runner/TimeText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

double ReadNumber(const wxString& text)
{
    // The number at the start of the text, after blanks, as C's atof reads
    // it; 0 when there is none (or it is not a finite number).
    const std::string bytes = text.ToStdString();
    const char* p = bytes.c_str();
    const char* const end = p + bytes.size();
    while (p < end && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    // from_chars takes no leading '+', so it is stepped over; in "+-5" the '+' stays, the read
    // fails and 0 comes back, as atof would give.
    if (p < end && *p == '+' && p + 1 < end && *(p + 1) != '-')
        ++p;
    double value = 0;
    const std::from_chars_result read = std::from_chars(p, end, value);
    if (read.ec != std::errc() || !std::isfinite(value))
        return 0;
    return value;
}

float TimeToSeconds(const wxString& text)
{
    const int first = text.Find(':');
    const int last = text.Find(':', true);

    // In "01:02:03.45" the colons sit at 2 and 5, which gives hours "01", minutes "02" and seconds
    // "03" once the fraction is cut: 3600 + 120 + 3 = 3723.
    const wxString hoursPart = first == wxNOT_FOUND ? text : text.Left(first);
    wxString minutesPart;
    if (first != wxNOT_FOUND && last != first)
        minutesPart = text.Mid(first + 1, last - first - 1);
    wxString secondsPart = last == wxNOT_FOUND ? text : text.Mid(last + 1);
    secondsPart = secondsPart.BeforeFirst('.');

    const double hours = ReadNumber(hoursPart);
    const double minutes = minutesPart.empty() ? 0 : ReadNumber(minutesPart);
    const double seconds = ReadNumber(secondsPart);
    return static_cast<float>(hours * 3600 + minutes * 60 + seconds);
}

wxString FormatSeconds(double seconds)
{
    // Each part is truncated, not rounded: 3723.9 gives "1h 2m 3s".
    const int hours = static_cast<int>(seconds / 3600);
    double rest = seconds - hours * 3600.0;
    const int minutes = static_cast<int>(rest / 60);
    rest -= minutes * 60.0;
    const int secs = static_cast<int>(rest);
    return wxString::Format("%dh %dm %ds", hours, minutes, secs);
}

wxString FormatTime(const wxString& text)
{
    return FormatSeconds(ReadNumber(text));
}

float TimeTextToSeconds(const wxString& text)
{
    const double hours = ReadNumber(text.BeforeFirst('h'));

    // For "1h 2m 3s" the text after the first blank is "2m 3s", and its last word "3s" holds the
    // seconds, so the result is 3600 + 120 + 3.
    const int blank = text.Find(' ');
    const wxString rest = blank == wxNOT_FOUND ? wxString() : text.Mid(blank + 1);
    const double minutes = ReadNumber(rest.BeforeFirst('m'));

    const int lastBlank = rest.Find(' ', true);
    const wxString tail = lastBlank == wxNOT_FOUND ? rest : rest.Mid(lastBlank + 1);
    const double seconds = ReadNumber(tail.BeforeFirst('s'));

    return static_cast<float>(hours * 3600 + minutes * 60 + seconds);
}
