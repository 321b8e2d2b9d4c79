/*
 * Builds the fixture files once per process in a scratch folder, and reads back what a converted
 * file holds. On its first call KeepFixture writes a SubRip file, a chapter metadata file and a
 * hand-made DVD subtitle stream. It then runs FFmpeg to mux these with generated pictures and
 * tones; later calls only return paths. ReadBack runs FFprobe with JSON output and hands that text
 * to ParseProbeJson for streams and chapters. It parses the text again for the format's tags and
 * the first audio stream's tags, and adds the file's modification time; the KeptContent queries
 * answer from that snapshot.
 */
#include "tests/support/KeepFixtures.h"

#include "tests/support/Install.h"

#include <nlohmann/json.hpp>
#include <wx/filefn.h>

#include <fstream>
#include <sys/stat.h>
#include <utime.h>

// MakeFixtures sets this as both access and modification time of phone.mp4 after FFmpeg has
// written it, so a conversion that keeps dates should carry it over.
const time_t kPhoneMtime = 1433154030; // 2015-06-01 10:20:30 UTC

namespace
{
// Converts through the file-name encoding, so the result suits std::ofstream, stat, utime and the
// argument lists given to RunProgram.
std::string Bytes(const wxString& path)
{
    return std::string(path.fn_str());
}

// Binary mode keeps the text byte for byte, which the subtitle packet with its zero bytes needs; a
// file that cannot be opened is left unwritten without any report.
void Write(const wxString& path, const std::string& text)
{
    std::ofstream(Bytes(path), std::ios::binary) << text;
}

// A DVD subtitle in an MPEG program stream: one pack, one private-stream
// packet with a 16x4 picture of colour 1 shown for about a second. FFmpeg
// cannot make picture subtitles from its own sources, so the packet is made
// here, byte by byte.
std::string DvdSubtitlePacket()
{
    const unsigned char picture[] = {0, 1, 0, 1, 0, 1, 0, 1}; // run to end of line, colour 1: 2 lines a field
    const unsigned char show[] = {0, 0, 0, 36,                // at once; the next sequence at 36
                                  0x03, 0x01, 0x23,            // colours
                                  0x04, 0xFF, 0xF0,            // opacity
                                  0x05, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x03, // x 0..15, y 0..3
                                  0x06, 0x00, 0x04, 0x00, 0x08, // the two fields' lines
                                  0x01, 0xFF};                  // show; end
    // Its next-sequence offset of 36 is its own position (12 + the 24 bytes of the show sequence),
    // which marks it as the last sequence.
    const unsigned char hide[] = {0, 88, 0, 36, 0x02, 0xFF};    // after ~1 s: hide; end
    std::string spu;
    spu.append(reinterpret_cast<const char*>(picture), sizeof(picture));
    spu.append(reinterpret_cast<const char*>(show), sizeof(show));
    spu.append(reinterpret_cast<const char*>(hide), sizeof(hide));
    // The unit's size counts its own 4-byte header: 8 picture bytes, 24 show bytes and 6 hide
    // bytes give 38, so 42 goes big-endian into the first two bytes; the last two give 12, where
    // the control sequences start after the header and picture.
    const size_t size = spu.size() + 4;
    spu.insert(0, std::string{char(size >> 8), char(size & 255), 0, 12});

    const unsigned pts = 9000; // 0.1 s
    // The five PTS bytes spread the 33-bit timestamp over 3, 8, 7, 8 and 7 bits, each group but
    // the 8-bit ones followed by a marker bit of 1; for 9000 the last two bytes come out as 70 and
    // 0x51. The 5 before them is the header length these bytes fill, and the byte after is the
    // sub-stream number that precedes the subtitle unit.
    std::string pes = {char(0x81), char(0x80), 5,
                       char(0x21 | ((pts >> 29) & 0x0E)), char((pts >> 22) & 0xFF), char(((pts >> 14) & 0xFE) | 1),
                       char((pts >> 7) & 0xFF), char(((pts << 1) & 0xFE) | 1), 0x20};
    pes += spu;
    std::string ps = {0, 0, 1, char(0xBA), 0x44, 0, 4, 0, 4, 1, 0x01, char(0x89), char(0xC3), char(0xF8)};
    // The packet length is pes.size(), the bytes after the length field, so it can only be taken
    // once the subtitle unit has been appended.
    ps += std::string{0, 0, 1, char(0xBD), char(pes.size() >> 8), char(pes.size() & 255)};
    ps += pes;
    ps += std::string{0, 0, 1, char(0xB9)};
    return ps;
}

// Takes the arguments by value so that it can prepend the program name and common options: errors
// only, no reading of standard input, and overwriting an output left from an earlier run.
void Ffmpeg(std::vector<std::string> args)
{
    args.insert(args.begin(), {"ffmpeg", "-v", "error", "-nostdin", "-y"});
    RunProgram(args);
}

// Shared by film.mkv, phone.mp4 and picsub.mkv: a 2-second test picture at 10 fps, the same length
// as the 2-second tones.
const char* const kPicture = "testsrc=size=160x120:rate=10:duration=2";

// Order matters: subs.srt and chapters.txt must exist before film.mkv is muxed, cover.png before
// song.flac, and sub.vob before picsub.mkv.
void MakeFixtures(const TempFolder& dir)
{
    Write(dir.Path("subs.srt"), "1\n00:00:00,000 --> 00:00:01,000\nHello\n\n2\n00:00:01,000 --> 00:00:02,000\nWorld\n");
    Write(dir.Path("chapters.txt"), ";FFMETADATA1\ntitle=Two languages\n"
                                    "[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=1500\ntitle=One\n"
                                    "[CHAPTER]\nTIMEBASE=1/1000\nSTART=1500\nEND=2000\ntitle=Two\n");
    // The inputs are numbered 0 for the picture, 1 and 2 for the tones, 3 for the subtitles and 4
    // for the chapter file, so -map_metadata 4 and -map_chapters 4 take the title and both
    // chapters from it. Clearing the second audio stream's disposition leaves only the English
    // stream as default.
    Ffmpeg({"-f", "lavfi", "-i", kPicture, "-f", "lavfi", "-i", "sine=frequency=440:duration=2", "-f", "lavfi", "-i",
            "sine=frequency=660:duration=2", "-i", Bytes(dir.Path("subs.srt")), "-i", Bytes(dir.Path("chapters.txt")),
            "-map", "0:v", "-map", "1:a", "-map", "2:a", "-map", "3:s", "-map_metadata", "4", "-map_chapters", "4",
            "-c:v", "mpeg4", "-c:a", "aac", "-c:s", "srt", "-metadata:s:a:0", "language=eng", "-metadata:s:a:0",
            "title=English", "-metadata:s:a:1", "language=fre", "-metadata:s:a:1", "title=French",
            "-metadata:s:s:0", "language=eng", "-disposition:a:0", "default", "-disposition:a:1", "0",
            Bytes(dir.Path("film.mkv"))});

    Ffmpeg({"-f", "lavfi", "-i", "testsrc=size=64x64:duration=1", "-frames:v", "1", Bytes(dir.Path("cover.png"))});
    // The cover is copied in as a second, video stream flagged attached_pic, which is what
    // HasCover and CodecOf with attachedPic true look for on read-back.
    Ffmpeg({"-f", "lavfi", "-i", "sine=frequency=330:duration=2", "-i", Bytes(dir.Path("cover.png")), "-map", "0:a",
            "-map", "1:v", "-c:a", "flac", "-c:v", "copy", "-disposition:v", "attached_pic", "-metadata",
            "title=Song title", "-metadata", "artist=The Artist", "-metadata", "album=The Album", "-metadata",
            "track=3", "-metadata", "genre=Jazz", Bytes(dir.Path("song.flac"))});

    Ffmpeg({"-f", "lavfi", "-i", kPicture, "-f", "lavfi", "-i", "sine=duration=2", "-c:v", "mpeg4", "-c:a", "aac",
            "-metadata", "creation_time=2015-06-01T10:20:30.000000Z", "-metadata", "location=+48.8577+002.2950/",
            Bytes(dir.Path("phone.mp4"))});
    // This is set after FFmpeg has written the file, because writing gives the file the current
    // time.
    const struct utimbuf old = {kPhoneMtime, kPhoneMtime};
    utime(Bytes(dir.Path("phone.mp4")).c_str(), &old);

    Write(dir.Path("sub.vob"), DvdSubtitlePacket());
    // -f mpeg forces the program-stream demuxer on the hand-made file, and -c:s copy carries the
    // picture subtitle over unchanged.
    Ffmpeg({"-f", "lavfi", "-i", kPicture, "-f", "lavfi", "-i", "sine=duration=2", "-f", "mpeg", "-i",
            Bytes(dir.Path("sub.vob")), "-map", "0", "-map", "1", "-map", "2", "-c:v", "mpeg4", "-c:a", "aac", "-c:s",
            "copy", Bytes(dir.Path("picsub.mkv"))});
}

// Keeps only the string-valued entries of a JSON tags object, with keys lower-cased, so Tag finds
// "title" whatever case the container used; anything but an object gives an empty map. Keys that
// differ only in case collapse to one entry, and the one iterated later wins.
std::map<std::string, std::string> Lower(const nlohmann::json& tags)
{
    std::map<std::string, std::string> out;
    if (!tags.is_object())
        return out;
    for (auto it = tags.begin(); it != tags.end(); ++it)
    {
        std::string key = it.key();
        for (char& c : key)
            c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        if (it.value().is_string())
            out[key] = it.value().get<std::string>();
    }
    return out;
}
}

