// Small generated files whose streams, tags, cover and dates a conversion
// should keep, and a read-back of what a converted file holds.
#pragma once

#include "runner/ProbeResult.h"

#include <wx/string.h>

#include <map>
#include <string>

// Each made once per test process, 2 s long with small pictures:
// "film.mkv": English (default, titled) and French audio, English SubRip
//   subtitles, two chapters, a title tag;
// "song.flac": title, artist, album, track and genre tags, a PNG cover;
// "phone.mp4": creation_time, location, modified on 2015-06-01;
// "picsub.mkv": video, audio and a DVD (picture) subtitle stream.
wxString KeepFixture(const char* name);

// The modification time the phone video carries.
extern const time_t kPhoneMtime;

struct KeptContent
{
    bool ok = false;
    ProbeResult probe;                          // streams and chapters
    std::map<std::string, std::string> tags;    // the file's tags, lower-case keys
    std::map<std::string, std::string> audioTags; // the first audio stream's tags
    time_t mtime = 0;

    int Count(const char* type) const;
    // The codec of the first stream of `type` ("" when none).
    wxString CodecOf(const char* type, bool attachedPic = false) const;
    bool HasCover() const;
    // A tag of the file, or of its first audio stream (where Ogg keeps them).
    std::string Tag(const std::string& key) const;
    // One line for the measurements.
    wxString Summary() const;
};
KeptContent ReadBack(const wxString& path);
