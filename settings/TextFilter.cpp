#include "settings/TextFilter.h"

#include "runner/ArgVector.h"
#include "runner/CommandLines.h"

namespace
{
const char* const kScrollTemplate =
    " -vf drawtext=\"fontfile=%s:fontsize=18:fontcolor=white@0.6:shadowcolor=black@0.5:shadowx=1:shadowy=1:"
    "text='%s':x=(-25*t)+text_w+400:y=h-5-line_h\"";
const char* const kFixedTemplate =
    " -vf drawtext=\"fontfile=%s:fontsize=18:fontcolor=white@0.6:shadowcolor=black@0.5:shadowx=1:shadowy=1:"
    "text='%s':x=w-5-text_w:y=h-5-line_h\"";

bool IsFilterBlank(wxUniChar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
}

wxString EscapeDrawText(const wxString& typed)
{
    // 1. Text expansion: a backslash takes the next character literally.
    const wxString expanded = BackslashBefore(typed, "\\%");

    // 2. Option value: escape what the option parser would act on,
    //    blanks too, which it would otherwise trim at the ends.
    wxString option;
    for (wxUniChar c : expanded)
    {
        if (c == '\\' || c == '\'' || c == ':' || IsFilterBlank(c))
            option += '\\';
        option += c;
    }

    // 3. Graph level: the template's single quotes make everything literal
    //    except a single quote, which closes the quotes, is given escaped,
    //    and reopens them.
    wxString graph;
    for (wxUniChar c : option)
    {
        if (c == '\'')
            graph += "'\\''";
        else
            graph += c;
    }

    // 4. The tokenizer's double-quoted value.
    return EscapeQuotedValue(graph);
}

wxString TextFilterOption(const wxString& typed, bool scroll)
{
    return wxString::Format(scroll ? kScrollTemplate : kFixedTemplate, kSubtitleFont, EscapeDrawText(typed));
}
