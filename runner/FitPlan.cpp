#include "runner/FitPlan.h"

#include "runner/ArgVector.h"
#include "runner/TimeText.h"

#include <algorithm>
#include <cmath>

namespace
{
// Every codec here takes -b:v and, but for Xvid, has a rate control that
// can be given the statistics of a first pass. Xvid's second pass lands at a
// third of the bitrate asked and keeps its size when asked for more, so Xvid
// encodes in single passes and the encodes that close in do the rest. Not
// here: copying (the stream keeps its own size), no video, and SVT-AV1,
// whose FFmpeg wrapper of this generation has no second pass and misses a
// bitrate by far.
const FitCodec kFitCodecs[] = {
    {"libx264", 2, PassStyle::PassFlag},
    {"libx265", 2, PassStyle::X265Params},
    {"libvpx", 2, PassStyle::PassFlag},
    {"libvpx-vp9", 2, PassStyle::PassFlag},
    {"libtheora", 2, PassStyle::PassFlag},
    {"libxvid", 1, PassStyle::PassFlag},
    {"mpeg4", 2, PassStyle::PassFlag},
    {"msmpeg4v2", 2, PassStyle::PassFlag},
    {"msmpeg4v3", 2, PassStyle::PassFlag},
    {"h263p", 2, PassStyle::PassFlag},
    {"wmv1", 2, PassStyle::PassFlag},
    {"wmv2", 2, PassStyle::PassFlag},
};

struct ContainerCost
{
    const char* extension;
    double header;    // bytes
    double perSecond; // bytes per second of span
};

// Measured on short clips at 25 frames and ~45 audio packets a second,
// rounded up: MP4's index and sample tables, Matroska's block and cluster
// headers, AVI's chunk headers and index, FLV's tag headers, Ogg's pages,
// ASF's packets (which pad).
const ContainerCost kContainerCosts[] = {
    {"mp4", 4096, 900},  {"mov", 4096, 900},   {"3gp", 4096, 900}, {"m4v", 4096, 900},
    {"mkv", 4096, 700},  {"webm", 4096, 700},  {"avi", 8192, 1200}, {"flv", 2048, 1200},
    {"ogg", 4096, 1500}, {"ogv", 4096, 1500},  {"wmv", 8192, 2500},
    {nullptr, 8192, 2500}, // any other container: the most that any of them costs
};

// Audio at a quality level: the codec, the option that sets the level as
// written after the quality rewriting, and about what it gives per channel.
struct AudioRate
{
    const char* codec;    // the audio argument string starts with it
    const char* option;   // nullptr: the codec's default
    double perChannel;    // bits per second
};

const AudioRate kAudioRates[] = {
    {"-c:a libvorbis", "-q:a 10", 250000}, {"-c:a libvorbis", "-q:a 5", 80000},
    {"-c:a libvorbis", "-q:a 1", 40000},   {"-c:a libvorbis", nullptr, 80000},
    {"-c:a libmp3lame", "-q:a 0", 160000}, {"-c:a libmp3lame", "-q:a 4", 90000},
    {"-c:a libmp3lame", "-q:a 9", 40000},  {"-c:a libmp3lame", nullptr, 80000},
    {"-c:a ac3", nullptr, 96000},          {"-c:a wmav1", nullptr, 64000},
    {"-c:a wmav2", nullptr, 64000},        {"-c:a adpcm_ima_wav", nullptr, 192000},
    // Lossless: about the most that 16-bit sound at 48 kHz gives.
    {"-c:a flac", nullptr, 700000},        {"-c:a alac", nullptr, 700000},
    {"-c:a aac", nullptr, 64000},          {"-c:a libopus", nullptr, 48000},
};

// Encoders of audio keep their bitrate on average, a little above at times.
const double kAudioCushion = 1.03;

wxString CodecWord(const wxString& videoArgs)
{
    const ArgVector words = SplitOptions(videoArgs);
    for (size_t i = 0; i + 1 < words.size(); ++i)
    {
        if (words[i].text == "-c:v" || words[i].text == "-vcodec")
            return words[i + 1].text;
    }
    return wxString();
}

// The number after `option` in `options` ("-b:a 128k" -> 128000).
bool OptionBitrate(const wxString& options, const wxString& option, double* bitrate)
{
    const ArgVector words = SplitOptions(options);
    for (size_t i = 0; i + 1 < words.size(); ++i)
    {
        if (words[i].text != option)
            continue;
        const wxString value = words[i + 1].text;
        double n = ReadNumber(value);
        if (value.EndsWith("k") || value.EndsWith("K"))
            n *= 1000;
        else if (value.EndsWith("M"))
            n *= 1000000;
        *bitrate = n;
        return n > 0;
    }
    return false;
}

bool HasOption(const wxString& options, const wxString& option)
{
    const ArgVector want = SplitOptions(option);
    const ArgVector words = SplitOptions(options);
    for (size_t i = 0; i + want.size() <= words.size(); ++i)
    {
        bool all = true;
        for (size_t j = 0; j < want.size() && all; ++j)
            all = words[i + j].text == want[j].text;
        if (all)
            return true;
    }
    return false;
}

// A value inside x265's "key=value:key=value" parameters: the folder of the
// statistics comes from $TMPDIR and may hold any of the separators.
wxString X265Value(const wxString& text)
{
    return BackslashBefore(text, ":=\\'");
}

// What the file holds besides the picture: the container's overhead and the
// sound, for the request's span (at least a tenth of a second).
double FixedBytes(const FitRequest& r)
{
    const double span = std::max(r.spanSec, 0.1);
    return ContainerOverhead(r.extension, span) + r.audioBitrate * span / 8;
}

double PayloadRoom(const FitRequest& r, double aim)
{
    return r.targetBytes * aim - FixedBytes(r);
}
}

