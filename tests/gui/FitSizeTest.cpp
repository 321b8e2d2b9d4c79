// Converting to a target size with the real FFmpeg: sources with and without
// the detail to fill a size, whole and trimmed spans, sound encoded or
// copied, four video codecs. Every result is at most the target, and at
// least 90 % of it where the source has the detail; a size that cannot work
// is refused with the smallest one that does, and that one works. Then the
// same through the window: the settings dialog's entry and Convert.
#include "mainwin/FileList.h"
#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"
#include "mainwin/Presets.h"
#include "runner/FitPlan.h"
#include "runner/FitSizeRun.h"
#include "settings/CodecRules.h"
#include "tests/gui/SettingsDriver.h"
#include "tests/support/Gui.h"
#include "tests/support/Install.h"
#include "tests/support/TableRow.h"
#include "runner/TimeText.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/progdlg.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{
// Small sources, short and at 160x120, so that the passes stay quick.
struct Source
{
    const char* name;
    const char* picture; // a lavfi graph
    const char* sound;   // how the source's sound is encoded
};

const Source kSources[] = {
    // Every pixel new in every frame: fills any size.
    {"noise.mkv", "nullsrc=s=160x120:r=25:d=5,geq=lum='random(1)*255':cb=128:cr=128", "-c:a aac -b:a 96k"},
    // One picture held: far less than a size asks for.
    {"still.mp4", "testsrc=s=160x120:r=25:d=5,trim=end_frame=1,tpad=stop=124:stop_mode=clone",
     "-c:a aac -b:a 96k"},
    {"clip3.mkv", "testsrc2=s=160x120:r=25:d=3,noise=alls=60:allf=t+u", "-c:a libmp3lame -b:a 96k"},
    {"long.mkv", "testsrc2=s=160x120:r=25:d=10,noise=alls=60:allf=t+u", "-c:a libmp3lame -b:a 128k"},
};

wxString SourcePath(const char* name)
{
    static TempFolder media("fitmedia");
    const wxString path = media.Path(name);
    if (wxFileExists(path))
        return path;
    for (const Source& s : kSources)
    {
        if (wxString(s.name) != name)
            continue;
        std::vector<std::string> argv = {"ffmpeg", "-v", "error", "-f", "lavfi", "-i", s.picture, "-f", "lavfi",
                                         "-i", "sine=frequency=440:sample_rate=44100:duration=10",
                                         "-shortest", "-c:v", "libx264", "-preset", "ultrafast", "-qp", "0",
                                         "-pix_fmt", "yuv420p"};
        const wxArrayString sound = wxSplit(s.sound, ' ');
        for (const wxString& word : sound)
            argv.push_back(word.ToStdString());
        argv.push_back(path.ToStdString());
        EXPECT_EQ(0, RunProgram(argv)) << name;
    }
    return path;
}

// Writes down what the run tells the window.
class FitView : public RunView
{
public:
    void ShowProbe(long, const ProbeResult&) override {}
    void ProbeEnded(long, const wxString&) override {}
    void ShowErrorMarker(long, const ErrorMarker&) override {}
    void ShowRowState(long, RowState state) override { states.push_back(state); }
    void ShowConversionTime(long, float seconds) override { times.push_back(seconds); }
    void ShowPreviewPosition(const wxString&, int) override {}
    void ReportFailure(const RunFailure& failure) override { failures.push_back(failure); }
    void RunEnded(MPlayer* run) override
    {
        if (FitSizeRun* fit = dynamic_cast<FitSizeRun*>(run))
        {
            passes = fit->PassesTaken();
            finalPath = fit->FinalPath();
        }
        ++ended;
    }
    wxWindow* DialogParent() override { return nullptr; }

    std::vector<RowState> states;
    std::vector<float> times;
    std::vector<RunFailure> failures;
    int passes = 0;
    int ended = 0;
    wxString finalPath;
};

struct FitCase
{
    const char* name;
    const char* source;
    const char* videoArgs;
    const char* extension;
    const char* audioArgs;
    const char* extraArgs; // after the quality rewriting
    double targetMB;
    int startSec;
    float spanSec;         // 0: the whole file
    bool detailed;         // the source can fill the target
};

