/*
 * Picks the index of the voice to speak a language in from the engine's named voices, trying
 * preferred names first, then the first plain voice of the language, then its first variant.
 */
#include "VoiceChoice.h"

#include <QStringList>

namespace {

QStringList PreferredNames(const QString& language)
{
    // Only "en" and "fr" have preferred names; any other language goes straight to the plain-voice
    // pass.
    if (language == u"en")
        return {QStringLiteral("English (America)"), QStringLiteral("English (Great Britain)"),
                QStringLiteral("English")};
    if (language == u"fr")
        return {QStringLiteral("French (France)"), QStringLiteral("French")};
    return {};
}

bool SpeaksLanguage(const TVoiceName& voice, const QString& language)
{
    // Example: "en" matches the locales "en", "en_US" and "en-GB", but not "eng".
    return voice.Locale == language || voice.Locale.startsWith(language + QLatin1Char('_')) ||
           voice.Locale.startsWith(language + QLatin1Char('-'));
}

// An espeak-ng variant ("English (America)+Max") or a regional accent chosen by no one.
bool IsVariant(const TVoiceName& voice)
{
    return voice.Name.contains(QLatin1Char('+'));
}

} // namespace

int ChooseVoice(const QVector<TVoiceName>& voices, const QString& language)
{
    // The outer loop runs over the names, so a name earlier in the list wins wherever its voice
    // sits in the list; names are compared ignoring case.
    for (const QString& name : PreferredNames(language))
        for (qsizetype i = 0; i < voices.size(); ++i)
            if (voices[i].Name.compare(name, Qt::CaseInsensitive) == 0 &&
                SpeaksLanguage(voices[i], language))
                return int(i);
    // The first voice of the language that is no variant is returned at once; failing that, the
    // first variant seen, else -1. Example for "de": [German+Max, German] gives 1.
    int anyVoice = -1;
    for (qsizetype i = 0; i < voices.size(); ++i) {
        if (!SpeaksLanguage(voices[i], language))
            continue;
        if (!IsVariant(voices[i]))
            return int(i);
        if (anyVoice < 0)
            anyVoice = int(i);
    }
    return anyVoice;
}
