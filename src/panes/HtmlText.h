#pragma once

#include <QString>
#include <QStringView>

class TCodePage;

// Text as the saved HTML holds it.

// Appends text escaped for HTML, in attribute values as in element content: "<", ">", "&" and
// '"' and every character with an HTML 4 entity name as that entity, other characters above 127
// as themselves where the code page has them and as "&#N;" otherwise.
void AppendEscapedHtml(QString& out, QStringView text, const TCodePage& codePage);

// Appends style sheet text, which is not markup: characters outside the code page become CSS
// escapes.
void AppendStyleSheetText(QString& out, const QString& text, const TCodePage& codePage);

// A link as it is saved: without the document's base and without "file://"; local paths use
// the system's separator.
QString SavedLink(const QString& href, const QString& baseHref);