const FitCodec* FindFitCodec(const wxString& videoArgs)
{
    const wxString word = CodecWord(videoArgs);
    for (const FitCodec& codec : kFitCodecs)
    {
        if (word == codec.name)
            return &codec;
    }
    return nullptr;
}

double ContainerOverhead(const wxString& extension, double seconds)
{
    for (const ContainerCost& cost : kContainerCosts)
    {
        if (!cost.extension || extension.Lower() == cost.extension)
            return cost.header + cost.perSecond * std::max(0.0, seconds);
    }
    return 0;
}

FitPlan PlanFit(const FitRequest& request)
{
    FitPlan plan;
    const FitCodec* codec = FindFitCodec(request.videoArgs);
    plan.passes = codec ? codec->passes : 1;
    const double span = std::max(request.spanSec, 0.1);

    const double smallest = (FixedBytes(request) + kFloorVideoBitrate * span / 8) / kFirstAim;
    // Written and read back in hundredths of a MB, so the size the message
    // names is one that this plan accepts.
    plan.smallestBytes = std::ceil(smallest / 10000) * 10000;

    const double room = PayloadRoom(request, kFirstAim) * 8 / span;
    // A target at the smallest size lands on the floor itself; rounding
    // must not turn it away.
    plan.refused = !codec || room + 1e-6 < kFloorVideoBitrate;
    plan.videoBitrate = plan.refused ? 0 : std::max(kFloorVideoBitrate, std::floor(room));
    return plan;
}

double CorrectedBitrate(const FitRequest& request, double bitrate, double measuredBytes)
{
    const double videoMade = measuredBytes - FixedBytes(request);
    const double videoRoom = PayloadRoom(request, kCorrectionAim);
    double corrected;
    if (videoMade <= 0)
        corrected = bitrate * kCorrectionAim; // the overhead was underrated: aim lower all the same
    else
        corrected = bitrate * std::min(videoRoom / videoMade, kCorrectionAim);
    corrected = std::floor(corrected);
    return corrected < kFloorVideoBitrate ? 0 : corrected;
}

