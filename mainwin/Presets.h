// The ready-made formats, one row each: the button's id, picture, tooltip
// and place on screen, and what pressing it chooses. A new format is one row
// and one picture. The tooltip and the label suffix are what a person reads
// and are shown translated; the extension and the argument strings are
// FFmpeg's and are used as written.
#pragma once

struct Preset
{
    int id;
    const char* tooltip;
    const char* extension;
    const char* videoArgs;
    const char* audioArgs;
    const char* extraArgs;
    const char* labelSuffix;
    const char* picture; // the button's picture
    int place;           // the button's place in the row of formats, from the left
    bool device; // a device's format: one audio track
};

extern const Preset kPresets[];
extern const int kPresetCount;

// The row of a format button, or nullptr.
const Preset* FindPreset(int id);
// The row of the button at this place, or nullptr.
const Preset* PresetAtPlace(int place);
