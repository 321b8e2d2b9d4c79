/*
 * Turns option text into argument vectors and back: SplitOptions cuts a string into Arg words,
 * AppendOptions and AppendArg add words to a vector, RenderCommand joins a vector into one display
 * line, and BackslashBefore escapes chosen characters for the value parsers downstream.
 */
#include "runner/ArgVector.h"

ArgVector SplitOptions(const wxString& options)
{
    ArgVector out;
    wxString word;
    bool inWord = false;
    bool inQuotes = false;
    // Set by any quoted section of the current word, so a"b c" splits into the one word "ab c",
    // marked quoted.
    bool wasQuoted = false;

    for (size_t i = 0; i < options.length(); ++i)
    {
        const wxUniChar c = options[i];
        if (inQuotes)
        {
            if (c == '\\' && i + 1 < options.length() &&
                (options[i + 1] == '"' || options[i + 1] == '\\'))
            {
                word += options[++i];
            }
            else if (c == '"')
            {
                inQuotes = false;
            }
            else
            {
                word += c;
            }
            continue;
        }
        if (c == ' ' || c == '\t')
        {
            if (inWord)
                out.push_back({word, wasQuoted});
            word.clear();
            inWord = false;
            wasQuoted = false;
            continue;
        }
        // A word starts at its first non-blank, even a quote, so "" alone still yields an empty
        // argument that is pushed.
        inWord = true;
        if (c == '"')
        {
            inQuotes = true;
            wasQuoted = true;
        }
        else
        {
            word += c;
        }
    }
    // Flushes the last word; an unclosed quote keeps everything after it in that word.
    if (inWord)
        out.push_back({word, wasQuoted});
    return out;
}

void AppendOptions(ArgVector& argv, const wxString& options)
{
    for (Arg& a : SplitOptions(options))
        argv.push_back(std::move(a));
}

void AppendArg(ArgVector& argv, const wxString& text, bool quoted)
{
    argv.push_back({text, quoted});
}

wxString RenderCommand(const ArgVector& argv)
{
    wxString line;
    for (const Arg& a : argv)
    {
        if (!line.empty())
            line += ' ';
        if (a.quoted)
        {
            wxString t = a.text;
            t.Replace("\"", "\\\"");
            line += '"' + t + '"';
        }
        else
        {
            line += a.text;
        }
    }
    return line;
}

wxString BackslashBefore(const wxString& text, const wxString& special)
{
    wxString escaped;
    for (wxUniChar c : text)
    {
        if (special.Find(c) != wxNOT_FOUND)
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}
