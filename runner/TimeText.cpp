#include "runner/TimeText.h"

#include <cmath>

double ReadNumber(const wxString& text)
{
    size_t i = 0;
    const size_t n = text.length();
    while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                     text[i] == '\r' || text[i] == '\v' || text[i] == '\f'))
        ++i;

    double sign = 1;
    if (i < n && (text[i] == '+' || text[i] == '-'))
    {
        if (text[i] == '-')
            sign = -1;
        ++i;
    }

    double value = 0;
    bool any = false;
    while (i < n && text[i] >= '0' && text[i] <= '9')
    {
        value = value * 10 + (text[i] - '0');
        any = true;
        ++i;
    }
    if (i < n && text[i] == '.')
    {
        ++i;
        double scale = 0.1;
        while (i < n && text[i] >= '0' && text[i] <= '9')
        {
            value += (text[i] - '0') * scale;
            scale /= 10;
            any = true;
            ++i;
        }
    }
    if (!any)
        return 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E'))
    {
        size_t j = i + 1;
        int expSign = 1;
        if (j < n && (text[j] == '+' || text[j] == '-'))
        {
            if (text[j] == '-')
                expSign = -1;
            ++j;
        }
        if (j < n && text[j] >= '0' && text[j] <= '9')
        {
            int e = 0;
            while (j < n && text[j] >= '0' && text[j] <= '9' && e < 400)
            {
                e = e * 10 + (text[j] - '0');
                ++j;
            }
            value *= std::pow(10.0, expSign * e);
        }
    }
    return sign * value;
}

float TimeToSeconds(const wxString& text)
{
    const int first = text.Find(':');
    const int last = text.Find(':', true);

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

    const int blank = text.Find(' ');
    const wxString rest = blank == wxNOT_FOUND ? wxString() : text.Mid(blank + 1);
    const double minutes = ReadNumber(rest.BeforeFirst('m'));

    const int lastBlank = rest.Find(' ', true);
    const wxString tail = lastBlank == wxNOT_FOUND ? rest : rest.Mid(lastBlank + 1);
    const double seconds = ReadNumber(tail.BeforeFirst('s'));

    return static_cast<float>(hours * 3600 + minutes * 60 + seconds);
}
