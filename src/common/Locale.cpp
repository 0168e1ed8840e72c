/*
 * Answers a few Windows locale-information queries about the system's default locale. On Windows
 * with no source installed, the system is asked directly. Otherwise a POSIX-style name comes from
 * the installed source or, outside Windows, from LANG in the system files or the process locale.
 * SplitLocaleName then splits it into language and territory, and the Abbreviations table gives
 * the three-letter form. The source is a function-local static that SetSystemLocaleSource
 * replaces.
 */
#include "Locale.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

TLocaleSource& Source()
{
    static TLocaleSource source;
    return source;
}

// LANG=… from a shell-style assignment file.
QString LangFromFile(const QString& path)
{
    // An unreadable file gives an empty name, so the caller moves on to the next file.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // The pattern allows leading blanks, an optional export and an optional quote, and captures up
    // to a quote, a blank or a '#'. For example, export LANG="fr_FR.UTF-8" gives fr_FR.UTF-8.
    static const QRegularExpression assignment(
        QStringLiteral("^\\s*(?:export\\s+)?LANG\\s*=\\s*[\"']?([^\"'\\s#]*)"));
    QString found;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine());
        const auto match = assignment.match(line);
        // An empty assignment such as LANG= matches too and sets the result back to empty.
        if (match.hasMatch())
            found = match.captured(1); // the last assignment wins, as in the shell
    }
    return found;
}

#ifndef Q_OS_WIN
QString DefaultLocaleName()
{
    // /etc/default/locale is read before /etc/locale.conf; only when neither assigns LANG is the
    // process locale used, for example "fr_FR".
    const QString lang = LocaleNameFromFiles(
        {QStringLiteral("/etc/default/locale"), QStringLiteral("/etc/locale.conf")});
    return lang.isEmpty() ? QLocale::system().name() : lang;
}
#endif

struct TAbbreviation
{
    const char* locale; // language, or language_TERRITORY
    const char* abbreviation;
};

// Windows abbreviations: ISO 639 language letters followed by a letter for the sub-language.
// Specific names come before the bare language, which stands for its primary sub-language.
constexpr TAbbreviation Abbreviations[] = {
    {"zh_CN", "CHS"}, {"zh_SG", "CHS"}, {"zh_TW", "CHT"}, {"zh_HK", "CHT"}, {"zh_MO", "CHT"},
    {"zh", "CHS"},    {"en_US", "ENU"}, {"en_GB", "ENG"}, {"en_AU", "ENA"}, {"en_CA", "ENC"},
    {"en_NZ", "ENZ"}, {"en_IE", "ENI"}, {"en_ZA", "ENS"}, {"en_IN", "ENN"}, {"en", "ENU"},
    {"fr_FR", "FRA"}, {"fr_BE", "FRB"}, {"fr_CA", "FRC"}, {"fr_CH", "FRS"}, {"fr_LU", "FRL"},
    {"fr", "FRA"},    {"de_DE", "DEU"}, {"de_CH", "DES"}, {"de_AT", "DEA"}, {"de_LU", "DEL"},
    {"de", "DEU"},    {"es_ES", "ESN"}, {"es_MX", "ESM"}, {"es_AR", "ESS"}, {"es", "ESN"},
    {"it_IT", "ITA"}, {"it_CH", "ITS"}, {"it", "ITA"},    {"pt_BR", "PTB"}, {"pt_PT", "PTG"},
    {"pt", "PTG"},    {"nl_NL", "NLD"}, {"nl_BE", "NLB"}, {"nl", "NLD"},    {"ja", "JPN"},
    {"ko", "KOR"},    {"ru", "RUS"},    {"pl", "PLK"},    {"cs", "CSY"},    {"sk", "SKY"},
    {"hu", "HUN"},    {"sv", "SVE"},    {"da", "DAN"},    {"fi", "FIN"},    {"nb", "NOR"},
    {"no", "NOR"},    {"nn", "NON"},    {"el", "ELL"},    {"tr", "TRK"},    {"ar", "ARA"},
    {"he", "HEB"},    {"th", "THA"},    {"uk", "UKR"},    {"ro", "ROM"},    {"bg", "BGR"},
    {"hr", "HRV"},    {"sl", "SLV"},    {"et", "ETI"},    {"lv", "LVI"},    {"lt", "LTH"},
    {"vi", "VIT"},    {"id", "IND"},    {"ca", "CAT"},    {"eu", "EUQ"},    {"is", "ISL"},
};

