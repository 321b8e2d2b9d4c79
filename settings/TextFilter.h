// The drawtext option of "Embed Text". The typed text passes through four
// readers before it reaches the picture, and is escaped for each, inside
// out, so that it is drawn exactly as typed and can neither end the quoted
// value nor add an option or a filter:
//   1. drawtext's text expansion ("\" and "%" are special),
//   2. the filter's option parser (":" ends a value, "'" quotes, "\" escapes,
//      blanks at either end are dropped),
//   3. the filter-graph parser ("'" quotes, "\" escapes; "[", "]", ",", ";"
//      end a filter's options) — the template's own '...' act at this level,
//   4. the program's option tokenizer (the -vf value is double-quoted:
//      "\"" and "\\" inside it).
#pragma once

#include <wx/string.h>

// The text as it goes between the template's single quotes.
wxString EscapeDrawText(const wxString& typed);

// " -vf drawtext=\"...text='...'...\"": the fixed text sits in the lower
// right corner, the scrolling text moves left at 25 pixels per second.
wxString TextFilterOption(const wxString& typed, bool scroll);
