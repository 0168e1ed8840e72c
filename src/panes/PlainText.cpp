#include "PlainText.h"

void AppendPlainText(QString& out, QStringView raw, QLatin1String lineEnd)
{
    const QChar* data = raw.data();
    const qsizetype size = raw.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (c != QChar::LineSeparator && c != QChar::ParagraphSeparator &&
            c != QChar::ObjectReplacementCharacter && c != 0xFDD0 && c != 0xFDD1)
            continue;
        out.append(data + start, i - start);
        if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            out.append(lineEnd);
        // images and frame markers are no text
        start = i + 1;
    }
    out.append(data + start, size - start);
}
