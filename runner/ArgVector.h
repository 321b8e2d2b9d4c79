// Argument vectors for child processes.
//
// Every tool is started with one argument per element, never with a command
// string that a shell or a parser would split again: a file path stays one
// argument whatever characters it holds. Option strings that the program
// keeps as text (presets, settings) are split by SplitOptions, which honours
// the double quotes those strings use.
#pragma once

#include <wx/string.h>

#include <vector>

struct Arg
{
    wxString text;
    bool quoted = false; // came from a quoted section; shown with quotes
};

using ArgVector = std::vector<Arg>;

// Splits at blanks and tabs outside double quotes. A double-quoted section
// joins the word it stands in and loses its quotes; inside it, \" stands for
// a double quote and \\ for a backslash (any other backslash is literal).
// Outside quotes every character but the quote is literal.
ArgVector SplitOptions(const wxString& options);

// `text` with a backslash before each character that is one of `special`:
// the escape of most of the parsers a value passes through on its way to a
// tool.
wxString BackslashBefore(const wxString& text, const wxString& special);

// Any text as it goes between the double quotes of an option value that
// SplitOptions splits (a file path, a filter): "\\" and "\"" escaped.
inline wxString EscapeQuotedValue(const wxString& text) { return BackslashBefore(text, "\\\""); }

void AppendOptions(ArgVector& argv, const wxString& options);
void AppendArg(ArgVector& argv, const wxString& text, bool quoted = false);

// The one-line form used in diagnostics and tests: words joined by one blank,
// quoted words in double quotes (a double quote inside written as \").
wxString RenderCommand(const ArgVector& argv);
