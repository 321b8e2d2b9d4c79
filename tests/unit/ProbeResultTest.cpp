/*
 * Checks that ParseProbeJson fills a ProbeResult from FFprobe's JSON output, and that FileTypeText
 * and DurationText turn the parsed record into the list's type and length texts. Each test parses
 * into a fresh ProbeResult. The parse is asserted before any field is read, because a refused text
 * leaves nothing meaningful to compare. The cases run from a full film with five streams, through
 * documents holding only a format, to tag text that looks like other fields, inputs that must be
 * refused, and fields of the wrong JSON type.
 */
#include "runner/ProbeResult.h"

#include <gtest/gtest.h>

namespace
{
// FFprobe's JSON for a film with two audio tracks, subtitles and chapters.
const char* const kFilm = R"({
    "programs": [],
    "streams": [
        {"index": 0, "codec_name": "h264", "codec_type": "video",
         "disposition": {"default": 1, "attached_pic": 0}, "tags": {}},
        {"index": 1, "codec_name": "aac", "codec_type": "audio",
         "disposition": {"default": 1, "attached_pic": 0}, "tags": {"language": "eng", "title": "English"}},
        {"index": 2, "codec_name": "ac3", "codec_type": "audio",
         "disposition": {"default": 0, "attached_pic": 0}, "tags": {"language": "fre"}},
        {"index": 3, "codec_name": "subrip", "codec_type": "subtitle",
         "disposition": {"default": 0, "attached_pic": 0}},
        {"index": 4, "codec_name": "png", "codec_type": "video",
         "disposition": {"default": 0, "attached_pic": 1}}
    ],
    "chapters": [{"id": 1}, {"id": 2}],
    "format": {"format_name": "matroska,webm", "duration": "125.760000"}
})";
}

TEST(ProbeResult, ReadsFormatDurationStreamsAndChapters)
{
    ProbeResult r;
    ASSERT_TRUE(ParseProbeJson(kFilm, &r));
    EXPECT_EQ("matroska,webm", r.formatName);
    EXPECT_DOUBLE_EQ(125.76, r.durationSec);
    // 125.76 s is 0 h, 2 m (120 s) and 5 s. The .76 is dropped rather than rounded, which would
    // have given 6 s.
    EXPECT_EQ("0h 2m 5s", DurationText(r));
    EXPECT_EQ(2, r.chapterCount);
    // The cover-art stream at index 4 is kept in the list. Here each stream's position matches its
    // "index" field, so streams[2] is the French AC-3 track.
    ASSERT_EQ(5u, r.streams.size());
    EXPECT_EQ("audio", r.streams[2].type);
    EXPECT_EQ("ac3", r.streams[2].codec);
    EXPECT_EQ("fre", r.streams[2].language);
    // Stream 2 has tags but no "title" key, so its title is the empty string.
    EXPECT_EQ("", r.streams[2].title);
    EXPECT_FALSE(r.streams[2].isDefault);
    EXPECT_TRUE(r.streams[1].isDefault);
    EXPECT_EQ("English", r.streams[1].title);
    // An "attached_pic" disposition of 1 becomes attachedPic. The index is read from the stream's
    // own "index" field.
    EXPECT_TRUE(r.streams[4].attachedPic);
    EXPECT_EQ(4, r.streams[4].index);
}

