/*
 * Turns the text of one dictd article into an entry with a headword, a pronunciation and senses.
 * It also joins several entries into one and renders an entry as numbered plain text or as escaped
 * HTML. ParseDictionaryArticle reads the first non-blank line with ReadHeadLine and each later
 * line through WithoutNumber. The grammar of the head line is copied into every sense.
 */
#include "DictionaryEntry.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// "1. text" -> "text"; other lines as they are.
QString WithoutNumber(const QString& line)
{
    // Needs one to three digits, a dot and whitespace, so "2.5 kg" and "1234. x" keep their text.
    static const QRegularExpression number(QStringLiteral("^\\d{1,3}\\.\\s+"));
    const QRegularExpressionMatch match = number.match(line);
    return match.hasMatch() ? line.mid(match.capturedLength()) : line;
}

// The first line: headword, then optionally /pronunciation/ and <grammar>.
void ReadHeadLine(const QString& line, TDictionaryEntry& entry, QString& grammar)
{
    // Every part but the lazy headword is optional, so any line matches. "cat /kat/ <n>" gives
    // headword "cat", pronunciation "kat" and grammar "n"; a bare "cat" leaves the other two
    // empty.
    static const QRegularExpression head(
        QStringLiteral("^(.*?)(?:\\s+/([^/]*)/)?(?:\\s+<([^>]*)>)?\\s*$"));
    const QRegularExpressionMatch match = head.match(line);
    entry.Headword = match.captured(1).trimmed();
    entry.Pronunciation = match.captured(2).trimmed();
    grammar = match.captured(3).trimmed();
}

} // namespace

TDictionaryEntry ParseDictionaryArticle(const QString& article)
{
    TDictionaryEntry entry;
    QStringList lines = article.split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    // Carriage returns are stripped first, so files with CRLF line ends parse alike. An article
    // with nothing left yields an entry without senses, which Lookup drops.
    while (!lines.isEmpty() && lines.first().trimmed().isEmpty())
        lines.removeFirst();
    if (lines.isEmpty())
        return entry;
    QString grammar;
    ReadHeadLine(lines.takeFirst(), entry, grammar);
    for (const QString& line : lines) {
        const QString text = line.trimmed();
        if (text.isEmpty())
            continue;
        // An indented, unnumbered line extends the previous sense: "  1. a cat", "     feline", "
        // 2. a tomcat" give the senses "a cat feline" and "a tomcat". The first body line always
        // starts a sense.
        const bool continues =
            !entry.Senses.isEmpty() && line.front().isSpace() && WithoutNumber(text) == text;
        if (continues)
            entry.Senses.last().Text += QLatin1Char(' ') + text;
        else
            entry.Senses.append(TDictionarySense{grammar, WithoutNumber(text)});
    }
    return entry;
}

TDictionaryEntry MergeDictionaryArticles(const QVector<TDictionaryEntry>& articles)
{
    TDictionaryEntry merged;
    for (const TDictionaryEntry& article : articles) {
        if (merged.Headword.isEmpty())
            merged.Headword = article.Headword;
        if (merged.Pronunciation.isEmpty())
            merged.Pronunciation = article.Pronunciation;
        // A sense equal to one already merged is left out. The headword and pronunciation come
        // from the first article that has them.
        for (const TDictionarySense& sense : article.Senses)
            if (!merged.Senses.contains(sense))
                merged.Senses.append(sense);
    }
    return merged;
}

QString DictionaryEntryText(const TDictionaryEntry& entry)
{
    QString text = entry.Headword;
    if (!entry.Pronunciation.isEmpty())
        text += QStringLiteral(" /") + entry.Pronunciation + QLatin1Char('/');
    text += QLatin1Char('\n');
    for (qsizetype i = 0; i < entry.Senses.size(); ++i) {
        const TDictionarySense& sense = entry.Senses[i];
        text += QString::number(i + 1) + QStringLiteral(". ");
        if (!sense.Grammar.isEmpty())
            text += QLatin1Char('<') + sense.Grammar + QStringLiteral("> ");
        text += sense.Text + QLatin1Char('\n');
    }
    return text;
}

QString DictionaryEntryHtml(const TDictionaryEntry& entry)
{
    // All entry text is escaped, so a "<" in a sense shows as itself instead of opening a tag.
    QString html = QStringLiteral("<p style=\"margin:0\"><b>") + entry.Headword.toHtmlEscaped() +
                   QStringLiteral("</b>");
    if (!entry.Pronunciation.isEmpty())
        html += QStringLiteral(" <span style=\"color:#666\">/") +
                entry.Pronunciation.toHtmlEscaped() + QStringLiteral("/</span>");
    html += QStringLiteral("</p><ol style=\"margin-top:2px\">");
    for (const TDictionarySense& sense : entry.Senses) {
        html += QStringLiteral("<li>");
        if (!sense.Grammar.isEmpty())
            html += QStringLiteral("<i style=\"color:#666\">") + sense.Grammar.toHtmlEscaped() +
                    QStringLiteral("</i> ");
        html += sense.Text.toHtmlEscaped() + QStringLiteral("</li>");
    }
    return html + QStringLiteral("</ol>");
}
