// Everything the program remembers between starts, behind typed accessors:
// read once when the program starts, written whole each time a value
// changes, in "$XDG_CONFIG_HOME/tarnwick/settings.ini" (~/.config when
// unset).
//
// A file that is too large or unreadable is ignored (one line on standard
// error); a file that cannot be written leaves the values for this run only
// (one line on standard error). Neither ever shows a box: remembering is a
// convenience, and a conversion never waits for it.
#pragma once

#include <wx/string.h>

#include <memory>

class wxFileConfig;

// The chosen format: a preset button, or the custom settings the user
// confirmed with the label they gave the format box.
struct RememberedFormat
{
    int preset = 0; // the preset button's id; 0 for custom settings
    wxString label;
    wxString extension;
    wxString videoArgs;
    wxString audioArgs;
    wxString extraArgs;

    bool IsChosen() const { return preset != 0 || !extension.empty(); }
    bool operator==(const RememberedFormat& other) const
    {
        return preset == other.preset && label == other.label && extension == other.extension &&
               videoArgs == other.videoArgs && audioArgs == other.audioArgs && extraArgs == other.extraArgs;
    }
};

class Configuration
{
public:
    // The program's one configuration, read at the first call.
    static Configuration& Get();
    // Reads the file again (the program starts: tests that start a new
    // program point XDG_CONFIG_HOME elsewhere first).
    static void Reload();

    // A configuration kept in `file`.
    explicit Configuration(const wxString& file);
    ~Configuration();

    // The output folder chosen last; empty when none was chosen.
    wxString OutputFolder() const;
    void SetOutputFolder(const wxString& folder);

    RememberedFormat Format() const;
    void SetFormat(const RememberedFormat& format);

    bool SaveNextToSource() const;
    void SetSaveNextToSource(bool on);

    // "Simultaneous conversions...": the stored number, `fallback` when none
    // is stored (the caller caps it).
    long SimultaneousConversions(long fallback) const;
    void SetSimultaneousConversions(long count);

    // Converted files keep their source's modification time (default on).
    bool KeepOriginalDates() const;
    void SetKeepOriginalDates(bool on);

    // Where this configuration lives.
    const wxString& File() const { return m_file; }
    // The largest file that is read; a larger one is ignored.
    static const long kMaxFileBytes = 64 * 1024;
    // "$XDG_CONFIG_HOME/tarnwick/settings.ini".
    static wxString DefaultFile();

private:
    void Read();
    // Writes the whole file through a temporary beside it and a rename, so
    // the file is either the old one or the new one, never a part.
    void Save();

    wxString m_file;
    std::unique_ptr<wxFileConfig> m_config;
    bool m_saveFailReported = false;
};