// The folder and flag are function-local statics, so the fixtures are made on the first call only
// and the folder lives until the process ends; any name is joined to the folder without checking
// that such a fixture exists.
wxString KeepFixture(const char* name)
{
    static TempFolder dir("keep");
    static bool made = false;
    if (!made)
    {
        MakeFixtures(dir);
        made = true;
    }
    return dir.Path(name);
}

// kept.ok stays false, with everything else empty, when FFprobe exits non-zero or ParseProbeJson
// rejects its output.
KeptContent ReadBack(const wxString& path)
{
    KeptContent kept;
    std::string json;
    if (RunProgram({"ffprobe", "-v", "error", "-of", "json", "-show_streams", "-show_chapters", "-show_format",
                    Bytes(path)},
                   &json) != 0)
        return kept;
    if (!ParseProbeJson(json, &kept.probe))
        return kept;
    // The same text is parsed again, without exceptions, to reach the format and stream tags read
    // below.
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    kept.tags = Lower(root["format"].value("tags", nlohmann::json::object()));
    // Only the first audio stream's tags are kept; later audio streams are not looked at.
    for (const auto& s : root["streams"])
    {
        if (s.value("codec_type", "") == "audio")
        {
            kept.audioTags = Lower(s.value("tags", nlohmann::json::object()));
            break;
        }
    }
    // A failed stat leaves mtime at 0 but does not clear ok.
    struct stat st;
    if (stat(Bytes(path).c_str(), &st) == 0)
        kept.mtime = st.st_mtime;
    kept.ok = true;
    return kept;
}

