// The thirteen ready-made formats. The tooltip and the label suffix are
// what a person reads and are shown translated; the extension and the
// argument strings are FFmpeg's and are used as written.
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
    bool device; // a device's format: one audio track
};

extern const Preset kPresets[];
extern const int kPresetCount;

// The row of a format button, or nullptr.
const Preset* FindPreset(int id);
