#include "settings/CropValue.h"

#include <wx/tokenzr.h>

namespace
{
bool IsWholeNumber(const wxString& text)
{
    if (text.empty())
        return false;
    for (wxUniChar c : text)
    {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

bool IsUsableCrop(const wxString& value)
{
    const wxArrayString parts = wxStringTokenize(value, ":", wxTOKEN_RET_EMPTY_ALL);
    if (parts.size() != 4)
        return false;
    long numbers[4] = {};
    for (size_t i = 0; i < 4; ++i)
    {
        if (!IsWholeNumber(parts[i]) || !parts[i].ToLong(&numbers[i]))
            return false;
    }
    return numbers[0] > 0 && numbers[1] > 0;
}
}

wxString CropValueFromLines(const wxArrayString& lines)
{
    wxString found;
    for (const wxString& line : lines)
    {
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