// Attached pictures are left out, so song.flac counts 0 video streams despite its cover; each
// match adds the bool as 0 or 1.
int KeptContent::Count(const char* type) const
{
    int n = 0;
    for (const ProbeStream& s : probe.streams)
        n += s.type == type && !s.attachedPic;
    return n;
}

// The attachedPic flag must match exactly, so the default false skips a cover and true finds only
// covers.
wxString KeptContent::CodecOf(const char* type, bool attachedPic) const
{
    for (const ProbeStream& s : probe.streams)
    {
        if (s.type == type && s.attachedPic == attachedPic)
            return s.codec;
    }
    return wxString();
}

// True when some video stream is an attached picture with a non-empty codec name.
bool KeptContent::HasCover() const
{
    return !CodecOf("video", true).empty();
}

// File-level tags win over the first audio stream's tags when both have the key; a key missing
// from both gives an empty string.
std::string KeptContent::Tag(const std::string& key) const
{
    auto found = tags.find(key);
    if (found != tags.end())
        return found->second;
    found = audioTags.find(key);
    return found != audioTags.end() ? found->second : std::string();
}

// Audio languages are listed in stream order, comma-separated, with "-" for a stream without one;
// two audio streams in eng and fre give audio=2(eng,fre). The subtitles and cover fields show a
// codec name, empty when there is none.
wxString KeptContent::Summary() const
{
    wxString languages;
    for (const ProbeStream& s : probe.streams)
    {
        if (s.type == "audio")
            languages << (languages.empty() ? "" : ",") << (s.language.empty() ? "-" : s.language);
    }
    return wxString::Format("video=%d audio=%d(%s) subtitles=%s chapters=%d cover=%s title=%s date=%s place=%s",
                            Count("video"), Count("audio"), languages, CodecOf("subtitle"), probe.chapterCount,
                            CodecOf("video", true), Tag("title"), Tag("creation_time"), Tag("location"));
}
