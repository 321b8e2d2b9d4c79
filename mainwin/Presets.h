// The thirteen ready-made formats.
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
};

extern const Preset kPresets[];
extern const int kPresetCount;

// The row of a format button, or nullptr.
const Preset* FindPreset(int id);
