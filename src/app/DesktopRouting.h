#pragma once

class TDesktopActions;
class TfrmMain;

// Connects what the desktop asks (the session-bus service, the global shortcuts, the tray) to
// the main window: a text to translate goes into the source pane and is translated there, with
// the window shown and raised.
void RouteDesktopActions(TDesktopActions& actions, TfrmMain& window);

// Shows the window (also when it was minimised or hidden in the tray) and brings it to the front.
void ShowMainWindow(TfrmMain& window);
