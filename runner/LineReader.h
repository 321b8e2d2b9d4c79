// Reads a child's output stream without ever waiting for it.
//
// Whatever the stream holds right now is taken; complete lines (ended by
// "\n", "\r" or both) are handed out, an unfinished line waits for the next
// read. A bounded tail of the text is kept, to tell the user why a run failed.
#pragma once

#include <wx/stream.h>
#include <wx/string.h>

#include <string>
#include <vector>

class LineReader
{
public:
    // Reads what is available now and appends the complete, non-empty lines.
    // Returns true when anything was read.
    bool Drain(wxInputStream* in, std::vector<wxString>& lines);

    // Hands out an unfinished last line (used once the child has ended).
    void Flush(std::vector<wxString>& lines);

    // Splits already-read bytes; exposed for tests.
    void Feed(const char* data, size_t size, std::vector<wxString>& lines);

    const wxString& Tail() const { return m_tail; }

    static constexpr size_t kTailLimit = 4096;

private:
    void Emit(std::vector<wxString>& lines);

    std::string m_partial;
    wxString m_tail;
};
