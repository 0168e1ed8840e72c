#pragma once

#include <QString>

// Section and key names of the settings file.
namespace IniKeys {
inline const QString General = QStringLiteral("General");
inline const QString Connection = QStringLiteral("Connection");
inline const QString Direction = QStringLiteral("Direction");
inline const QString AutoPaste = QStringLiteral("AutoPaste");
inline const QString AutoCopy = QStringLiteral("AutoCopy");
inline const QString DisplayLanguage = QStringLiteral("DisplayLanguage");
inline const QString Translator = QStringLiteral("Translator");
inline const QString NoProxy = QStringLiteral("NoProxy");
inline const QString Address = QStringLiteral("Address");
inline const QString Port = QStringLiteral("Port");
inline const QString UserName = QStringLiteral("UserName");
inline const QString Password = QStringLiteral("Password");
inline const QString Service = QStringLiteral("Service");
inline const QString Engine = QStringLiteral("Engine");
inline const QString GoogleClient = QStringLiteral("GoogleClient");
inline const QString DeepLKey = QStringLiteral("DeepLKey");
inline const QString DeepLEnglish = QStringLiteral("DeepLEnglish");
inline const QString DeepLFormality = QStringLiteral("DeepLFormality");
inline const QString ServerAddress = QStringLiteral("ServerAddress");
inline const QString ServerKey = QStringLiteral("ServerKey");
inline const QString ModelServerAddress = QStringLiteral("ModelServerAddress");
inline const QString ModelName = QStringLiteral("ModelName");
inline const QString ModelServerKey = QStringLiteral("ModelServerKey");
// The desktop: the tray and the global shortcuts (a key combination in Qt's portable text,
// "off" when turned off; missing or empty: the default).
inline const QString Desktop = QStringLiteral("Desktop");
inline const QString KeepInTray = QStringLiteral("KeepInTray");
inline const QString TranslateSelectionKey = QStringLiteral("TranslateSelectionKey");
inline const QString TranslateClipboardKey = QStringLiteral("TranslateClipboardKey");
inline const QString ShowWindowKey = QStringLiteral("ShowWindowKey");
inline const QString ShortcutOff = QStringLiteral("off");
// The main window's place, kept in a section of its own after the designed ones.
inline const QString Window = QStringLiteral("Window");
inline const QString Left = QStringLiteral("Left");
inline const QString Top = QStringLiteral("Top");
inline const QString Width = QStringLiteral("Width");
inline const QString Height = QStringLiteral("Height");
inline const QString Maximized = QStringLiteral("Maximized");
} // namespace IniKeys

// The global shortcuts a new settings file has.
namespace DefaultShortcuts {
inline const QString TranslateSelection = QStringLiteral("Ctrl+Alt+E");
inline const QString TranslateClipboard = QStringLiteral("Ctrl+Alt+C");
inline const QString ShowWindow = QStringLiteral("Ctrl+Alt+R");
} // namespace DefaultShortcuts