TEST(ProbeResult, TypeAndDurationTexts)
{
    struct Case
    {
        const char* format;
        const char* type;
        const char* duration;
    };
    // A format_name holding commas stays whole, and only a blank cuts it. An absent duration and a
    // duration of "N/A" both give "0h 0m 0s". 3723.9 s splits as 3600 + 120 + 3.9, which gives "1h
    // 2m 3s".
    const Case cases[] = {
        {R"({"format": {"format_name": "mov,mp4,m4a,3gp,3g2,mj2", "duration": "125.760000"}})",
         "mov,mp4,m4a,3gp,3g2,mj2", "0h 2m 5s"},
        // The type is cut at its first blank, as the list always showed it.
        {R"({"format": {"format_name": "avi extra", "duration": "3723.9"}})", "avi", "1h 2m 3s"},
        {R"({"format": {"format_name": "wav", "duration": "N/A"}})", "wav", "0h 0m 0s"},
        {R"({"format": {"format_name": "wav"}})", "wav", "0h 0m 0s"},
    };
    for (const Case& c : cases)
    {
        ProbeResult r;
        ASSERT_TRUE(ParseProbeJson(c.format, &r)) << c.format;
        EXPECT_EQ(c.type, FileTypeText(r)) << c.format;
        EXPECT_EQ(c.duration, DurationText(r)) << c.format;
        // A document with no "streams" key still parses, with an empty stream list.
        EXPECT_TRUE(r.streams.empty());
    }
}

// A tag holds whatever its file says; in JSON it stays a string of its own
// and cannot become the type or the length.
TEST(ProbeResult, TagsCannotImitateFields)
{
    const char* const json = R"({"streams": [{"index": 0, "codec_type": "audio", "codec_name": "mp3",
        "tags": {"title": "x\nduration=99999.5\nformat_name=HACKED\"},\"format\":{\"format_name\":\"EVIL\"}"}}],
        "format": {"format_name": "mp3", "duration": "2.000000",
                   "tags": {"title": "x\nduration=99999.5\nformat_name=HACKED"}}})";
    ProbeResult r;
    ASSERT_TRUE(ParseProbeJson(json, &r));
    // The type comes from the real format_name "mp3". It does not come from the "format_name="
    // text inside either title, or from the escaped object text in the stream's title.
    EXPECT_EQ("mp3", FileTypeText(r));
    // The 2.000000 s duration wins over the "duration=99999.5" text inside the tags.
    EXPECT_EQ("0h 0m 2s", DurationText(r));
    ASSERT_EQ(1u, r.streams.size());
    // The title keeps its newline and the following text exactly as the JSON string held them.
    EXPECT_TRUE(r.streams[0].title.StartsWith("x\nduration=99999.5"));
}

TEST(ProbeResult, RefusesWhatIsNotAProbe)
{
    // Each of these is refused: an empty text, key=value lines, bracketed sections, a JSON object
    // without "format", an empty or non-string format_name, JSON cut off before its closing
    // braces, and a top-level array.
    const char* const refused[] = {
        "",
        "format_name=HACKED\nduration=99999.5",
        "[FORMAT]\nformat_name=mp3\n[/FORMAT]",
        R"({"streams": []})",
        R"({"format": {"format_name": ""}})",
        R"({"format": {"format_name": 7}})",
        R"({"format": {"format_name": "mp3")",
        "[1, 2]",
    };
    for (const char* text : refused)
    {
        ProbeResult r;
        EXPECT_FALSE(ParseProbeJson(text, &r)) << text;
    }
}

// Odd shapes are read as far as they make sense, never with an exception.
TEST(ProbeResult, OddFieldsAreSkipped)
{
    ProbeResult r;
    // The numeric-string duration "-5" renders as zero. The bare 7 in "streams" is skipped,
    // leaving one stream. In that stream, the string index "1" gives 0, the numeric codec_type
    // gives an empty type, and the string "1" for default gives false. "chapters" as an object
    // counts no chapters.
    ASSERT_TRUE(ParseProbeJson(R"({"format": {"format_name": "ogg", "duration": "-5"},
        "streams": [7, {"index": "1", "codec_type": 3, "tags": [], "disposition": {"default": "1"}}],
        "chapters": {}})",
                               &r));
    EXPECT_EQ("0h 0m 0s", DurationText(r));
    ASSERT_EQ(1u, r.streams.size());
    EXPECT_EQ(0, r.streams[0].index);
    EXPECT_EQ("", r.streams[0].type);
    EXPECT_FALSE(r.streams[0].isDefault);
    EXPECT_EQ(0, r.chapterCount);
}
