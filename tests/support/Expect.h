// Expectations for the dialogs the program shows, for use inside
// wxTEST_DIALOG(...): a message box with its caption and text, a file or
// folder chooser given a path, a text entry given a value.
#pragma once

#include "tests/support/TestHooks.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

// What a message box shows: a toolkit message box, or the box of a failed
// conversion (which offers details besides). `ok` is false for other dialogs.
struct ShownMessage
{
    bool ok = false;
    wxString title;
    wxString text;
    long style = 0;
    wxString details; // a failure's details; empty for a plain message box
};
ShownMessage ReadMessage(wxDialog* dialog);

// Answers a message box or a failure box with OK and keeps what it showed.
class CaptureMessage : public wxModalExpectation
{
public:
    explicit CaptureMessage(ShownMessage* shown) : m_shown(shown) {}

protected:
    int Invoke(wxDialog* dialog) const override
    {
        *m_shown = ReadMessage(dialog);
        return m_shown->ok ? wxID_OK : wxID_NONE;
    }
    wxString GetDefaultDescription() const override { return "a message box"; }

private:
    ShownMessage* m_shown;
};

class ExpectMessage : public wxModalExpectation
{
public:
    ExpectMessage(const wxString& caption, const wxString& text, int answer = wxID_OK, long icon = 0)
        : m_caption(caption), m_text(text), m_answer(answer), m_icon(icon)
    {
    }

protected:
    int Invoke(wxDialog* dialog) const override;
    wxString GetDefaultDescription() const override
    {
        return "message box \"" + m_caption + "\": \"" + m_text + "\"";
    }

private:
    wxString m_caption;
    wxString m_text;
    int m_answer;
    long m_icon;
};

// The box Convert shows for a row in error.
inline ExpectMessage ExpectRefusedFile()
{
    return ExpectMessage("Conversion Error...",
                         "Tarnwick cannot convert this file due\nto file corruption or invalid data.", wxID_OK,
                         wxICON_ERROR);
}

// The open-file chooser of "Add file": its prompt, a wildcard that offers
// every accepted extension, then `path` (or all of `paths`) selected.
class ExpectFile : public wxModalExpectation
{
public:
    explicit ExpectFile(const wxString& path, int answer = wxID_OK)
        : m_paths(1, &path), m_answer(answer)
    {
    }
    explicit ExpectFile(const wxArrayString& paths, int answer = wxID_OK) : m_paths(paths), m_answer(answer) {}

protected:
    int Invoke(wxDialog* dialog) const override;
    wxString GetDefaultDescription() const override { return "file chooser for " + wxJoin(m_paths, ' '); }
    virtual void CheckChooser(const wxFileDialog& chooser) const;

private:
    // A chooser that takes several files: each is selected, as a user
    // selects them with Ctrl held down.
    void SelectAll(wxFileDialog* chooser) const;

    wxArrayString m_paths;
    int m_answer;
};

// The chooser of the picture to embed.
class ExpectLogo : public ExpectFile
{
public:
    using ExpectFile::ExpectFile;

protected:
    void CheckChooser(const wxFileDialog& chooser) const override;
};

class ExpectFolder : public wxModalExpectation
{
public:
    // The chooser of "Save to" unless another prompt is given.
    explicit ExpectFolder(const wxString& path, int answer = wxID_OK,
                          const wxString& prompt = "Choose the directory/folder where\nyour converted file(s) will "
                                                   "be saved.")
        : m_path(path), m_answer(answer), m_prompt(prompt)
    {
    }

protected:
    int Invoke(wxDialog* dialog) const override;
    wxString GetDefaultDescription() const override { return "folder chooser for " + m_path; }

private:
    wxString m_path;
    int m_answer;
    wxString m_prompt;
};

// The embedded-text entry: its caption and prompt, then `value` typed.
class ExpectText : public wxModalExpectation
{
public:
    explicit ExpectText(const wxString& value, int answer = wxID_OK) : m_value(value), m_answer(answer) {}

protected:
    int Invoke(wxDialog* dialog) const override;
    wxString GetDefaultDescription() const override { return "text entry \"" + m_value + "\""; }

private:
    wxString m_value;
    int m_answer;
};

// Any dialog with this title, answered with `answer`.
class ExpectDialog : public wxModalExpectation
{
public:
    explicit ExpectDialog(const wxString& title, int answer = wxID_OK) : m_title(title), m_answer(answer) {}

protected:
    int Invoke(wxDialog* dialog) const override
    {
        EXPECT_EQ(m_title, dialog->GetTitle());
        return m_answer;
    }
    wxString GetDefaultDescription() const override { return "dialog \"" + m_title + "\""; }

private:
    wxString m_title;
    int m_answer;
};

// The summary of "Convert all" is a message box or a failure box like any other.
using CaptureSummary = CaptureMessage;

