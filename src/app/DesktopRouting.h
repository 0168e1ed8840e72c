#pragma once

class TDesktopActions;
class TfrmMain;
class TPopupTranslator;

// Connects what the desktop asks (the session-bus service, the global shortcuts, the tray) to
// the main window: a text to translate goes into the source pane and is translated there, with
// the window shown and raised. With a pop-up translator, the selection is translated in the
// pop-up by the pointer instead.
void RouteDesktopActions(TDesktopActions& actions, TfrmMain& window,
                         TPopupTranslator* popup = nullptr);

// Shows the window (also when it was minimised or hidden in the tray) and brings it to the front.
void ShowMainWindow(TfrmMain& window);
