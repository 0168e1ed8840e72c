#pragma once

// Texts the tests translate.

#include <QString>
#include <QStringList>

// Paragraphs "Paragraph N. word word …." of about size characters each, between blank lines:
// several chunks of a long text for any engine, numbered so that their order shows.
inline QString WordParagraphs(int count, int size)
{
    QStringList paragraphs;
    for (int p = 0; p < count; ++p) {
        QString paragraph = QStringLiteral("Paragraph %1.").arg(p);
        while (paragraph.size() < size)
            paragraph += QStringLiteral(" word");
        paragraphs.append(paragraph + QLatin1Char('.'));
    }
    return paragraphs.join(QStringLiteral("\n\n"));
}
