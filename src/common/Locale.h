#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Windows locale-information types that the program asks for.
constexpr int LOCALE_SABBREVLANGNAME = 0x0003;  // three-letter language abbreviation, e.g. "FRA"
constexpr int LOCALE_SISO639LANGNAME = 0x0059;  // ISO 639 language code, e.g. "fr"
constexpr int LOCALE_SISO3166CTRYNAME = 0x005A; // ISO 3166 country code, e.g. "FR"

// One item of the system's default locale (not the current user's) as text; empty when the
// type is unknown or the locale cannot be read.
QString GetSystemLocaleInfo(int LCType);

// Where the system locale name ("zh_CN.UTF-8", "fr_FR") comes from. Outside Windows the default
// reads LANG from /etc/default/locale or /etc/locale.conf, then falls back to the process
// locale. Tests install a source of their own; an empty function restores the default.
using TLocaleSource = std::function<QString()>;
void SetSystemLocaleSource(TLocaleSource source);

// The LANG that the first of these shell-style files assigns ("/etc/default/locale" …); empty
// when none does.
QString LocaleNameFromFiles(const QStringList& files);

// The Windows abbreviation ("ENU", "CHS" …) for a POSIX-style locale name; empty when unknown.
QString WindowsLanguageAbbreviation(const QString& localeName);
