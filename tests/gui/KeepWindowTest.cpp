// The window's side of keeping what a source holds: Convert and Convert all
// hand the probed streams to the conversion, the device formats keep one
// track, "Keep original dates" is on unless turned off and is remembered,
// and a failure's details show the added options.
#include "app/Configuration.h"
#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"
#include "runner/MPlayer.h"
#include "tests/support/FrameTest.h"
#include "tests/support/KeepFixtures.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/menu.h>
#include <wx/weakref.h>

#include <ctime>

namespace
{
const int kMp4 = 2006;
const int kPsp = 2011;
const int kMp3 = 2015;

class KeepWindow : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        m_out = std::make_unique<TempFolder>("out");
        ChooseFolder(m_out->Dir());
    }

    // Converts `row` with the format button `preset` into a folder of its
    // own and reads the result back.
    KeptContent ConvertRow(long row, int preset)
    {
        const wxString folder = m_out->Path(wxString::Format("%d", ++m_count));
        wxMkdir(folder);
        ChooseFolder(folder);
        Click(m_frame, preset);
        Select(row);
        ConvertAndWait();
        EXPECT_EQ("finished", Cell(row, 5));
        wxString name;
        wxDir(folder).GetFirst(&name);
        return ReadBack(folder + "/" + name);
    }

    std::unique_ptr<TempFolder> m_out;
    int m_count = 0;
};
}

TEST_F(KeepWindow, ConvertKeepsBothTracksTheSubtitlesAndTheCover)
{
    const long film = AddClip(KeepFixture("film.mkv"));
    const long song = AddClip(KeepFixture("song.flac"));
    ASSERT_EQ("ready", Cell(film, 5));
    EXPECT_EQ("matroska,webm", Cell(film, 3));
    EXPECT_EQ("0h 0m 2s", Cell(film, 4));

    const KeptContent mp4 = ConvertRow(film, kMp4);
    EXPECT_EQ(2, mp4.Count("audio"));
    EXPECT_EQ("mov_text", mp4.CodecOf("subtitle"));
    EXPECT_EQ(2, mp4.probe.chapterCount);

    // A device plays one track: the default one.
    const KeptContent psp = ConvertRow(film, kPsp);
    ASSERT_EQ(1, psp.Count("audio"));
    EXPECT_EQ("", psp.CodecOf("subtitle"));
    EXPECT_EQ("eng", psp.probe.streams[1].language);

    const KeptContent mp3 = ConvertRow(song, kMp3);
    EXPECT_TRUE(mp3.HasCover());
    EXPECT_EQ("The Album", mp3.Tag("album"));
}

TEST_F(KeepWindow, ConvertAllKeepsThemToo)
{
    AddClip(KeepFixture("film.mkv"));
    Click(m_frame, kMp4);
    ShownMessage summary;
    wxTEST_DIALOG(
        {
            Menu(m_frame, ID_CONVERT_ALL);
            EXPECT_TRUE(WaitFor([&] { return !m_frame->m_batch && MPlayer::LiveCount() == 0; }, 120000));
        },
        CaptureMessage(&summary));
    EXPECT_EQ("Converted: 1 of 1 files.\nFailed: 0.", summary.text);
    const KeptContent kept = ReadBack(m_out->Path("film_Converted.mp4"));
    EXPECT_EQ(2, kept.Count("audio"));
    EXPECT_EQ("mov_text", kept.CodecOf("subtitle"));
}

TEST_F(KeepWindow, KeepOriginalDatesIsOnUntilTurnedOffAndRemembered)
{
    wxMenuItem* item = m_frame->m_optionsMenu->FindItem(ID_KEEP_DATES);
    ASSERT_TRUE(item);
    EXPECT_EQ("Keep original dates", item->GetItemLabelText());
    EXPECT_TRUE(item->IsCheckable());
    EXPECT_TRUE(item->IsChecked());

    const long phone = AddClip(KeepFixture("phone.mp4"));
    const KeptContent dated = ConvertRow(phone, kMp4);
    EXPECT_EQ(kPhoneMtime, dated.mtime);
    EXPECT_EQ("2015-06-01T10:20:30.000000Z", dated.Tag("creation_time"));

    // Turned off as the menu does it: the mark flips, then the command comes.
    m_frame->m_optionsMenu->Check(ID_KEEP_DATES, false);
    Menu(m_frame, ID_KEEP_DATES);
    EXPECT_FALSE(Configuration::Get().KeepOriginalDates());
    const time_t before = time(nullptr);
    const KeptContent today = ConvertRow(phone, kMp4);
    EXPECT_GE(today.mtime, before - 1);
    // The shooting date inside the file stays all the same.
    EXPECT_EQ("2015-06-01T10:20:30.000000Z", today.Tag("creation_time"));

    // The next start shows the choice.
    wxWeakRef<MediaFrame> gone(m_frame);
    m_frame->Destroy();
    ASSERT_TRUE(WaitFor([&] { return !gone; }, 3000));
    Configuration::Reload();
    StartFrame();
    EXPECT_FALSE(m_frame->m_optionsMenu->IsChecked(ID_KEEP_DATES));
}

TEST_F(KeepWindow, AFailuresDetailsShowTheAddedOptions)
{
    const long film = AddClip(KeepFixture("film.mkv"));
    // An FFmpeg that refuses every job.
    m_install->FakeTool("conv/ffmpeg", "echo 'refused' >&2; exit 1");
    Click(m_frame, kMp4);
    Select(film);
    ShownMessage box;
    wxTEST_DIALOG(ConvertAndWait(), CaptureMessage(&box));
    ASSERT_TRUE(box.ok);
    EXPECT_EQ("failed", Cell(film, 5));
    EXPECT_NE(wxNOT_FOUND, box.details.Find(" -c:v libx264 -map 0:0? -map 0:1? -map 0:2? -map 0:3? -c:s:0 mov_text "
                                            "-map_metadata 0 -map_chapters 0 -ss "))
        << box.details;
}
