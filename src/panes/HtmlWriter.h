#pragma once

#include "HtmlSource.h"
#include "HtmlText.h"

#include <QString>

class QTextDocument;
class TCodePage;

// Writes a document as HTML source: element and attribute names in lower case, empty elements
// closed with " />", attribute values in double quotes, characters with an HTML 4 entity name
// written as that entity, other characters above 127 as themselves where the code page has them
// and as "&#N;" otherwise, a base element left out, local links without "file://", each block
// element on a line of its own (CR LF) indented by two spaces per level, no DOCTYPE. The head
// elements are written into the head.
QString WriteDocumentHtml(const QTextDocument& document, const QList<THtmlHeadElement>& head,
                          const QString& baseHref, const TCodePage& codePage);
