#pragma once

#include <QString>

// Path of the active language file, relative to the program's folder:
// "./Languages/" + language name + ".lng". Set by ResolveLanguageFile, read by every window's
// ApplyLanguage; one for the whole program.
extern QString CurrentLangFile;

// The language names the program itself knows.
namespace LanguageNames {
inline const QString English = QStringLiteral("English");
inline const QString ChineseSimplified = QStringLiteral("Chinese-Simp");
inline const QString ChineseTraditional = QStringLiteral("Chinese-Trad");
} // namespace LanguageNames

// "./Languages/<name>.lng" for a language name, used exactly as given.
QString LanguageFileOf(const QString& languageName);

// Chooses the active language file. The name is DisplayLanguage of section General in the
// settings file (IniFileName); when none is stored it comes from the system locale ("CHS":
// Chinese-Simp, "CHT": Chinese-Trad, anything else: English) and is stored. When the program's
// folder holds no file of that name, English is used and stored instead. A failing write raises
// the settings store's error and ends the choice there.
void ResolveLanguageFile();

// Where a window reads a language file named relative to the program's folder, written with
// either separator.
QString LangFilePath(const QString& fileName);

// The path of the file ResolveLanguageFile would choose with the settings file iniFileName, found
// without writing anything: the program reads it ahead while its window is made.
QString ExpectedLanguageFilePath(const QString& iniFileName);
