#pragma once

#include <functional>

class TDesktopActions;
class TfrmMain;
class TTrayIcon;

// The tray's part of the program: the menu's texts from the main window's language, the window
// kept in the tray when it closes (with "Keep running in the tray" on and the icon shown), and
// Quit, which ends the program also then. While the tray is used, the program ends when the main
// window really closes, not when its last visible window does.
class TTrayRouting;
TTrayRouting* RouteTray(TTrayIcon& tray, TDesktopActions& actions, TfrmMain& window);

// For the windows' tests: the window kept in the tray while trayShown() holds and the setting is
// on; Quit closes it for good.
TTrayRouting* KeepInTray(TDesktopActions& actions, TfrmMain& window,
                         std::function<bool()> trayShown);
