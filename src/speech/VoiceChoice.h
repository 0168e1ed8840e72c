#pragma once

#include <QString>
#include <QVector>

// A voice as the speech engine names it: "French (France)" with locale "fr_FR".
struct TVoiceName
{
    QString Name;
    QString Locale;
};

// The voice to speak a language ("en", "fr") in, by name: a locale alone is not enough, as the
// engine's first voice for en_US is a Caribbean one. The plain voice of the language's main
// country comes first ("English (America)", then "English (Great Britain)"; "French
// (France)"), then any plain voice of the language (espeak-ng's variants, "…+Max", last), then
// any voice of it. -1 when the engine has none for the language.
int ChooseVoice(const QVector<TVoiceName>& voices, const QString& language);
