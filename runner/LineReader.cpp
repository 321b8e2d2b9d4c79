#include "runner/LineReader.h"

namespace
{
// Tools print UTF-8; anything else is shown byte for byte.
wxString Decode(const std::string& bytes)
{
    wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    if (text.empty() && !bytes.empty())
        text = wxString::From8BitData(bytes.data(), bytes.size());
    return text;
}

// A read per timer tick is bounded, so a flood of output cannot freeze the
// window; what is left is read at the next tick.
const size_t kMaxPerDrain = 256 * 1024;
}

bool LineReader::Drain(wxInputStream* in, std::vector<wxString>& lines)
{
    if (!in)
        return false;
    bool any = false;
    size_t total = 0;
    char buffer[4096];
    while (total < kMaxPerDrain && in->CanRead())
    {
        in->Read(buffer, sizeof(buffer));
        const size_t got = in->LastRead();
        if (got == 0)
            break;
        any = true;
        total += got;
        Feed(buffer, got, lines);
    }
    return any;
}

void LineReader::Feed(const char* data, size_t size, std::vector<wxString>& lines)
{
    for (size_t i = 0; i < size; ++i)
    {
        const char c = data[i];
        if (c == '\n' || c == '\r')
            Emit(lines);
        else
            m_partial += c;
    }
    // A line that never ends must not grow without bound.
    if (m_partial.size() > 64 * 1024)
        Emit(lines);
}

void LineReader::Flush(std::vector<wxString>& lines)
{
    Emit(lines);
}

void LineReader::Emit(std::vector<wxString>& lines)
{
    if (m_partial.empty())
        return;
    const wxString line = Decode(m_partial);
    m_partial.clear();
    lines.push_back(line);

    m_tail += line;
    m_tail += '\n';
    if (m_tail.length() > kTailLimit)
        m_tail = m_tail.Right(kTailLimit);
}
