#pragma once

#include "IniFile.h"
#include "IniKeys.h"

#include <QString>
#include <cstdint>

// The settings in memory. Text fields hold the values as stored in the settings file.
struct TParams
{
    std::int32_t Engine = 0;    // index of the translation service; always 0
    std::int32_t Direction = 0; // 0: English to French; any other value: French to English
    bool AutoPaste = false;
    bool AutoCopy = false;
    QString DisplayLanguage;
    bool NoProxy = false;
    QString ProxyAddress;
    QString ProxyPort;
    QString ProxyUserName;
    QString ProxyPassword;
    // The translation engine by its name ("google-classic", "google-web"; empty: the classic
    // one) and the client value the current web request sends (empty: the engine's default).
    QString ServiceEngine;
    QString GoogleClient;
    // DeepL: the key, the English of a translation into English ("en-GB", "en-US") and the
    // formality of French ("default", "more", "less"). LibreTranslate: the server's address and
    // its key. Keys are secrets: never shown in a message.
    QString DeepLKey;
    QString DeepLEnglish;
    QString DeepLFormality;
    QString ServerAddress;
    QString ServerKey;
    // A model server: its address (empty: Ollama's on this machine), the model's name and the
    // key, if any (a secret too).
    QString ModelServerAddress;
    QString ModelName;
    QString ModelServerKey;
    // The tray and the global shortcuts: a shortcut in Qt's portable text ("Ctrl+Alt+E"),
    // empty when turned off.
    bool KeepInTray = false;
    QString TranslateSelectionKey = DefaultShortcuts::TranslateSelection;
    QString TranslateClipboardKey = DefaultShortcuts::TranslateClipboard;
    QString ShowWindowKey = DefaultShortcuts::ShowWindow;
};

// A shortcut as the settings file holds it: "off" turns it off; a missing or empty value is the
// default.
QString ShortcutFromIni(const QString& stored, const QString& defaultKeys);

extern TParams Params;

// Full path of the settings file; fixed while the main window is created.
extern QString IniFileName;

// Fills a settings record from the file, read once (the main window's LoadSettings runs this,
// then shows the direction). A missing or unreadable file gives the defaults.
void ReadParams(TParams& params, const QString& fileName);
void ReadParams(TParams& params, const TIniSnapshot& ini);

// Where the settings file lives: the executable's folder when the file is there already or
// the folder is writable (a portable copy), else the user's configuration folder, since an
// installed program's folder cannot be written.
QString ResolveIniFileName(const QString& executableDir, const QString& userConfigDir);
// The program's settings file: ResolveIniFileName for the program's folder and the user's
// configuration folder.
QString ProgramIniFileName();
// The same file for a reader that never writes, found without creating any folder or file: when
// neither file exists, the one beside the executable (absent, so every setting is at its
// default).
QString ExistingIniFileName(const QString& executableDir, const QString& userConfigDir);
