// Planning a conversion to a target size: which codecs can aim at a size,
// the video bitrate that fills the target, the passes' options, the refusal
// with the smallest size that works, and the correction after a miss. Pure
// arithmetic and text: no windows, no tools.
#pragma once

#include <wx/string.h>

#include <vector>

// Below this video bitrate (bits per second) a picture is unusable, however
// small: a target that leaves less is refused.
constexpr double kFloorVideoBitrate = 64000;

// How the codec is told its pass.
enum class PassStyle
{
    PassFlag,   // FFmpeg's -pass and -passlogfile
    X265Params  // libx265 reads its pass from its own parameters
};

struct FitCodec
{
    const char* name;  // the word after -c:v
    int passes;        // 2: an analysis pass, then the encode
    PassStyle style;
};

// The codec of a video argument string ("-c:v libx264 ..."), when it can
// encode to a bitrate; nullptr for copy, no video and codecs that cannot.
const FitCodec* FindFitCodec(const wxString& videoArgs);
inline bool CanFitSize(const wxString& videoArgs) { return FindFitCodec(videoArgs) != nullptr; }

// What the container adds to the streams, in bytes, for a span of `seconds`:
// a header and index of fixed size and a part per second (per-frame and
// per-packet headers, index entries).
double ContainerOverhead(const wxString& extension, double seconds);

struct FitRequest
{
    double targetBytes = 0;
    double spanSec = 0;
    double audioBitrate = 0; // bits per second; 0 without audio
    wxString videoArgs;
    wxString extension;
};

struct FitPlan
{
    bool refused = false;
    double smallestBytes = 0;  // the smallest target this file can meet
    double videoBitrate = 0;   // bits per second
    int passes = 1;
};

// The share of the target aimed at: encoders miss by a few percent either
// way, and a miss upwards costs another pass.
constexpr double kFirstAim = 0.96;
constexpr double kCorrectionAim = 0.93;

FitPlan PlanFit(const FitRequest& request);

// The video bitrate for one more encode after the finished file measured
// `measuredBytes` at `bitrate`: the video's share of the miss is taken out.
// 0 when even the floor would not fit.
double CorrectedBitrate(const FitRequest& request, double bitrate, double measuredBytes);

// An encode made so far: its video bitrate and what the finished file measured.
struct FitTry
{
    double bitrate = 0;
    double bytes = 0;
};

// A file within the target that reaches this share of it is kept; below
// it, another encode closes in while encodes are left.
constexpr double kFillShare = 0.90;
// Encodes after the analysis pass, at most: the first, a correction and one
// that closes in from both sides.
constexpr int kMostEncodes = 3;

// The video bitrate of the next encode after `tries`, or 0 when no further
// encode is worth making: the largest file within the target fills it, the
// encodes are spent, the next would fall below the floor, or a higher
// bitrate no longer made the file larger (a source without the detail).
// With a try on each side of the target the bitrate is read off the line
// between the two nearest; with tries on one side only, the miss is taken
// out of (or added to) the video's share.
double NextBitrate(const FitRequest& request, const std::vector<FitTry>& tries);

// The options that go after the video codec's own arguments for pass `pass`
// (1-based) of `passes`, with the pass statistics under `statsPrefix`.
wxString PassOptions(const FitCodec& codec, double videoBitrate, int pass, int passes,
                     const wxString& statsPrefix);

// "25", "12.5", "0.35": a size in MB as the program writes it.
wxString FormatMegabytes(double bytes);
// The user's typed size: a number above 0, with a decimal point allowed.
// Returns bytes (1 MB = 1,000,000 bytes), 0 when the text is no such number.
double ParseMegabytes(const wxString& text);

// The audio bitrate the chosen audio arguments give (bits per second), from
// the codec, its quality option and the channels (-ac) in the extra
// arguments. 0 for no audio; -1 for copied audio, which must be measured.
double EstimatedAudioBitrate(const wxString& audioArgs, const wxString& extraArgs);
