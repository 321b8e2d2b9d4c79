#include "runner/FitFacts.h"

#include "app/AppPaths.h"
#include "runner/CommandLines.h"
#include "runner/Execute.h"
#include "runner/TimeText.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/arrstr.h>
#include <wx/file.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace
{
// The window waits for these reads, so none may take long: FFprobe is
// stopped after this many seconds (coreutils' timeout, always there on
// Debian), and the sound's packets are summed over the start of the file
// only.
const char* const kTimeLimit = "10";
const double kScannedSeconds = 120;

// Runs FFprobe with `options` on `path`, its report written into `report`
// (never through a pipe, so a long report cannot stall it); the report's
// lines, empty when it failed or ran out of time.
wxArrayString Probe(const wxString& path, const wxString& options, const wxString& report)
{
    wxArrayString lines;
    const wxString ffprobe = AppPaths::Installed(kFfprobeTool);
    if (!wxFileName::IsFileExecutable(ffprobe))
        return lines;
    ArgVector argv;
    AppendArg(argv, "/usr/bin/timeout");
    AppendOptions(argv, "-k 2");
    AppendArg(argv, kTimeLimit);
    AppendArg(argv, ffprobe);
    AppendOptions(argv, "-v error");
    AppendOptions(argv, options);
    AppendArg(argv, "-o");
    AppendArg(argv, report, true);
    AppendArg(argv, "-i");
    AppendArg(argv, wxFileName(path).GetAbsolutePath(), true);
    if (ExecuteTool(argv, wxEXEC_SYNC | wxEXEC_NOEVENTS, nullptr) != 0)
    {
        if (wxFileExists(report))
            wxRemoveFile(report);
        return lines;
    }
    wxFile file;
    wxString text;
    if (wxFileExists(report) && file.Open(report) && file.ReadAll(&text))
        lines = wxSplit(text.Trim(), '\n');
    wxRemoveFile(report);
    return lines;
}

bool ValueOf(const wxArrayString& lines, const wxString& key, double* value)
{
    for (const wxString& line : lines)
    {
        if (line.StartsWith(key + "="))
        {
            const wxString text = line.Mid(key.length() + 1);
            if (text.empty() || !(text[0] >= '0' && text[0] <= '9'))
                return false;
            *value = ReadNumber(text);
            return true;
        }
    }
    return false;
}
}

SourceFacts MeasureSource(const wxString& path, const wxString& scratchDir)
{
    SourceFacts facts;
    const wxString report = scratchDir + "/probe.txt";
    const wxArrayString header =
        Probe(path, "-show_entries format=duration -of default=nw=1", report);
    facts.ok = ValueOf(header, "duration", &facts.duration) && facts.duration > 0;
    if (!facts.ok)
        return facts;

    const wxArrayString audio = Probe(
        path, "-select_streams a:0 -show_entries stream=codec_type,bit_rate -of default=nw=1", report);
    bool hasAudio = false;
    for (const wxString& line : audio)
        hasAudio = hasAudio || line == "codec_type=audio";
    if (!hasAudio)
        return facts;
    if (ValueOf(audio, "bit_rate", &facts.audioBitrate) && facts.audioBitrate > 0)
        return facts;

    // Matroska and others keep no bitrate in the header: the packets of
    // the file's start tell.
    const wxArrayString packets = Probe(
        path,
        wxString::Format("-read_intervals %%+%.0f -select_streams a:0 -show_entries packet=size -of csv=p=0",
                         kScannedSeconds),
        report);
    double bytes = 0;
    for (const wxString& line : packets)
        bytes += ReadNumber(line);
    facts.audioBitrate = bytes * 8 / std::min(facts.duration, kScannedSeconds);
    return facts;
}

wxString MakePrivateFolder(const wxString& prefix)
{
    std::string pattern = std::string((prefix + "XXXXXX").fn_str());
    if (!mkdtemp(pattern.data()))
        return wxString();
    return wxString(pattern.c_str(), wxConvFile);
}
