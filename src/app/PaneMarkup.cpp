/*
 * Escapes plain text character by character into HTML. The characters &, < and > become entities,
 * and each line break becomes one <br>. A line break here is CR LF, a lone CR, LF, U+2028 or
 * U+2029.
 */
#include "PaneMarkup.h"

#include <QStringList>

QString PlainTextToMarkup(const QString& text)
{
    QString markup;
    markup.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case '&':
            markup += QLatin1String("&amp;");
            break;
        case '<':
            markup += QLatin1String("&lt;");
            break;
        case '>':
            markup += QLatin1String("&gt;");
            break;
        case '\r':
            // A CR LF pair yields a single <br>, not two: "a\r\nb" gives "a<br>b".
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            markup += QLatin1String("<br>");
            break;
        case '\n':
        case 0x2028: // line and paragraph separators of rich text
        case 0x2029:
            markup += QLatin1String("<br>");
            break;
        default:
            markup += c;
        }
    }
    return markup;
}
