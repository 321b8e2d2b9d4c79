// The main window has a fixed size; the theme's roomy paddings would push
// its lower rows out of it. A few style rules keep text boxes and buttons
// compact.
#pragma once

void ApplyCompactLook();
