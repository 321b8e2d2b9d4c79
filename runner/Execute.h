// Starts a tool with an argument vector (never through a shell), in the
// installation folder, where the tools find the files named relative to it.
#pragma once

#include "runner/ArgVector.h"

#include <wx/process.h>
#include <wx/utils.h>

#include <vector>

// wxExecute in its argv form; returns what wxExecute returns (the process id
// of an asynchronous run, 0 when it could not start; the exit status of a
// synchronous one, -1 when it could not start).
// An asynchronous run passes the descriptors of `inherit` on as the tool's
// descriptors 3, 4, ...
long ExecuteTool(const ArgVector& argv, int flags, wxProcess* process, const std::vector<int>& inherit = {});

// "<tool> is being blocked or is missing. ..." for a tool that is not there
// or could not be started.
wxString BlockedMessage(const wxString& tool);
