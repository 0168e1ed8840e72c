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
// The main window's place, kept in a section of its own after the designed ones.
inline const QString Window = QStringLiteral("Window");
inline const QString Left = QStringLiteral("Left");
inline const QString Top = QStringLiteral("Top");
inline const QString Width = QStringLiteral("Width");
inline const QString Height = QStringLiteral("Height");
inline const QString Maximized = QStringLiteral("Maximized");
} // namespace IniKeys
