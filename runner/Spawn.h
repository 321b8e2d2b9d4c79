// Starting a tool without copying the program: the toolkit's own launcher
// forks the whole GUI process for every child, which costs the program a
// few milliseconds of CPU per tool, noticeable when hundreds of files are
// probed or converted one after another. posix_spawn starts the child
// without that copy; the child's output reaches its wxProcess through
// non-blocking pipe streams, and its end is noticed at once through a pidfd
// watched by the event loop (a short timer where there is none).
#pragma once

#include <wx/process.h>
#include <wx/string.h>

#include <vector>

// Starts `argv` (argv[0] a full path) with its working folder `folder`,
// standard input, output and error connected to `process`'s streams.
// The descriptors of `inherit` become the child's descriptors 3, 4, ... in
// that order. Returns the process id, 0 when it could not start.
long SpawnTool(const std::vector<std::string>& argv, const wxString& folder, wxProcess* process,
               const std::vector<int>& inherit = {});

// Reports the end of every spawned child that has ended (its process's
// OnTerminate, with the exit status, or minus the signal that ended it).
// The event loop calls it when a child ends; a test may call it at a chosen
// time.
void ReapEndedTools();
