// The kinds of tool run. Each equals the identifier of the command that
// starts it, so a command passes its own identifier as the run mode.
#pragma once

enum RunMode
{
    RUN_PROBE_MENU = 1001, // "&Add file" in the File menu
    RUN_PROBE = 2000,      // the Add button and a drop
    RUN_CONVERT = 2001,
    RUN_PREVIEW = 2019,
    RUN_WARM_UP = 3000     // the MPlayer run without arguments at start-up
};

inline bool IsProbe(int mode)
{
    return mode == RUN_PROBE_MENU || mode == RUN_PROBE;
}
