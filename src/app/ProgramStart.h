#pragma once

// The program from its start to its end: reads the command line, hands the request to a
// program already running on the session bus (and ends), or opens the main window and offers
// the desktop's ways in (the bus service). Returns the exit status.
int RunProgram(int& argc, char** argv);

class TGlobalShortcuts;
struct TParams;

// Binds the global shortcuts the settings name.
void ApplyShortcutSettings(TGlobalShortcuts& shortcuts, const TParams& params);
