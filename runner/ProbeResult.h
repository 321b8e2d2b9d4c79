// What a probe learns about a file: its container format, its length and its
// streams. FFprobe writes it as JSON, so a tag's text stays inside its own
// string whatever characters it holds and can never pass for another field.
// Pure: no windows.
#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

struct ProbeStream
{
    int index = 0;          // the stream's number in the file ("-map 0:<index>")
    wxString type;          // "video", "audio", "subtitle", "data", "attachment"
    wxString codec;         // FFmpeg's codec name, such as "aac" or "subrip"
    wxString language;      // the stream's language tag, empty when none
    wxString title;         // the stream's title tag, empty when none
    bool isDefault = false; // played unless the user picks another
    bool attachedPic = false; // a cover picture, not a moving video
};

struct ProbeResult
{
    wxString formatName;      // FFprobe's format name, such as "mov,mp4,m4a,3gp,3g2,mj2"
    double durationSec = -1;  // negative when the container gives no length
    std::vector<ProbeStream> streams;
    int chapterCount = 0;
};

// Reads FFprobe's JSON output. False when it is not the JSON FFprobe writes
// or names no format.
bool ParseProbeJson(const std::string& json, ProbeResult* result);

// The "File Type" text: the format name cut at its first blank.
wxString FileTypeText(const ProbeResult& result);
// The "Duration" text: whole seconds as time text; "0h 0m 0s" when unknown.
wxString DurationText(const ProbeResult& result);
