/*
 * Keeps the remembered values in an in-memory wxFileConfig that is filled from the settings file.
 * Get makes the one instance lazily and Reload replaces it. Read checks the file's type, size and
 * encoding, keeps only group and entry lines, and parses them. Each setter compares with the
 * current value and only then writes and calls Save. Save streams the whole config to a temporary
 * beside the file, syncs it and renames it over the file.
 */
#include "app/Configuration.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/arrstr.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/sstream.h>
#include <wx/stdpaths.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const char* const kOutputFolder = "/Output/Folder";
const char* const kSaveNext = "/Output/SaveNextToSource";
const char* const kKeepDates = "/Output/KeepOriginalDates";
const char* const kSimultaneous = "/Batch/SimultaneousConversions";
const char* const kPreset = "/Format/Preset";
const char* const kLabel = "/Format/Label";
const char* const kExtension = "/Format/Extension";
const char* const kVideo = "/Format/Video";
const char* const kAudio = "/Format/Audio";
const char* const kExtra = "/Format/Extra";

// Reload replaces the object held here, so a reference from Get kept across Reload refers to a
// destroyed object.
std::unique_ptr<Configuration>& Instance()
{
    static std::unique_ptr<Configuration> instance;
    return instance;
}

std::unique_ptr<wxFileConfig> EmptyConfig()
{
    // With empty names and no file style flags, the config reads and writes no file itself; Read
    // and Save move its text in and out through streams.
    return std::make_unique<wxFileConfig>(wxEmptyString, wxEmptyString, wxEmptyString, wxEmptyString, 0);
}

void Complain(const wxString& what)
{
    std::fprintf(stderr, "tarnwick: %s\n", static_cast<const char*>(what.utf8_str()));
}

// An extension becomes part of output names: letters and digits only.
bool IsPlainExtension(const wxString& extension)
{
    // At most 16 ASCII letters or digits: "mkv" passes, while "tar.gz" fails on the dot.
    if (extension.empty() || extension.length() > 16)
        return false;
    for (wxUniChar c : extension)
    {
        if (!(c.IsAscii() && std::isalnum(static_cast<unsigned char>(c.GetValue()))))
            return false;
    }
    return true;
}
}

Configuration& Configuration::Get()
{
    if (!Instance())
        Instance() = std::make_unique<Configuration>(DefaultFile());
    return *Instance();
}

void Configuration::Reload()
{
    Instance() = std::make_unique<Configuration>(DefaultFile());
}

wxString Configuration::DefaultFile()
{
    wxStandardPaths& paths = wxStandardPaths::Get();
    // The layout is set on the shared wxStandardPaths object before asking, so the user config
    // folder follows the XDG rules.
    paths.SetFileLayout(wxStandardPaths::FileLayout_XDG);
    return paths.GetUserConfigDir() + "/tarnwick/settings.ini";
}

Configuration::Configuration(const wxString& file) : m_file(file), m_config(EmptyConfig())
{
    // When Read gives up, m_config stays the empty config, so every accessor returns its default.
    Read();
}

Configuration::~Configuration() = default;