const FitCase kCases[] = {
    {"noiseH264Aac", "noise.mkv", "-c:v libx264", "mp4", "-c:a aac -strict -2", " -b:a 64k -ac 2", 0.35, 0, 0,
     true},
    {"noiseH265Opus", "noise.mkv", "-c:v libx265", "mkv", "-c:a libopus", " -b:a 48k -ac 2", 0.3, 0, 0, true},
    {"noiseVp9Opus", "noise.mkv", "-c:v libvpx-vp9", "webm", "-c:a libopus", " -b:a 48k -ac 2", 0.3, 0, 0, true},
    {"stillH264Copy", "still.mp4", "-c:v libx264", "mp4", "-c:a copy", " -ac 2", 0.3, 0, 0, false},
    {"clipMpeg4Aac", "clip3.mkv", "-c:v mpeg4", "avi", "-c:a aac -strict -2", " -b:a 64k -ac 2", 0.25, 0, 0, true},
    // MPEG-4 misses by far: its correction lands near half the target, and
    // an encode between the two closes in.
    {"tightMpeg4Mp3", "clip3.mkv", "-c:v mpeg4", "avi", "-c:a libmp3lame", " -q:a 4 -ac 2", 0.15, 0, 0, true},
    {"clipXvidMp3", "clip3.mkv", "-c:v libxvid", "avi", "-c:a libmp3lame", " -q:a 4 -ac 2", 0.25, 0, 0, true},
    {"trimmedH264Copy", "long.mkv", "-c:v libx264", "mkv", "-c:a copy", " -ac 2", 0.2, 4, 3, true},
    {"trimmedVp9Opus", "long.mkv", "-c:v libvpx-vp9", "webm", "-c:a libopus", " -b:a 48k -ac 2", 0.15, 4, 3, true},
};

void PrintTo(const FitCase& c, std::ostream* os)
{
    *os << c.name;
}

ConversionJob JobOf(const FitCase& c)
{
    ConversionJob job;
    job.extension = c.extension;
    job.videoArgs = c.videoArgs;
    job.audioArgs = c.audioArgs;
    job.extraArgs = c.extraArgs;
    job.startSec = c.startSec;
    job.spanSec = c.spanSec;
    job.targetBytes = c.targetMB * 1e6;
    return job;
}

bool IsEmptyFolder(const wxString& dir)
{
    wxDir d(dir);
    return d.IsOpened() && !d.HasFiles() && !d.HasSubDirs();
}

class FitSize : public testing::Test
{
protected:
    void SetUp() override
    {
        // The passes' statistics go to the temporary folder: this one, so
        // the test sees that they go.
        m_tmp = std::make_unique<TempFolder>("fittmp");
        const char* old = getenv("TMPDIR");
        m_oldTmp = old ? old : "";
        m_hadTmp = old != nullptr;
        setenv("TMPDIR", m_tmp->Dir().utf8_str(), 1);
        m_out = std::make_unique<TempFolder>("fitout");
    }

