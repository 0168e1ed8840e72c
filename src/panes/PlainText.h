#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringView>

// Appends the plain text of raw document text (a character for every document position, as a
// block's text or a selection's raw text holds it): line and paragraph separators (U+2028,
// U+2029) as lineEnd, images and frame marks (U+FFFC, U+FDD0, U+FDD1) left out. Every other
// character stays as it is, no-break and typographic spaces (U+00A0, U+202F, U+2009...) among
// them.
void AppendPlainText(QString& out, QStringView raw, QLatin1String lineEnd);
