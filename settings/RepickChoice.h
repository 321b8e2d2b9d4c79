// A drop-down box whose entry, picked again while it is shown, still tells
// its handler: GTK reports a pick only when the shown entry changes, and
// the settings dialog needs every pick (a box turned back by a rule, or
// switched by a question, shows an entry whose handler has not run).
#pragma once

class wxComboBox;

// Sends the box's selection event also when the user picks, from its
// drop-down list, the entry the box already shows.
void ReportEveryPick(wxComboBox* box);
