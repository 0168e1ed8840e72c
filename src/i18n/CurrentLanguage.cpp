#include "CurrentLanguage.h"

#include "AppPaths.h"
#include "IniFile.h"
#include "Locale.h"
#include "Params.h"

#include <QFileInfo>

QString CurrentLangFile;

QString LanguageFileOf(const QString& languageName)
{
    return QStringLiteral("./Languages/") + languageName + QStringLiteral(".lng");
}

namespace {

QString LanguageOfSystemLocale()
{
    const QString abbreviation = GetSystemLocaleInfo(LOCALE_SABBREVLANGNAME);
    if (abbreviation == QLatin1String("CHS"))
        return LanguageNames::ChineseSimplified;
    if (abbreviation == QLatin1String("CHT"))
        return LanguageNames::ChineseTraditional;
    return LanguageNames::English;
}

// The windows read the file from the program's folder, so that is where it must be, whatever
// the current directory of the process.
bool LanguageFileThere(const QString& languageFile)
{
    return QFileInfo(ExecutableDir() + languageFile).isFile();
}

} // namespace

void ResolveLanguageFile()
{
    QString name = IniReadString(IniFileName, IniKeys::General, IniKeys::DisplayLanguage);
    if (name.isEmpty()) {
        name = LanguageOfSystemLocale();
        // On a failing write the bare name is left behind; it names no file, so applying it
        // changes nothing.
        CurrentLangFile = name;
        IniWriteString(IniFileName, IniKeys::General, IniKeys::DisplayLanguage, name);
    }
    CurrentLangFile = LanguageFileOf(name);
    if (!LanguageFileThere(CurrentLangFile)) {
        CurrentLangFile = LanguageFileOf(LanguageNames::English);
        IniWriteString(IniFileName, IniKeys::General, IniKeys::DisplayLanguage,
                       LanguageNames::English);
    }
}

QString LangFilePath(const QString& fileName)
{
    QString relative = fileName;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return ExecutableDir() + relative;
}

QString ExpectedLanguageFilePath(const QString& iniFileName)
{
    QString name = IniReadString(iniFileName, IniKeys::General, IniKeys::DisplayLanguage);
    if (name.isEmpty())
        name = LanguageOfSystemLocale();
    const QString chosen = LanguageFileOf(name);
    return LangFilePath(LanguageFileThere(chosen) ? chosen
                                                  : LanguageFileOf(LanguageNames::English));
}
