#pragma once

#include <QStringList>

class QTextDocument;

// What a reader sees of a document, one line per block: its text, block formatting (list,
// heading, alignment, margins, table cell) and each fragment's character formatting (weight,
// italic, underline, font, size, colours, link, image).
QStringList DocumentSignature(const QTextDocument& document);
