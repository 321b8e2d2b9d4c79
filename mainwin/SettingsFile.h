// The file that keeps the user's remembered choices across starts:
// "$XDG_CONFIG_HOME/tarnwick/settings.ini" (~/.config when unset).
#pragma once

#include <wx/fileconf.h>

#include <memory>

std::unique_ptr<wxFileConfig> OpenSettingsFile();
