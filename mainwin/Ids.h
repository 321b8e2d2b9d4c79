// Command identifiers of the main window: menu items and buttons. A command
// with a menu item and a button has both identifiers bound to one handler,
// and the tool runs take the identifier of the command that started them as
// their run mode.
#pragma once

#include "runner/RunModes.h"

enum
{
    ID_QUIT = 1000,
    ID_MENU_ADD = RUN_PROBE_MENU,
    ID_MENU_SAVE_TO = 1002,
    ID_MENU_DELETE = 1003,
    ID_CLEAR_ALL = 1006,
    ID_INSTRUCTIONS = 1007,
    ID_MENU_ADVANCED = 1008,
    ID_ERROR_DETAILS = 1009,
    ID_CONVERT_ALL = 1010,
    ID_SIMULTANEOUS = 1011,
    ID_ADD_FOLDER = 1012,
    ID_SAVE_NEXT_TO_SOURCE = 1013,
    ID_KEEP_DATES = 1014,

    ID_ADD = RUN_PROBE,
    ID_CONVERT = RUN_CONVERT,
    ID_SAVE_TO = 2002,
    ID_DELETE = 2003,
    // 2004 to 2016: the format buttons (see Presets.cpp)
    ID_STOP_PLAYBACK = 2018,
    ID_PLAY = RUN_PREVIEW,
    ID_SET_START = 2020,
    ID_SET_END = 2021,
    ID_RESET_POSITIONS = 2022,
    ID_ADVANCED = 2023,
    ID_ABOUT = 2024,

    // Run mode of the MPlayer start-up run.
    ID_WARM_UP = RUN_WARM_UP
};