double NextBitrate(const FitRequest& request, const std::vector<FitTry>& tries)
{
    const FitTry* under = nullptr; // within the target, at the highest bitrate
    const FitTry* over = nullptr;  // above it, at the lowest
    const FitTry* largest = nullptr;
    for (const FitTry& t : tries)
    {
        if (t.bytes > request.targetBytes)
        {
            if (!over || t.bitrate < over->bitrate)
                over = &t;
            continue;
        }
        if (t.bytes <= 0)
            continue;
        if (!under || t.bitrate > under->bitrate)
            under = &t;
        if (!largest || t.bytes > largest->bytes)
            largest = &t;
    }
    if (largest && largest->bytes >= request.targetBytes * kFillShare)
        return 0;
    if (static_cast<int>(tries.size()) >= kMostEncodes || (!under && !over))
        return 0;
    if (over && !under)
        return CorrectedBitrate(request, over->bitrate, over->bytes);

    double next;
    const double aim = request.targetBytes * (kFillShare + 1) / 2;
    if (over)
    {
        // Sizes grow with the bitrate, though not in proportion: read the
        // bitrate for the aim off the line between the two.
        if (over->bitrate <= under->bitrate || over->bytes <= under->bytes)
            return 0;
        next = under->bitrate +
               (aim - under->bytes) * (over->bitrate - under->bitrate) / (over->bytes - under->bytes);
        next = std::min(next, over->bitrate - 1);
    }
    else
    {
        // Only too small so far. A source that gave no more for a higher
        // bitrate has no more to give.
        for (const FitTry& t : tries)
        {
            if (&t != under && t.bitrate < under->bitrate && under->bytes < t.bytes * 1.05)
                return 0;
        }
        const double fixed = FixedBytes(request);
        const double videoMade = under->bytes - fixed;
        if (videoMade <= 0)
            return 0;
        // At most four times as much: a file far below its target is one
        // whose picture takes little at any bitrate.
        next = under->bitrate * std::min((aim - fixed) / videoMade, 4.0);
    }
    next = std::floor(next);
    return next > under->bitrate && next >= kFloorVideoBitrate ? next : 0;
}

wxString PassOptions(const FitCodec& codec, double videoBitrate, int pass, int passes,
                     const wxString& statsPrefix)
{
    wxString options = wxString::Format(" -b:v %.0f", videoBitrate);
    if (passes < 2)
        return options;
    // x265 analyses its first pass as thoroughly as the encode unless told
    // otherwise: three times the time for the same statistics.
    if (codec.style == PassStyle::X265Params)
        options << " -x265-params "
                << "\"" << EscapeQuotedValue(wxString::Format("pass=%d:stats=%s%s", pass,
                                                             X265Value(statsPrefix + ".log"),
                                                             pass == 1 ? ":slow-firstpass=0" : ""))
                << "\"";
    else
        options << wxString::Format(" -pass %d -passlogfile \"", pass) << EscapeQuotedValue(statsPrefix) << "\"";
    return options;
}

wxString FormatMegabytes(double bytes)
{
    wxString text = wxString::FromCDouble(bytes / 1000000.0, 2);
    if (text.Contains("."))
    {
        while (text.EndsWith("0"))
            text.RemoveLast();
        if (text.EndsWith("."))
            text.RemoveLast();
    }
    return text;
}

double ParseMegabytes(const wxString& text)
{
    wxString t = wxString(text).Trim().Trim(false);
    if (t.empty())
        return 0;
    bool point = false;
    bool digit = false;
    for (wxUniChar c : t)
    {
        if (c == '.' && !point)
            point = true;
        else if (c >= '0' && c <= '9')
            digit = true;
        else
            return 0;
    }
    if (!digit)
        return 0;
    const double megabytes = ReadNumber(t);
    // Below one byte there is nothing to convert into; beyond a petabyte is a typo.
    if (!(megabytes * 1000000 >= 1) || megabytes > 1e9)
        return 0;
    return megabytes * 1000000;
}

double EstimatedAudioBitrate(const wxString& audioArgs, const wxString& extraArgs)
{
    if (audioArgs.empty() || HasOption(audioArgs, "-an"))
        return 0;
    if (HasOption(audioArgs, "-c:a copy"))
        return -1;
    double bitrate = 0;
    if (OptionBitrate(extraArgs, "-b:a", &bitrate) || OptionBitrate(audioArgs, "-b:a", &bitrate))
        return bitrate * kAudioCushion;
    double channels = 2;
    OptionBitrate(extraArgs, "-ac", &channels);
    const double ch = std::max(1.0, channels);
    const AudioRate* fallback = nullptr;
    for (const AudioRate& rate : kAudioRates)
    {
        if (!HasOption(audioArgs, rate.codec))
            continue;
        if (rate.option && HasOption(extraArgs, rate.option))
            return rate.perChannel * ch * kAudioCushion;
        if (!rate.option && !fallback)
            fallback = &rate;
    }
    // An unknown codec: as much as the most generous lossy one.
    return (fallback ? fallback->perChannel : 192000) * ch * kAudioCushion;
}
