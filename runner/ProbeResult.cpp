/*
 * Turns FFprobe's JSON into a ProbeResult and formats its file type and duration texts. The
 * caller's result is replaced only when the JSON parses and names a format, so a failed parse
 * leaves it untouched. Missing fields, or fields of the wrong JSON type, are skipped and keep the
 * defaults.
 */
#include "runner/ProbeResult.h"

#include "runner/TimeText.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace
{
using Json = nlohmann::json;

// Empty when the key is absent or its value is not a string; the text is read as UTF-8.
wxString Text(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return wxString();
    return wxString::FromUTF8(it->get_ref<const std::string&>());
}

bool Flag(const Json& object, const char* key)
{
    const auto it = object.find(key);
    // Only a non-zero integer counts as set; a missing flag or one of any other type reads as
    // false.
    return it != object.end() && it->is_number_integer() && it->get<long long>() != 0;
}

ProbeStream StreamOf(const Json& s)
{
    ProbeStream stream;
    const auto index = s.find("index");
    if (index != s.end() && index->is_number_integer())
        stream.index = index->get<int>();
    stream.type = Text(s, "codec_type");
    stream.codec = Text(s, "codec_name");
    const auto tags = s.find("tags");
    if (tags != s.end() && tags->is_object())
    {
        stream.language = Text(*tags, "language");
        stream.title = Text(*tags, "title");
    }
    const auto disposition = s.find("disposition");
    if (disposition != s.end() && disposition->is_object())
    {
        stream.isDefault = Flag(*disposition, "default");
        stream.attachedPic = Flag(*disposition, "attached_pic");
    }
    return stream;
}
}

bool ParseProbeJson(const std::string& json, ProbeResult* result)
{
    // With exceptions off, text that is not JSON yields a discarded value instead of throwing.
    const Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object())
        return false;
    const auto format = root.find("format");
    if (format == root.end() || !format->is_object())
        return false;

    ProbeResult probed;
    probed.formatName = Text(*format, "format_name");
    if (probed.formatName.empty())
        return false;
    // FFprobe writes the length as a string ("125.760000", or "N/A").
    double seconds = 0;
    // "N/A", non-finite and negative values fail this test, leaving durationSec at -1.
    if (Text(*format, "duration").ToCDouble(&seconds) && std::isfinite(seconds) && seconds >= 0)
        probed.durationSec = seconds;

    const auto streams = root.find("streams");
    if (streams != root.end() && streams->is_array())
    {
        for (const Json& s : *streams)
        {
            // Non-object entries are skipped, so each stream's index comes from its own JSON
            // field, not its position here.
            if (s.is_object())
                probed.streams.push_back(StreamOf(s));
        }
    }
    const auto chapters = root.find("chapters");
    if (chapters != root.end() && chapters->is_array())
        probed.chapterCount = static_cast<int>(chapters->size());

    *result = std::move(probed);
    return true;
}

wxString FileTypeText(const ProbeResult& result)
{
    // A name with no blank, such as "mov,mp4,m4a,3gp,3g2,mj2", is returned whole.
    return result.formatName.BeforeFirst(' ');
}

wxString DurationText(const ProbeResult& result)
{
    // An unknown (-1) or zero length formats as 0 seconds; 125.76 is floored to 125.
    return FormatSeconds(result.durationSec > 0 ? std::floor(result.durationSec) : 0);
}
