// The command lines of the four kinds of tool runs, as argument vectors.
// Pure: no windows, only the job's values and the installation folder.
#pragma once

#include "runner/ArgVector.h"
#include "runner/ProbeResult.h"

#include <vector>

// Installed tools, relative to the installation folder.
extern const char* const kFfprobeTool;
extern const char* const kFfmpegTool;
extern const char* const kMplayerTool;
// The font handed to FFmpeg's drawtext, relative to the installation folder
// (tools run with that folder as their working folder).
extern const char* const kSubtitleFont;

struct ConversionJob
{
    wxString source;     // full path of the file to convert
    wxString folder;     // output folder
    wxString extension;  // target extension, without the dot
    wxString extraArgs;
    wxString audioArgs;
    wxString videoArgs;
    int startSec = 0;
    float spanSec = 0;   // 0: the whole file (no -ss and -t)
    // The end is the file's own end: FFmpeg is given no -t, so the fraction
    // of the last second that the whole-second positions cannot express is
    // kept. The start still applies.
    bool toFileEnd = false;
    // The source's streams as the probe found them (empty: not known), and
    // whether the format is one of a device's, which plays one audio track.
    std::vector<ProbeStream> streams;
    bool deviceFormat = false;
    // The converted file takes its source's modification time.
    bool keepDates = true;
    // A size the converted file must not exceed, in bytes (0: none). Such a
    // job runs through FitSizeRun, which adds the bitrate and pass options.
    double targetBytes = 0;
};

struct MappingTarget;
// The target of a job's stream mapping, from its extension, its device flag
// and its split options.
MappingTarget MappingTargetOf(const ConversionJob& job, const ArgVector& options);

ArgVector ProbeCommand(const wxString& path);
ArgVector PreviewCommand(unsigned long windowId, int startSec, const wxString& path);
ArgVector WarmUpCommand();
ArgVector ConversionCommand(const ConversionJob& job, const wxString& outputPath);
ArgVector CropDetectCommand(const wxString& path, const wxString& picture);

// "folder/name_Converted.ext", or with counter > 0 "folder/name_001_Converted.ext".
wxString OutputPath(const wxString& folder, const wxString& name,
                    const wxString& extension, int counter);

// The output name with `counter` (0: the plain name), the source's name
// shortened where needed so that the name and its temporary fit the file
// system's limit.
wxString NumberedOutputPath(const wxString& folder, const wxString& source,
                            const wxString& extension, int counter);

// The first output name that no file (or folder) holds yet; *counter gets the
// counter used (0 for the plain name).
wxString ChooseOutputPath(const wxString& folder, const wxString& source,
                          const wxString& extension, int* counter = nullptr);

// Where a conversion's output goes: `folder`, or the relative `subFolder`
// inside it. A sub-folder that could lead out of `folder` (absolute, or with
// a ".." part) is not used.
wxString JobFolder(const wxString& folder, const wxString& subFolder);
