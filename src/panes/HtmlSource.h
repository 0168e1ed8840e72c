#pragma once

#include <QList>
#include <QPair>
#include <QString>

// An element of a document's head that the rich-text engine does not keep (meta, link, base,
// style, title), as it was read.
struct THtmlHeadElement
{
    QString name;                              // lower case
    QList<QPair<QString, QString>> attributes; // names in lower case, values decoded
    QString text;                              // the content of title and style
    bool operator==(const THtmlHeadElement& other) const
    {
        return name == other.name && attributes == other.attributes && text == other.text;
    }
};

// A document as it goes to the engine: the head elements that are kept beside it, and the HTML
// with the white space between block elements taken out (it is not content, but the engine would
// add it to the text of the block before it).
struct TPreparedHtml
{
    QString html;
    QList<THtmlHeadElement> head; // in document order, each element once
    QString baseHref;             // href of the first base element, empty when none
};

TPreparedHtml PrepareHtml(const QString& html);

// Replaces character references (&amp; &#233; &#xE9;) in text taken from markup.
QString DecodeCharacterReferences(const QString& text);