void Configuration::Read()
{
    const wxCharBuffer name = m_file.fn_str();
    // O_NONBLOCK keeps the open from waiting on a FIFO; fstat then turns away anything that is not
    // a regular file.
    const int fd = open(name.data(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return; // nothing remembered yet
    struct stat info{};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        close(fd);
        Complain(wxString::Format("%s is not a regular file; it is ignored", m_file));
        return;
    }
    // The size is checked again while reading, since the file may grow after fstat.
    if (info.st_size > kMaxFileBytes)
    {
        close(fd);
        Complain(wxString::Format("%s is larger than %ld bytes; it is ignored", m_file, kMaxFileBytes));
        return;
    }
    std::string text;
    char buffer[4096];
    // Reading stops once more than the limit is held: a 65537-byte file passes 16 reads of 4096
    // bytes (65536), reads once more and is then refused.
    for (ssize_t got; (got = read(fd, buffer, sizeof(buffer))) > 0 && text.size() <= size_t(kMaxFileBytes);)
        text.append(buffer, static_cast<size_t>(got));
    close(fd);
    if (text.size() > size_t(kMaxFileBytes))
    {
        Complain(wxString::Format("%s is larger than %ld bytes; it is ignored", m_file, kMaxFileBytes));
        return;
    }
    const wxString content = wxString::FromUTF8(text.data(), text.size());
    // FromUTF8 gives an empty string for bytes that are not valid UTF-8, so emptiness only means
    // failure when there were bytes.
    if (content.empty() && !text.empty())
    {
        Complain(wxString::Format("%s is not UTF-8 text; it is ignored", m_file));
        return;
    }
    // Only lines of the file's own kinds reach the parser: it complains
    // about (and asserts on) others, and none of that may reach the user.
    wxString kept;
    // A '\0' escape means no escape character. "[Output]" and "Folder=/x" are kept; "[]", "=x" and
    // "# note" are dropped.
    for (const wxString& line : wxSplit(content, '\n', '\0'))
    {
        const wxString trimmed = wxString(line).Trim(false).Trim(true);
        const int equals = trimmed.Find('=');
        const bool group = trimmed.StartsWith("[") && trimmed.EndsWith("]") && trimmed.length() > 2;
        const bool entry = equals > 0 && !trimmed.Left(equals).Trim(true).empty() && !trimmed.StartsWith("[");
        if (group || entry)
            kept << trimmed << '\n';
    }
    wxLogNull quiet;
    wxStringInputStream in(kept);
    m_config = std::make_unique<wxFileConfig>(in);
}

void Configuration::Save()
{
    const wxFileName target(m_file);
    wxString why;
    {
        wxLogNull quiet; // the reason is told below, once, on standard error
        // Mkdir fails on an existing folder, so DirExists tells that case apart from a real
        // failure.
        if (!wxFileName::Mkdir(target.GetPath(), 0700, wxPATH_MKDIR_FULL) && !wxFileName::DirExists(target.GetPath()))
            why = "cannot make its folder";
    }
    if (why.empty())
    {
        wxStringOutputStream out;
        m_config->Save(out);
        const wxScopedCharBuffer bytes = out.GetString().utf8_str();
        // The temporary sits in the same folder so the rename stays within one file system;
        // mkostemp writes its real name back into pattern.
        const wxString temporary = m_file + ".XXXXXX";
        wxCharBuffer pattern = temporary.fn_str();
        const int fd = mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0)
            why = std::strerror(errno);
        else
        {
            bool written = true;
            // Repeats partial writes and stops at the first write that returns zero or an error.
            for (size_t done = 0; written && done < bytes.length();)
            {
                const ssize_t put = write(fd, bytes.data() + done, bytes.length() - done);
                written = put > 0;
                done += put > 0 ? size_t(put) : 0;
            }
            // fsync comes before rename so the new bytes are on disk before they replace the old
            // file.
            written = written && fsync(fd) == 0;
            if (!written)
                why = std::strerror(errno);
            close(fd);
            if (written && rename(pattern.data(), m_file.fn_str()) != 0)
            {
                why = std::strerror(errno);
                written = false;
            }
            // A temporary that was not renamed is removed, so failures leave no stray files.
            if (!written)
                unlink(pattern.data());
        }
    }
    if (!why.empty() && !m_saveFailReported)
    {
        // Once per run: the values still hold for this run.
        m_saveFailReported = true;
        Complain(wxString::Format("cannot write %s (%s); choices are kept until the program ends", m_file, why));
    }
    // A success resets the flag, so a later failure is reported again.
    if (why.empty())
        m_saveFailReported = false;
}

wxString Configuration::OutputFolder() const
{
    return m_config->Read(kOutputFolder, wxString());
}

void Configuration::SetOutputFolder(const wxString& folder)
{
    if (OutputFolder() == folder)
        return;
    m_config->Write(kOutputFolder, folder);
    Save();
}

RememberedFormat Configuration::Format() const
{
    RememberedFormat format;
    format.preset = static_cast<int>(m_config->ReadLong(kPreset, 0));
    format.label = m_config->Read(kLabel, wxString());
    format.extension = m_config->Read(kExtension, wxString());
    format.videoArgs = m_config->Read(kVideo, wxString());
    format.audioArgs = m_config->Read(kAudio, wxString());
    format.extraArgs = m_config->Read(kExtra, wxString());
    // A custom format whose extension is not plain is treated as unchosen: the default has preset
    // 0 and an empty extension.
    if (format.preset == 0 && !IsPlainExtension(format.extension))
        return RememberedFormat(); // not one the program wrote
    return format;
}

void Configuration::SetFormat(const RememberedFormat& format)
{
    if (Format() == format)
        return;
    // Deleting the group first removes the custom keys when a preset is chosen, since a preset
    // writes only its id.
    m_config->DeleteGroup("/Format");
    m_config->Write(kPreset, static_cast<long>(format.preset));
    if (format.preset == 0)
    {
        m_config->Write(kLabel, format.label);
        m_config->Write(kExtension, format.extension);
        m_config->Write(kVideo, format.videoArgs);
        m_config->Write(kAudio, format.audioArgs);
        m_config->Write(kExtra, format.extraArgs);
    }
    Save();
}

bool Configuration::SaveNextToSource() const
{
    return m_config->ReadBool(kSaveNext, false);
}

void Configuration::SetSaveNextToSource(bool on)
{
    if (SaveNextToSource() == on)
        return;
    m_config->Write(kSaveNext, on);
    Save();
}

long Configuration::SimultaneousConversions(long fallback) const
{
    return m_config->ReadLong(kSimultaneous, fallback);
}

void Configuration::SetSimultaneousConversions(long count)
{
    // HasEntry matters when nothing is stored: SimultaneousConversions(0) then returns 0, and
    // without the check a count of 0 would be skipped and never written.
    if (m_config->HasEntry(kSimultaneous) && SimultaneousConversions(0) == count)
        return;
    m_config->Write(kSimultaneous, count);
    Save();
}

bool Configuration::KeepOriginalDates() const
{
    return m_config->ReadBool(kKeepDates, true);
}

void Configuration::SetKeepOriginalDates(bool on)
{
    // Same reason: the default is true, so setting true with nothing stored still writes it.
    if (m_config->HasEntry(kKeepDates) && KeepOriginalDates() == on)
        return;
    m_config->Write(kKeepDates, on);
    Save();
}
