/*
 * Turns document text into the form the saved HTML holds. It covers markup text with entity and
 * numeric escapes, style sheet text with CSS escapes, and links shortened against the document's
 * base. The functions share no state. The code page passed in decides which characters above 127
 * stay literal.
 */
#include "HtmlText.h"

#include "CodePage.h"
#include "HtmlEntities.h"

#include <QDir>

void AppendEscapedHtml(QString& out, QStringView text, const TCodePage& codePage)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text[i].unicode();
        // Plain ASCII other than the four markup characters is copied unchanged; the apostrophe is
        // among the characters copied.
        if (unit < 128 && unit != u'<' && unit != u'>' && unit != u'&' && unit != u'"') {
            out.append(QChar(unit));
            continue;
        }
        char32_t codePoint = unit;
        qsizetype units = 1;
        // A valid surrogate pair is treated as one code point, so U+1F600 becomes "&#128512;" and
        // not two references; an unpaired surrogate goes on as a single unit.
        if (QChar::isHighSurrogate(unit) && i + 1 < size &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            codePoint = QChar::surrogateToUcs4(unit, text[i + 1].unicode());
            units = 2;
        }
        if (const char* name = HtmlEntityName(codePoint)) {
            out.append(u'&');
            out.append(QLatin1String(name));
            out.append(u';');
        } else if (codePoint >= 128 && codePage.Represents(codePoint)) {
            out.append(text.mid(i, units));
        } else {
            out.append(QLatin1String("&#"));
            out.append(QString::number(uint(codePoint)));
            out.append(u';');
        }
        // Steps over the low surrogate when a pair was consumed.
        i += units - 1;
    }
}

void AppendStyleSheetText(QString& out, const QString& text, const TCodePage& codePage)
{
    for (const char32_t codePoint : text.toUcs4()) {
        if (codePoint < 128 || codePage.Represents(codePoint))
            out.append(QString::fromUcs4(&codePoint, 1));
        else
            out.append(QStringLiteral("\\%1 ").arg(uint(codePoint), 0, 16));
    }
}

QString SavedLink(const QString& href, const QString& baseHref)
{
    QString link = href;
    // The base is removed only when text follows it, so a link equal to the base is kept whole.
    if (!baseHref.isEmpty() && link.startsWith(baseHref, Qt::CaseInsensitive) &&
        link.size() > baseHref.size())
        link = link.mid(baseHref.size());
    if (link.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)) {
        link = link.mid(7);
#ifdef Q_OS_WIN
        if (link.size() > 2 && link[0] == u'/' && link[2] == u':')
            link = link.mid(1);
#endif
        link = QDir::toNativeSeparators(link);
    }
    return link;
}
