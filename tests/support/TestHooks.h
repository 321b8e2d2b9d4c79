// Dialogs in tests: every modal dialog is answered by an expectation
// (wxTEST_DIALOG with wxExpectModal). A dialog nobody expected fails the
// test and is cancelled, instead of waiting for a click that never comes.
#pragma once

#include <gtest/gtest.h>
#include <wx/modalhook.h>
#include <wx/string.h>

class wxTestingModalHook;

#define wxTEST_DIALOG_HOOK_CLASS FailingModalHook
class FailingModalHook;

#include <wx/testing.h>

class FailingModalHook : public wxTestingModalHook
{
public:
    FailingModalHook(const char* file = nullptr, int line = 0, const char* func = nullptr)
        : wxTestingModalHook(file, line, func), m_where(file ? file : "?"), m_line(line)
    {
    }

protected:
    int Enter(wxDialog* dialog) override
    {
        const int answer = wxTestingModalHook::Enter(dialog);
        return answer == wxID_NONE ? wxID_CANCEL : answer;
    }

    void ReportFailure(const wxString& message) override
    {
        ADD_FAILURE_AT(m_where, m_line) << message.utf8_str().data();
    }

private:
    const char* m_where;
    int m_line;
};
