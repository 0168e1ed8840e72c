/*
 * Prepares text to send to the service and turns what comes back into displayable markup. Trimming
 * and control-character removal work on the source. Escaping, the six escape fix-ups and gap
 * conversion shape a translation. Each function works alone on its argument.
 */
#include "TranslationText.h"

#include <QStringList>

QString TrimControlCharacters(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // Code 32 or less covers the space and every C0 control, including tab, line feed and carriage
    // return.
    while (first < last && text[first].unicode() <= 32)
        ++first;
    while (last > first && text[last - 1].unicode() <= 32)
        --last;
    return text.mid(first, last - first);
}

QString WithoutControlCharacters(const QString& text)
{
    const auto isControl = [](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || (u >= 0x7F && u <= 0x9F);
    };
    qsizetype first = 0;
    // A text with no control character is returned as given, with no new string built.
    while (first < text.size() && !isControl(text[first]))
        ++first;
    if (first == text.size())
        return text;
    QString clean = text.left(first);
    clean.reserve(text.size());
    for (qsizetype i = first; i < text.size(); ++i) {
        if (!isControl(text[i]))
            clean += text[i];
    }
    return clean;
}

QString TranslationToMarkup(const QString& translated)
{
    const QString lineBreak = QStringLiteral("<br>");
    // Splitting on "<br>" first keeps the break tags while escaping every other angle bracket:
    // "a<b<br>c" becomes "a&lt;b<br>c".
    QStringList pieces = translated.split(lineBreak);
    for (QString& piece : pieces)
        piece.replace(QLatin1Char('<'), QLatin1String("&lt;"))
            .replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return pieces.join(lineBreak);
}

namespace {

// One fix-up over the whole text in one pass: every occurrence, left to right, ignoring case.
// No replacement holds a backslash, so none forms a new occurrence of any pattern.
QString Replaced(const QString& text, const QString& pattern, const QString& replacement)
{
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(pattern, from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        if (out.isEmpty())
            out.reserve(text.size());
        out += QStringView(text).mid(from, at - from);
        out += replacement;
        // The search resumes after the match, so matches never overlap.
        from = at + pattern.size();
    }
    // No match was found, so the input is returned unchanged.
    if (from == 0)
        return text;
    out += QStringView(text).mid(from);
    return out;
}

} // namespace

QString ApplyFixUps(const QString& text)
{
    QString fixed = text;
    for (const auto& [pattern, replacement] : TranslationFixUps)
        fixed = Replaced(fixed, pattern, replacement);
    return fixed;
}

QString GapAsTranslation(const QString& gap)
{
    QString form;
    for (qsizetype i = 0; i < gap.size(); ++i) {
        const QChar c = gap[i];
        // A carriage return with its line feed yields a single "<br>", not two.
        if (c == QLatin1Char('\r') && i + 1 < gap.size() && gap[i + 1] == QLatin1Char('\n'))
            continue; // one break with the line feed that follows
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0x2028 ||
            c.unicode() == 0x2029)
            form += QLatin1String("<br>");
        else
            form += c;
    }
    return form;
}
