// Helpers for tests that run inside the real main loop.
#pragma once

#include <functional>

#include <wx/event.h>
#include <wx/string.h>
#include <wx/window.h>

// Lets the event loop run until `done` holds or `timeoutMs` has passed.
bool WaitFor(const std::function<bool()>& done, int timeoutMs);
// Lets the event loop run for a while.
void Pump(int ms);

// Sends a button click or a menu command to a window, as a user would.
void Click(wxWindow* window, int id);
void Menu(wxWindow* window, int id);