    void TearDown() override
    {
        if (m_hadTmp)
            setenv("TMPDIR", m_oldTmp.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

    // Runs the job as a batch runs it (no dialog of its own) to its end.
    void Convert(const wxString& source, const ConversionJob& job)
    {
        MPlayer* run = NewConversionController(&m_view, source, job);
        run->SetRowId(3);
        run->SetOwnProgressDialog(false);
        ASSERT_TRUE(run->Run(RUN_CONVERT, m_out->Dir()));
        ASSERT_TRUE(WaitFor([&] { return m_view.ended > 0 && MPlayer::LiveCount() == 0; }, 240000));
        Pump(50);
    }

    TestInstall m_install;
    FitView m_view;
    std::unique_ptr<TempFolder> m_tmp;
    std::unique_ptr<TempFolder> m_out;
    std::string m_oldTmp;
    bool m_hadTmp = false;
};

class FitSizeTable : public FitSize, public testing::WithParamInterface<FitCase>
{
};

TEST_P(FitSizeTable, LandsWithinTheTarget)
{
    const FitCase& c = GetParam();
    const wxString source = SourcePath(c.source);
    const ConversionJob job = JobOf(c);
    ASSERT_EQ("", FitSizeRefusal(job, source));
    Convert(source, job);

    ASSERT_TRUE(m_view.failures.empty()) << m_view.failures[0].reason << "\n" << m_view.failures[0].commandLine;
    ASSERT_FALSE(m_view.states.empty());
    EXPECT_EQ(RowState::Converting, m_view.states.front());
    EXPECT_EQ(RowState::Finished, m_view.states.back());
    EXPECT_EQ(2u, m_view.states.size()) << "the passes' own states reached the row";

    const wxString output = m_out->Path(wxFileName(source).GetName() + "_Converted." + c.extension);
    ASSERT_EQ(output, m_view.finalPath);
    const double size = wxFileName::GetSize(output).ToDouble();
    const double target = c.targetMB * 1e6;
    RecordProperty("reached", wxString::Format("%.0f of %.0f in %d passes", size, target, m_view.passes).ToStdString());
    EXPECT_LE(size, target) << "passes " << m_view.passes;
    if (c.detailed)
    {
        EXPECT_GE(size, 0.9 * target) << "passes " << m_view.passes;
    }
    // The codec's planned passes (an analysis pass and the encode, or the
    // encode alone), then up to the encodes that close in.
    const int planned = FindFitCodec(c.videoArgs)->passes;
    EXPECT_GE(m_view.passes, planned);
    EXPECT_LE(m_view.passes, planned - 1 + kMostEncodes);

    // The span asked for, with its sound.
    const MediaInfo info = ProbeMedia(output);
    EXPECT_NEAR(c.spanSec > 0 ? c.spanSec : (wxString(c.source) == "clip3.mkv" ? 3.0 : 5.0), info.duration, 0.3);
    EXPECT_FALSE(info.audioCodec.empty());

    // One bar over every pass: it never goes back while the passes are the
    // planned ones, and stays within the span.
    const float span = c.spanSec > 0 ? c.spanSec : static_cast<float>(info.duration);
    for (size_t i = 0; i < m_view.times.size(); ++i)
    {
        EXPECT_LE(m_view.times[i], span + 0.5f);
        if (i > 0 && m_view.passes == planned)
        {
            EXPECT_GE(m_view.times[i], m_view.times[i - 1]) << "at report " << i;
        }
    }

    // Nothing but the converted file is left: no pass's file, no folder of
    // the passes, no statistics.
    wxArrayString left;
    wxDir::GetAllFiles(m_out->Dir(), &left, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    EXPECT_EQ(1u, left.size()) << wxJoin(left, ' ');
    wxDir out(m_out->Dir());
    wxString sub;
    EXPECT_FALSE(out.GetFirst(&sub, wxEmptyString, wxDIR_DIRS | wxDIR_HIDDEN)) << sub;
    EXPECT_TRUE(IsEmptyFolder(m_tmp->Dir()));
}

INSTANTIATE_TEST_SUITE_P(Sources, FitSizeTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FitCase>& info) { return info.param.name; });

// The number in "... the smallest size that works for this file is 0.12 MB."
double NamedSmallest(const wxString& refusal)
{
    return ParseMegabytes(refusal.BeforeLast(' ').AfterLast(' '));
}

TEST_F(FitSize, ARefusalNamesASizeThatWorks)
{
    const wxString source = SourcePath("noise.mkv");
    ConversionJob job = JobOf(RowNamed(kCases, "noiseH264Aac"));
    job.targetBytes = 0.02e6;
    const wxString refusal = FitSizeRefusal(job, source);
    ASSERT_TRUE(refusal.Contains("smallest size that works")) << refusal;
    const double smallest = NamedSmallest(refusal);
    ASSERT_GT(smallest, job.targetBytes) << refusal;

    job.targetBytes = smallest;
    EXPECT_EQ("", FitSizeRefusal(job, source));
    Convert(source, job);
    ASSERT_TRUE(m_view.failures.empty()) << m_view.failures[0].reason;
    EXPECT_LE(wxFileName::GetSize(m_view.finalPath).ToDouble(), smallest);
}

TEST_F(FitSize, SoundLargerThanTheTargetIsRefused)
{
    const wxString source = SourcePath("long.mkv");
    ConversionJob job = JobOf(RowNamed(kCases, "trimmedH264Copy")); // the sound copied: 128 kbit/s for 3 s
    job.targetBytes = 0.04e6;
    const wxString refusal = FitSizeRefusal(job, source);
    ASSERT_TRUE(refusal.Contains("smallest size that works")) << refusal;
    // The sound alone is 48 kB.
    EXPECT_GT(NamedSmallest(refusal), 0.048e6) << refusal;
}

// x265 reads its statistics' place from "key=value:..." parameters; a
// temporary folder whose name holds those separators still works.
TEST_F(FitSize, X265PassesWorkInAnOddlyNamedTemporaryFolder)
{
    const wxString odd = m_tmp->Path("a:b=c'd");
    ASSERT_TRUE(wxMkdir(odd, 0700));
    setenv("TMPDIR", odd.utf8_str(), 1);
    Convert(SourcePath("noise.mkv"), JobOf(RowNamed(kCases, "noiseH265Opus")));

    ASSERT_TRUE(m_view.failures.empty()) << m_view.failures[0].reason << "\n" << m_view.failures[0].output;
    EXPECT_LE(wxFileName::GetSize(m_view.finalPath).ToDouble(), RowNamed(kCases, "noiseH265Opus").targetMB * 1e6);
    // The statistics went where they were meant to, and went: nothing is
    // left beside the folder or in it.
    EXPECT_TRUE(IsEmptyFolder(odd));
    wxArrayString left;
    wxDir::GetAllFiles(m_tmp->Dir(), &left, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    EXPECT_EQ(0u, left.size()) << wxJoin(left, ' ');
}

// The window waits for what the size needs to know of a file, but not for
// ever: an FFprobe that hangs is stopped and the file is refused.
TEST_F(FitSize, AProbeThatHangsIsStoppedAndTheFileRefused)
{
    const wxString source = SourcePath("noise.mkv");
    const wxString pidFile = m_tmp->Path("ffprobe.pid");
    m_install.FakeTool("conv/ffprobe", "echo $$ > '" + std::string(pidFile.utf8_str()) + "'\nexec sleep 600");
    const wxString refusal = FitSizeRefusal(JobOf(RowNamed(kCases, "noiseH264Aac")), source);
    EXPECT_EQ("The length of 'noise' could not be read, so it cannot be fitted to a size.", refusal);

    std::string pid;
    RunProgram({"cat", std::string(pidFile.utf8_str())}, &pid);
    ASSERT_FALSE(pid.empty());
    EXPECT_TRUE(WaitFor([&] { return kill(std::stoi(pid), 0) != 0; }, 5000)) << "the hanging FFprobe lives on";
}

// FFmpeg that writes a file larger than it was asked for: the real one,
// then padding added to its encodes (every one, or only the first).
void OvershootingFfmpeg(TestInstall& install, const wxString& log, bool onlyFirst)
{
    const std::string mark = std::string(log.utf8_str()) + ".padded";
    install.FakeTool("conv/ffmpeg",
                     "for last; do :; done\n"
                     "echo \"$*\" >> '" + std::string(log.utf8_str()) + "'\n"
                     "/usr/bin/ffmpeg \"$@\" || exit $?\n"
                     "case \"$*\" in *\"-pass 1\"*) exit 0;; esac\n" +
                         (onlyFirst ? "[ -e '" + mark + "' ] && exit 0\n" : std::string()) +
                         "touch '" + mark + "'\n"
                         "head -c 250000 /dev/zero >> \"$last\"");
}

// The -b:v values of the encodes (not the first passes) in the log.
std::vector<double> EncodeBitrates(const wxString& log)
{
    std::string text;
    RunProgram({"cat", std::string(log.utf8_str())}, &text);
    std::vector<double> rates;
    for (const wxString& line : wxSplit(wxString::FromUTF8(text), '\n'))
    {
        if (line.Contains("-pass 2"))
            rates.push_back(ReadNumber(line.Mid(line.Find("-b:v ") + 5)));
    }
    return rates;
}

TEST_F(FitSize, AFileAboveTheTargetIsEncodedOnceMoreAtALowerBitrate)
{
    const wxString log = m_tmp->Path("ffmpeg.log");
    OvershootingFfmpeg(m_install, log, true);
    const wxString source = SourcePath("noise.mkv");
    Convert(source, JobOf(RowNamed(kCases, "noiseH264Aac")));

    ASSERT_TRUE(m_view.failures.empty()) << m_view.failures[0].reason;
    EXPECT_EQ(RowState::Finished, m_view.states.back());
    // The correction, taken from a padded miss, lands well below; one more
    // encode goes between the two. (How close it comes says nothing here:
    // no bitrate predicts the padding.)
    EXPECT_LE(wxFileName::GetSize(m_view.finalPath).ToDouble(), 0.35e6);
    const std::vector<double> rates = EncodeBitrates(log);
    ASSERT_EQ(static_cast<size_t>(m_view.passes - 1), rates.size());
    ASSERT_GE(rates.size(), 2u);
    EXPECT_LT(rates[1], rates[0] * 0.8) << "the padding was a third of the target";
    if (rates.size() == 3)
    {
        EXPECT_GT(rates[2], rates[1]);
        EXPECT_LT(rates[2], rates[0]);
    }
    // Each added pass counts in the bar: it goes back once for each.
    int drops = 0;
    for (size_t i = 1; i < m_view.times.size(); ++i)
        drops += m_view.times[i] < m_view.times[i - 1] ? 1 : 0;
    EXPECT_LE(drops, m_view.passes - 2);
}

TEST_F(FitSize, AFileStillAboveTheTargetIsNotKept)
{
    const wxString log = m_tmp->Path("ffmpeg.log");
    OvershootingFfmpeg(m_install, log, false);
    Convert(SourcePath("noise.mkv"), JobOf(RowNamed(kCases, "noiseH264Aac")));

    EXPECT_EQ(RowState::Failed, m_view.states.back());
    ASSERT_EQ(1u, m_view.failures.size());
    EXPECT_TRUE(m_view.failures[0].reason.Contains("above the target of 0.35 MB")) << m_view.failures[0].reason;
    EXPECT_EQ(1 + kMostEncodes, m_view.passes);
    EXPECT_TRUE(IsEmptyFolder(m_out->Dir()));
    wxArrayString tmp;
    wxDir::GetAllFiles(m_tmp->Dir(), &tmp, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    EXPECT_EQ(2u, tmp.size()) << "only the log and its mark: " << wxJoin(tmp, ' ');
}

// A later encode that fails leaves the file already made within the target.
TEST_F(FitSize, AFailedLaterEncodeKeepsTheFileWithinTheTarget)
{
    const wxString log = m_tmp->Path("ffmpeg.log");
    const std::string logPath(log.utf8_str());
    // The first encode padded far above the target, the correction real,
    // the encode after it failing.
    m_install.FakeTool("conv/ffmpeg",
                       "for last; do :; done\n"
                       "echo \"$*\" >> '" + logPath + "'\n"
                       "n=$(grep -c -- '-pass 2' '" + logPath + "')\n"
                       "[ \"$n\" -ge 3 ] && { echo 'simulated failure' >&2; exit 1; }\n"
                       "/usr/bin/ffmpeg \"$@\" || exit $?\n"
                       "[ \"$n\" -eq 1 ] && head -c 250000 /dev/zero >> \"$last\"\n"
                       "exit 0");
    Convert(SourcePath("noise.mkv"), JobOf(RowNamed(kCases, "noiseH264Aac")));

    ASSERT_TRUE(m_view.failures.empty()) << m_view.failures[0].reason;
    EXPECT_EQ(RowState::Finished, m_view.states.back());
    EXPECT_EQ(4, m_view.passes);
    EXPECT_LE(wxFileName::GetSize(m_view.finalPath).ToDouble(), 0.35e6);
    wxArrayString left;
    wxDir::GetAllFiles(m_out->Dir(), &left, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    EXPECT_EQ(1u, left.size()) << wxJoin(left, ' ');
}

// An older codec that cannot go as low as the target asks: FFmpeg gives up
// on the bitrate, and the message says what to change.
TEST_F(FitSize, AnOlderCodecThatCannotGoSoLowSaysSo)
{
    ConversionJob job = JobOf(RowNamed(kCases, "noiseH264Aac"));
    job.videoArgs = "-c:v mpeg4";
    job.extension = "avi";
    job.targetBytes = 0.2e6;
    Convert(SourcePath("noise.mkv"), job);

    EXPECT_EQ(RowState::Failed, m_view.states.back());
    ASSERT_EQ(1u, m_view.failures.size());
    EXPECT_TRUE(m_view.failures[0].reason.Contains("cannot be made as small as 0.2 MB with this video codec"))
        << m_view.failures[0].reason;
    EXPECT_TRUE(m_view.failures[0].output.Contains("bitrate too low")) << m_view.failures[0].output;
    EXPECT_TRUE(IsEmptyFolder(m_out->Dir()));
    EXPECT_TRUE(IsEmptyFolder(m_tmp->Dir()));
}

// The settings dialog and Convert, as a user meets them.
class ExpectSizeEntry : public wxModalExpectation
{
public:
    ExpectSizeEntry(const wxString& value, int answer = wxID_OK) : m_value(value), m_answer(answer) {}

protected:
    int Invoke(wxDialog* dialog) const override
    {
        wxTextEntryDialog* entry = dynamic_cast<wxTextEntryDialog*>(dialog);
        if (!entry)
            return wxID_NONE;
        EXPECT_EQ("Target size", entry->GetTitle());
        EXPECT_EQ("25", entry->GetValue());
        entry->SetValue(m_value);
        return m_answer;
    }
    wxString GetDefaultDescription() const override { return "size entry \"" + m_value + "\""; }

private:
    wxString m_value;
    int m_answer;
};

class FitSizeWindow : public SettingsTest
{
};

TEST_F(FitSizeWindow, TheEntryIsOfferedOnlyForCodecsThatEncodeToABitrate)
{
    AddAndSelect(TestClip("offer.avi", 1));
    Configure(
        [](CustomSettings& s) {
            const wxString fit = "Fit a size...";
            EXPECT_EQ(wxNOT_FOUND, s.m_videoQualityCombo->FindString(fit)) << "Same Codec";
            for (size_t i = 0; i < kVideoCodecCount; ++i)
            {
                const wxString label = kVideoCodecs[i].label;
                if (label == "Same Codec" || label == "No Video")
                    continue;
                // An audio codec that the video's container takes, picked first.
                Choose(s.m_videoCodecCombo, "Same Codec");
                const Pairing rule = kVideoCodecs[i].rule;
                Choose(s.m_audioCodecCombo,
                       rule == Pairing::Ogg ? ".ogg (vorbis)" : rule == Pairing::WebM ? ".opus" : ".aac");
                Choose(s.m_videoCodecCombo, label);
                if (s.m_videoCodecCombo->GetValue() != label)
                    continue; // a container turned the pick back
                EXPECT_EQ(CanFitSize(kVideoCodecs[i].args), s.m_videoQualityCombo->FindString(fit) == 3) << label;
            }
        },
        wxID_CANCEL);
}

TEST_F(FitSizeWindow, ATypedSizeIsShownAndAnythingElseTurnsTheBoxBack)
{
    AddAndSelect(TestClip("typed.avi", 1));
    wxTEST_DIALOG(Click(m_frame, ID_ADVANCED), WithSettings([](CustomSettings& s) {
                      Choose(s.m_videoCodecCombo, ".mkv (h265)");
                      Choose(s.m_videoQualityCombo, "Medium");
                      Choose(s.m_videoQualityCombo, "Fit a size...");
                      EXPECT_EQ("Medium", s.m_videoQualityCombo->GetValue()) << "refused";
                      Choose(s.m_videoQualityCombo, "Fit a size...");
                      EXPECT_EQ("Medium", s.m_videoQualityCombo->GetValue()) << "cancelled";
                      Choose(s.m_videoQualityCombo, "Fit a size...");
                      EXPECT_EQ("Fit a size...", s.m_videoQualityCombo->GetValue());
                      EXPECT_EQ("mkv (h265) - Custom Setting (3 MB)", s.m_frame->m_formatText->GetValue());
                      // A codec that cannot aim at a size takes the entry and the size away.
                      Choose(s.m_videoCodecCombo, ".mkv (av1)");
                      EXPECT_EQ("Preserve Quality", s.m_videoQualityCombo->GetValue());
                      EXPECT_EQ(wxNOT_FOUND, s.m_videoQualityCombo->FindString("Fit a size..."));
                      EXPECT_EQ("mkv (av1) - Custom Setting", s.m_frame->m_formatText->GetValue());
                      Choose(s.m_videoCodecCombo, ".mkv (h265)");
                      Choose(s.m_videoQualityCombo, "Fit a size...");
                  }),
                  ExpectSizeEntry("0"),
                  ExpectMessage("Target size", "Please type a size in MB above 0, for example 25 or 7.5."),
                  ExpectSizeEntry("12.5", wxID_CANCEL), ExpectSizeEntry("3"), ExpectSizeEntry(" 7.5 "));
    EXPECT_EQ("mkv (h265) - Custom Setting (7.5 MB)", m_frame->m_formatText->GetValue());
    EXPECT_EQ("mkv", m_frame->m_extension);
    EXPECT_DOUBLE_EQ(7.5e6, m_frame->m_targetBytes);
    EXPECT_FALSE(m_frame->m_extraArgs.Contains("-q:v")) << m_frame->m_extraArgs;
    EXPECT_FALSE(m_frame->m_extraArgs.Contains("-crf")) << m_frame->m_extraArgs;

    // A preset afterwards has no size.
    Click(m_frame, kPresets[0].id);
    EXPECT_EQ(0, m_frame->m_targetBytes);
}

TEST_F(FitSizeWindow, ConvertMeetsTheSizeOrNamesTheSmallestThatWorks)
{
    const wxString source = SourcePath("noise.mkv");
    const long row = AddAndSelect(source);
    auto chooseSize = [&](const wxString& megabytes) {
        wxTEST_DIALOG(Click(m_frame, ID_ADVANCED), WithSettings([](CustomSettings& s) {
                          Choose(s.m_audioCodecCombo, ".aac");
                          Choose(s.m_videoCodecCombo, ".mp4 (libx264)");
                          Choose(s.m_videoQualityCombo, "Fit a size...");
                      }),
                      ExpectSizeEntry(megabytes));
    };
    TempFolder out("fitwindow");
    ChooseFolder(out.Dir());

    chooseSize("0.01");
    ConversionJob job = m_frame->SelectedJob();
    const wxString refusal = FitSizeRefusal(job, source);
    ASSERT_FALSE(refusal.empty());
    wxTEST_DIALOG(Click(m_frame, ID_CONVERT), ExpectMessage("Target size", refusal));
    EXPECT_FALSE(m_frame->m_converting);
    EXPECT_EQ("ready", Cell(row, COL_STATUS));

    chooseSize("0.4");
    Select(row);
    Click(m_frame, ID_CONVERT);
    // One dialog for all passes.
    EXPECT_TRUE(WaitFor([&] { return m_frame->m_conversion && m_frame->m_conversion->GetProgressDialog(); }, 5000));
    EXPECT_TRUE(WaitIdle(240000));
    Pump(50);
    EXPECT_EQ("finished", Cell(row, COL_STATUS));
    const wxString output = out.Path("noise_Converted.mp4");
    ASSERT_TRUE(wxFileExists(output));
    const double size = wxFileName::GetSize(output).ToDouble();
    EXPECT_LE(size, 0.4e6);
    EXPECT_GE(size, 0.36e6);
}
}

namespace
{
// Hidden entries too: the passes' folder starts with a dot.
size_t EntriesIn(const wxString& dir)
{
    wxDir d(dir);
    size_t n = 0;
    wxString name;
    for (bool more = d.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); more;
         more = d.GetNext(&name))
        ++n;
    return n;
}

// Any message box: its text is kept.
class FitSizeBatch : public FitSizeWindow
{
protected:
    void SetUp() override
    {
        FitSizeWindow::SetUp();
        const char* old = getenv("TMPDIR");
        m_hadTmp = old != nullptr;
        m_oldTmp = old ? old : "";
        setenv("TMPDIR", m_tmp.Dir().utf8_str(), 1);
    }
    void TearDown() override
    {
        if (m_hadTmp)
            setenv("TMPDIR", m_oldTmp.c_str(), 1);
        else
            unsetenv("TMPDIR");
        FitSizeWindow::TearDown();
    }
    void ChooseSize(const char* video, const char* audio, const wxString& megabytes)
    {
        wxTEST_DIALOG(Click(m_frame, ID_ADVANCED), WithSettings([&](CustomSettings& s) {
                          Choose(s.m_audioCodecCombo, audio);
                          Choose(s.m_videoCodecCombo, video);
                          Choose(s.m_videoQualityCombo, "Fit a size...");
                      }),
                      ExpectSizeEntry(megabytes));
    }

    TempFolder m_tmp{"fitwintmp"};
    TempFolder m_out{"fitwinout"};
    bool m_hadTmp = false;
    std::string m_oldTmp;
};
}

TEST_F(FitSizeBatch, CancelDuringThePassesLeavesNothing)
{
    const long row = AddAndSelect(SourcePath("long.mkv"));
    ChooseFolder(m_out.Dir());
    ChooseSize(".webm (vp9)", ".opus", "0.5");
    Select(row);
    Click(m_frame, ID_CONVERT);
    wxProgressDialog* dialog = nullptr;
    ASSERT_TRUE(WaitFor([&] { return m_frame->m_conversion && (dialog = m_frame->m_conversion->GetProgressDialog()); },
                        10000));
    // The first pass is at work in its folder beside the output.
    ASSERT_TRUE(WaitFor([&] { return EntriesIn(m_out.Dir()) == 1 && LiveChildCount() > 0; }, 10000));
    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    cancel.SetEventObject(dialog);
    dialog->GetEventHandler()->ProcessEvent(cancel);

    ASSERT_TRUE(WaitIdle(10000));
    EXPECT_TRUE(WaitFor([] { return LiveChildCount() == 0; }, 5000)) << "a pass's FFmpeg was left running";
    Pump(100);
    EXPECT_EQ("cancelled", Cell(row, COL_STATUS));
    EXPECT_EQ(0u, EntriesIn(m_out.Dir()));
    EXPECT_EQ(0u, EntriesIn(m_tmp.Dir()));
}

TEST_F(FitSizeBatch, ConvertAllFitsEveryFileOrRefusesBeforeItStarts)
{
    AddAndSelect(SourcePath("noise.mkv"));
    AddAndSelect(SourcePath("clip3.mkv"));
    ChooseFolder(m_out.Dir());

    // Too small for both: one message naming each file's smallest size.
    ChooseSize(".mp4 (libx264)", ".aac", "0.02");
    ShownMessage message;
    wxTEST_DIALOG(Menu(m_frame, ID_CONVERT_ALL), CaptureMessage(&message));
    EXPECT_EQ("Target size", message.title);
    const wxString shown = message.text;
    EXPECT_EQ(2u, wxSplit(shown, '\n').size() / 2 + 1) << shown;
    EXPECT_TRUE(shown.Contains("'noise'") && shown.Contains("'clip3'")) << shown;
    EXPECT_FALSE(m_frame->m_batch);
    EXPECT_EQ(0u, EntriesIn(m_out.Dir()));

    ChooseSize(".mp4 (libx264)", ".aac", "0.3");
    auto convertAll = [&] {
        Menu(m_frame, ID_CONVERT_ALL);
        EXPECT_TRUE(WaitFor([&] { return !m_frame->m_batch && MPlayer::LiveCount() == 0; }, 240000));
    };
    wxTEST_DIALOG(convertAll(), ExpectMessage("Convert all", "Converted: 2 of 2 files.\nFailed: 0."));
    for (const char* name : {"noise_Converted.mp4", "clip3_Converted.mp4"})
    {
        const double size = wxFileName::GetSize(m_out.Path(name)).ToDouble();
        EXPECT_LE(size, 0.3e6) << name;
        EXPECT_GE(size, 0.27e6) << name;
    }
    EXPECT_EQ(2u, EntriesIn(m_out.Dir()));
    EXPECT_EQ(0u, EntriesIn(m_tmp.Dir()));
}
