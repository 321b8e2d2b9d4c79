// Narrower drop-down boxes for the settings dialog, whose four video boxes
// share one row of a fixed-width window.
#pragma once

class wxComboBox;

// Trims the inner padding of the box's text field and button (the look of
// this box only); the text itself keeps its size.
void MakeCompact(wxComboBox* box);
