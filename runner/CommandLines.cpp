#include "runner/CommandLines.h"

#include "app/AppPaths.h"
#include "runner/FilterChain.h"
#include "runner/StreamMapping.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <cstring>

const char* const kFfprobeTool = "conv/ffprobe";
const char* const kFfmpegTool = "conv/ffmpeg";
const char* const kMplayerTool = "mply/mplayer";
const char* const kSubtitleFont = "mply/subfont.ttf";

namespace
{
// A source path that could be read as an option or a protocol ("-x.mp4",
// "http:x") is made absolute, so the tool can only take it for a file.
wxString AsFileArgument(const wxString& path)
{
    wxFileName name(path);
    if (!path.empty() && !name.IsAbsolute())
        name.MakeAbsolute();
    return path.empty() ? path : name.GetFullPath();
}
}

MappingTarget MappingTargetOf(const ConversionJob& job, const ArgVector& options)
{
    const auto has = [&](const char* option) {
        return std::any_of(options.begin(), options.end(), [&](const Arg& a) { return a.text == option; });
    };
    MappingTarget target;
    target.extension = job.extension;
    target.device = job.deviceFormat;
    target.noVideo = has("-vn");
    target.noAudio = has("-an");
    target.filteredVideo = has("-filter_complex");
    return target;
}

ArgVector ProbeCommand(const wxString& path)
{
    ArgVector argv;
    AppendArg(argv, AppPaths::Installed(kFfprobeTool));
    // Only the fields the list and the conversion need, as JSON: the text of
    // a tag cannot pass for one of them.
    AppendOptions(argv, "-loglevel error -of json -show_entries");
    AppendArg(argv, "format=format_name,duration:stream=index,codec_type,codec_name:"
                    "stream_disposition=default,attached_pic:stream_tags=language,title:chapter=id");
    AppendArg(argv, AsFileArgument(path), true);
    return argv;
}

ArgVector PreviewCommand(unsigned long windowId, int startSec, const wxString& path)
{
    ArgVector argv;
    AppendArg(argv, AppPaths::Installed(kMplayerTool));
    AppendOptions(argv, "-msglevel all=5");
    AppendArg(argv, "-wid");
    AppendArg(argv, wxString::Format("%lu", windowId));
    // X11 needs software zoom to fit the picture into the panel.
    AppendOptions(argv, "-vo xv,x11 -zoom");
    AppendArg(argv, "-ss");
    AppendArg(argv, wxString::Format("%d", startSec));
    AppendArg(argv, AsFileArgument(path), true);
    return argv;
}

ArgVector WarmUpCommand()
{
    ArgVector argv;
    AppendArg(argv, AppPaths::Installed(kMplayerTool));
    return argv;
}

ArgVector ConversionCommand(const ConversionJob& job, const wxString& outputPath)
{
    ArgVector options;
    AppendOptions(options, job.extraArgs);
    AppendOptions(options, job.audioArgs);
    AppendOptions(options, job.videoArgs);

    // What of the source is kept: the format's options stay as they are,
    // the stream maps come after them.
    const StreamMapping mapping = MapStreams(job.streams, MappingTargetOf(job, options));
    if (mapping.keepsCover)
        options.erase(std::remove_if(options.begin(), options.end(), [](const Arg& a) { return a.text == "-vn"; }),
                      options.end());

    ArgVector argv;
    AppendArg(argv, AppPaths::Installed(kFfmpegTool));
    AppendArg(argv, "-i");
    AppendArg(argv, AsFileArgument(job.source), true);
    for (Arg& a : JoinVideoFilters(options))
        argv.push_back(std::move(a));
    argv.insert(argv.end(), mapping.args.begin(), mapping.args.end());
    if (job.spanSec > 0)
    {
        AppendArg(argv, "-ss");
        AppendArg(argv, wxString::FromCDouble(job.startSec, 6));
        if (!job.toFileEnd)
        {
            AppendArg(argv, "-t");
            AppendArg(argv, wxString::FromCDouble(job.spanSec, 6));
        }
    }
    AppendArg(argv, "-y");
    AppendArg(argv, outputPath, true);
    return argv;
}

ArgVector CropDetectCommand(const wxString& path, const wxString& picture)
{
    ArgVector argv;
    AppendArg(argv, AppPaths::Installed(kFfmpegTool));
    AppendArg(argv, "-i");
    AppendArg(argv, AsFileArgument(path), true);
    AppendArg(argv, "-vf");
    AppendArg(argv, "select='isnan(prev_selected_t)+gte(t-prev_selected_t,1)',cropdetect=24:2:0", true);
    AppendOptions(argv, "-ss 10 -t 1 -an -y");
    AppendArg(argv, picture);
    return argv;
}

wxString OutputPath(const wxString& folder, const wxString& name,
                    const wxString& extension, int counter)
{
    if (counter <= 0)
        return wxString::Format("%s/%s_Converted.%s", folder, name, extension);
    return wxString::Format("%s/%s_%03d_Converted.%s", folder, name, counter, extension);
}

namespace
{
// The longest file name (in bytes) that Linux file systems take.
const size_t kMaxNameBytes = 255;

// What the hidden temporary adds to an output name: a leading "." and ".part"
// before the extension.
const size_t kTemporaryBytes = 6;

// The output's file name, and its temporary, must fit that limit together
// with its suffix, or FFmpeg cannot create it: a long source name loses
// letters at its end (whole letters, never half of one).
wxString FittingName(const wxString& name, const wxString& extension, int counter)
{
    const size_t suffixBytes =
        strlen(OutputPath(wxString(), wxString(), extension, counter).Mid(1).utf8_str()) + kTemporaryBytes;
    wxString fitted = name;
    while (!fitted.empty() && strlen(fitted.utf8_str()) + suffixBytes > kMaxNameBytes)
        fitted.RemoveLast();
    return fitted;
}
}

wxString NumberedOutputPath(const wxString& folder, const wxString& source,
                            const wxString& extension, int counter)
{
    return OutputPath(folder, FittingName(wxFileName(source).GetName(), extension, counter), extension, counter);
}

wxString ChooseOutputPath(const wxString& folder, const wxString& source,
                          const wxString& extension, int* counter)
{
    int n = 0;
    wxString path = NumberedOutputPath(folder, source, extension, n);
    while (wxFileName::Exists(path, wxFILE_EXISTS_ANY))
    {
        ++n;
        path = NumberedOutputPath(folder, source, extension, n);
    }
    if (counter)
        *counter = n;
    return path;
}

wxString JobFolder(const wxString& folder, const wxString& subFolder)
{
    if (subFolder.empty() || subFolder.StartsWith("/"))
        return folder;
    wxStringTokenizer parts(subFolder, "/", wxTOKEN_STRTOK);
    while (parts.HasMoreTokens())
    {
        if (parts.GetNextToken() == "..")
            return folder;
    }
    wxString joined = folder;
    if (!joined.EndsWith("/"))
        joined << "/";
    return joined + subFolder;
}
