#pragma once

#include <QString>
#include <array>
#include <utility>

// Text work around a translation that needs no window: what is sent, and what a translation
// becomes before it is shown.

// The text with every leading and trailing character of code 32 or less removed (blanks, line
// breaks, tabs, other control characters); inner ones stay.
QString TrimControlCharacters(const QString& text);

// The text without the control characters that a terminal or a message line would act on: C0
// controls other than tab, line feed and carriage return, DEL, and the C1 controls
// (U+0080-U+009F). Everything else stays as it is. Linear in the text's length.
QString WithoutControlCharacters(const QString& text);

// A translated text as markup: "<" and ">" are escaped so they show as they are, except in the
// "<br>" line breaks of the result; "&" stays, so entity references show as their characters.
QString TranslationToMarkup(const QString& translated);

// Escaped characters that the service leaves in its text, with what they stand for, in the
// order they are fixed.
inline const std::array<std::pair<QString, QString>, 6> TranslationFixUps{{
    {QStringLiteral("\\u0026lt;"), QStringLiteral("<")},
    {QStringLiteral("\\u0026gt;"), QStringLiteral(">")},
    {QStringLiteral("\\u0026quot;"), QStringLiteral("\"")},
    {QStringLiteral("\\u0026amp;"), QStringLiteral("&")},
    {QStringLiteral("\\u003d"), QStringLiteral("=")},
    {QStringLiteral("\\u0026#39;"), QStringLiteral("'")},
}};

// The visible text of a translation with the six fix-ups applied, each over the whole text in
// order, patterns matched ignoring case. Linear in the text's length. Never throws.
QString ApplyFixUps(const QString& text);

// The text between two chunks in the form of a translation: each line break becomes "<br>".
QString GapAsTranslation(const QString& gap);