struct TLocaleParts
{
    QString language;
    QString territory;
};

// "zh_CN.UTF-8@euro" → {"zh", "CN"}; "C" and "POSIX" name no language.
TLocaleParts SplitLocaleName(const QString& name)
{
    // The encoding and modifier are cut off: "zh_CN.UTF-8@euro" becomes "zh_CN". Hyphens are then
    // turned into underscores, so "zh-Hant-TW" reads like "zh_Hant_TW".
    QString base = name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    base.replace(QLatin1Char('-'), QLatin1Char('_'));
    if (base.isEmpty() || base == QLatin1String("C") || base == QLatin1String("POSIX"))
        return {};
    // The language is lowercased and any later part of two letters becomes the uppercased
    // territory, the last one winning. Longer parts such as scripts are skipped, so "EN_us" gives
    // {"en", "US"}.
    const QStringList parts = base.split(QLatin1Char('_'));
    TLocaleParts result{parts.value(0).toLower(), {}};
    // A script part ("zh_Hant_TW") sits between language and territory.
    for (int i = 1; i < parts.size(); ++i)
        if (parts[i].size() == 2)
            result.territory = parts[i].toUpper();
    // Chinese named only with a script gets the territory it implies: "zh_Hant" gives TW, and
    // "zh_Hans" or any other second part gives CN.
    if (result.territory.isEmpty() && parts.size() > 1 && result.language == QLatin1String("zh"))
        result.territory = parts[1].compare(QLatin1String("Hant"), Qt::CaseInsensitive) == 0
                               ? QStringLiteral("TW")
                               : QStringLiteral("CN");
    return result;
}

} // namespace

QString LocaleNameFromFiles(const QStringList& files)
{
    for (const QString& path : files) {
        const QString lang = LangFromFile(path);
        if (!lang.isEmpty())
            return lang;
    }
    return {};
}

void SetSystemLocaleSource(TLocaleSource source)
{
    Source() = std::move(source);
}

QString WindowsLanguageAbbreviation(const QString& localeName)
{
    const TLocaleParts parts = SplitLocaleName(localeName);
    if (parts.language.isEmpty())
        return {};
    // With no territory, full is "fr_", which no entry matches, so only the second loop can
    // answer.
    const QString full = parts.language + QLatin1Char('_') + parts.territory;
    // An exact language_territory match is tried first, then the bare language. "de_BE" has no
    // entry of its own and falls back to the "de" entry.
    for (const auto& entry : Abbreviations)
        if (full == QLatin1String(entry.locale))
            return QString::fromLatin1(entry.abbreviation);
    for (const auto& entry : Abbreviations)
        if (parts.language == QLatin1String(entry.locale))
            return QString::fromLatin1(entry.abbreviation);
    return {};
}

QString GetSystemLocaleInfo(int LCType)
{
#ifdef Q_OS_WIN
    if (!Source()) {
        // GetLocaleInfoW returns 0 on failure and the zeroed buffer keeps the text terminated; 19
        // is both the buffer's size and the limit passed.
        wchar_t buffer[19] = {};
        const int length = GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LCType, buffer, 19);
        if (length <= 0)
            return {};
        return QString::fromWCharArray(buffer);
    }
#endif
    // When a source is installed, it decides on every platform, including Windows.
    const QString name = Source() ? Source()() :
#ifdef Q_OS_WIN
                                  QString();
#else
                                  DefaultLocaleName();
#endif
    // The name is split once, and each type picks its part: for "pt_BR.UTF-8" the abbreviation is
    // "PTB", the language "pt" and the territory "BR". For "C" all three are empty.
    const TLocaleParts parts = SplitLocaleName(name);
    switch (LCType) {
    case LOCALE_SABBREVLANGNAME:
        return WindowsLanguageAbbreviation(name);
    case LOCALE_SISO639LANGNAME:
        return parts.language;
    case LOCALE_SISO3166CTRYNAME:
        return parts.territory;
    default:
        // Any other type is not supported here and gives empty text, as the header states for
        // unknown types.
        return {};
    }
}
