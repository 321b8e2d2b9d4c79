// What the program asks of the toolkit before its first window: the PNG
// loader, the compact look, and user-interface update and idle events only
// for the windows that ask for them (the tool controllers do). Sending them to
// every control on every round of the event loop costs time while a
// conversion runs.
#pragma once

void SetUpToolkit();
