/*
 * Prepares HTML source for the rich-text engine and decodes character references. PrepareHtml
 * walks the source once, copying comments, declarations, tags and the content of raw-text elements
 * as written. It drops or trims the white space that only lays out the source between block
 * elements, and passes the remaining text through AppendText. ReadTag reads each tag, and its
 * lower-cased name decides the block, preformatted, raw-text and kept-head handling; the
 * attributes it decodes go only into the kept head elements. Two values carry state across the
 * walk: the depth of open preformatted elements and whether the last markup was a block-level tag.
 */
#include "HtmlSource.h"

#include "HtmlEntities.h"

#include <QSet>
#include <algorithm>

namespace {

bool IsHtmlSpace(QChar c)
{
    // The white space of HTML is ASCII only, so a no-break space or any other Unicode space never
    // counts as blank here.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool IsNameChar(QChar c)
{
    // Unicode letters and digits count too, so names are not limited to ASCII.
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':' || c == u'.';
}

bool IsAttributeName(const QString& name)
{
    // A name must start with a letter: a leading quote or digit is rejected, while a name such as
    // data-x is kept.
    if (name.isEmpty() || !name[0].isLetter())
        return false;
    return std::all_of(name.begin(), name.end(), IsNameChar);
}

// Elements around which white space only separates blocks.
bool IsBlockLevel(const QString& name)
{
    // Built once on first use. Names are looked up in lower case, as ReadTag gives them.
    static const QSet<QString> names = [] {
        QSet<QString> set;
        for (const char* entry :
             {"html",       "head",  "body",   "div",     "p",       "ul",    "ol",
              "li",         "dl",    "dt",     "dd",      "table",   "thead", "tbody",
              "tfoot",      "tr",    "td",     "th",      "caption", "col",   "colgroup",
              "h1",         "h2",    "h3",     "h4",      "h5",      "h6",    "hr",
              "blockquote", "pre",   "center", "address", "meta",    "link",  "base",
              "title",      "style", "script", "form",    "menu",    "dir"})
            set.insert(QString::fromLatin1(entry));
        return set;
    }();
    return names.contains(name);
}

// Elements whose content keeps its white space.
bool IsPreformatted(const QString& name)
{
    return name == u"pre" || name == u"xmp" || name == u"listing" || name == u"textarea" ||
           name == u"plaintext";
}

// Elements whose content is not markup.
bool IsRawText(const QString& name)
{
    // The content of these elements is copied up to the matching end tag without being read as
    // tags or text; textarea and xmp are also preformatted.
    return name == u"script" || name == u"style" || name == u"title" || name == u"textarea" ||
           name == u"xmp";
}

bool IsKeptHeadElement(const QString& name)
{
    // Only these elements are collected into TPreparedHtml::head. They are all block-level too, so
    // the white space around them is dropped.
    return name == u"meta" || name == u"link" || name == u"base" || name == u"title" ||
           name == u"style";
}

struct TTag
{
    QString name; // lower case
    bool closing = false;
    QList<QPair<QString, QString>> attributes;
    qsizetype end = 0; // index after '>'
};

// Reads a tag starting at html[start] == '<'; false when it is not a tag.
bool ReadTag(const QString& html, qsizetype start, TTag& tag)
{
    const qsizetype size = html.size();
    qsizetype i = start + 1;
    // The tag is reset so that nothing read into the same object earlier survives a false result
    // or a partial read.
    tag = TTag();
    if (i < size && html[i] == u'/') {
        tag.closing = true;
        ++i;
    }
    // A '<' that is not followed by a letter (as in `a < b` or `</ >`) starts no tag and is left
    // to the caller as text.
    if (i >= size || !html[i].isLetter())
        return false;
    const qsizetype nameStart = i;
    while (i < size && IsNameChar(html[i]))
        ++i;
    tag.name = html.mid(nameStart, i - nameStart).toLower();
    // Each pass reads one attribute. A '/' is skipped like white space, so `<br/>` and `<img src=x
    // />` end cleanly.
    while (i < size) {
        while (i < size && (IsHtmlSpace(html[i]) || html[i] == u'/'))
            ++i;
        if (i >= size)
            break;
        if (html[i] == u'>') {
            tag.end = i + 1;
            return true;
        }
        const qsizetype attrStart = i;
        while (i < size && !IsHtmlSpace(html[i]) && html[i] != u'=' && html[i] != u'>' &&
               html[i] != u'/')
            ++i;
        if (i == attrStart) { // a stray '=' or the like
            ++i;
            continue;
        }
        const QString name = html.mid(attrStart, i - attrStart).toLower();
        while (i < size && IsHtmlSpace(html[i]))
            ++i;
        QString value = name; // a minimised boolean attribute stands for its own name
        if (i < size && html[i] == u'=') {
            ++i;
            while (i < size && IsHtmlSpace(html[i]))
                ++i;
            // A quoted value runs to the matching quote, so a '>' inside it does not end the tag;
            // an unterminated quote runs to the end of the input.
            if (i < size && (html[i] == u'"' || html[i] == u'\'')) {
                const QChar quote = html[i];
                const qsizetype valueStart = ++i;
                while (i < size && html[i] != quote)
                    ++i;
                value = DecodeCharacterReferences(html.mid(valueStart, i - valueStart));
                if (i < size)
                    ++i;
            } else {
                // An unquoted value ends at white space or '>'; a '/' stays part of it.
                const qsizetype valueStart = i;
                while (i < size && !IsHtmlSpace(html[i]) && html[i] != u'>')
                    ++i;
                value = DecodeCharacterReferences(html.mid(valueStart, i - valueStart));
            }
        }
        // Only attributes with a proper name are kept: a stray quote taken for a name would be
        // written back as markup that swallows the text after it.
        if (IsAttributeName(name))
            tag.attributes.append({name, value});
    }
    tag.end = size; // an unterminated tag runs to the end
    return true;
}

qsizetype FindCaseInsensitive(const QString& html, const QString& what, qsizetype from)
{
    return html.indexOf(what, from, Qt::CaseInsensitive);
}

// A space character other than the ASCII ones and the no-break space: the engine would fold it
// into an ordinary space, as it does with the white space of the source.
bool IsWideSpace(char32_t codePoint)
{
    // Only the BMP is tested, because the test goes through a single QChar. For example, U+2003
    // counts as a wide space, but U+00A0, U+2028 and U+2029 do not.
    return codePoint > 0x7F && codePoint != 0xA0 && codePoint != QChar::LineSeparator &&
           codePoint != QChar::ParagraphSeparator && codePoint < 0x10000 &&
           QChar(char16_t(codePoint)).isSpace();
}

// Appends text with its named character references as numeric ones (the engine reads a few
// HTML 4 names wrongly: and, or) and wide spaces kept as they are.
void AppendText(QString& out, QStringView text)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        char32_t codePoint = c.unicode();
        qsizetype next = i + 1;
        bool reference = false;
        if (c == u'&') {
            qsizetype nameEnd = i + 1;
            // A name is up to 10 letters or digits after the '&'. A '#' is neither, so numeric
            // references such as &#233; are copied unchanged, one character at a time.
            while (nameEnd < size && nameEnd - i <= 10 && text[nameEnd].isLetterOrNumber())
                ++nameEnd;
            // A reference needs a ';' and a non-empty name. An unknown name (code point 0) leaves
            // the '&' as plain text.
            if (nameEnd < size && text[nameEnd] == u';' && nameEnd > i + 1) {
                const char32_t named =
                    HtmlEntityCodePoint(text.mid(i + 1, nameEnd - i - 1).toString());
                if (named != 0) {
                    codePoint = named;
                    next = nameEnd + 1;
                    reference = true;
                }
            }
        }
        if (IsWideSpace(codePoint)) {
            // A wide space, whether literal or named, is written as a numeric reference inside a
            // pre-wrap span so the engine keeps it; a literal U+2003 becomes &#8195; in the span.
            out.append(QStringLiteral("<span style=\"white-space: pre-wrap\">&#%1;</span>")
                           .arg(uint(codePoint)));
        } else if (reference) {
            out.append(QLatin1String("&#"));
            out.append(QString::number(uint(codePoint)));
            out.append(u';');
        } else {
            out.append(c);
        }
        // Skips the rest of a consumed reference; the loop's ++i then lands on next.
        i = next - 1;
    }
}

} // namespace

QString DecodeCharacterReferences(const QString& text)
{
    // Fast path: text without an '&' is returned as it is.
    if (!text.contains(u'&'))
        return text;
    QString out;
    out.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (text[i] != u'&') {
            out.append(text[i]);
            continue;
        }
        const qsizetype semicolon = text.indexOf(u';', i + 1);
        // A reference ends at the first ';' no more than 12 characters after the '&', so the name
        // has at most 11 characters. If the ';' is farther away or missing, the '&' is plain text.
        if (semicolon < 0 || semicolon - i > 12) {
            out.append(text[i]);
            continue;
        }
        const QString name = text.mid(i + 1, semicolon - i - 1);
        char32_t codePoint = 0;
        if (name.startsWith(u'#')) {
            bool ok = false;
            // '#x' or '#X' reads a hex number and '#' a decimal one, so '#xE9' and '#233' both
            // give U+00E9. A failed number, zero, or a value past U+10FFFF leaves the reference as
            // text.
            const uint value = name.startsWith(u"#x", Qt::CaseInsensitive)
                                   ? name.mid(2).toUInt(&ok, 16)
                                   : name.mid(1).toUInt(&ok, 10);
            if (ok && value > 0 && value <= 0x10FFFF)
                codePoint = value;
        } else {
            codePoint = HtmlEntityCodePoint(name);
        }
        // Only the '&' is copied here; the loop then copies the rest of the would-be reference one
        // character at a time.
        if (codePoint == 0) {
            out.append(text[i]);
            continue;
        }
        // fromUcs4 writes a surrogate pair for a code point above U+FFFF.
        out.append(QString::fromUcs4(&codePoint, 1));
        i = semicolon;
    }
    return out;
}

TPreparedHtml PrepareHtml(const QString& html)
{
    TPreparedHtml prepared;
    QString& out = prepared.html;
    out.reserve(html.size());
    const qsizetype size = html.size();
    int preformatted = 0;      // depth of open pre elements
    bool afterBlockTag = true; // the last markup was a block-level tag (or the start)
    qsizetype i = 0;
    TTag tag;
    TTag next;

    // baseHref comes from the first base href that is not empty. An element equal in name,
    // attributes and text to one already kept is not added again.
    auto keepHeadElement = [&prepared](THtmlHeadElement element) {
        if (element.name == u"base" && prepared.baseHref.isEmpty()) {
            for (const auto& attribute : element.attributes)
                if (attribute.first == u"href")
                    prepared.baseHref = attribute.second;
        }
        if (!prepared.head.contains(element))
            prepared.head.append(std::move(element));
    };

    while (i < size) {
        const QChar c = html[i];
        // A comment is copied whole, up to and including '-->', or to the end of the input when
        // unterminated. It is checked before '<!' so that a comment containing '>' is not cut
        // short.
        if (c == u'<' && html.mid(i, 4) == u"<!--") {
            qsizetype end = html.indexOf(QStringLiteral("-->"), i + 4);
            end = end < 0 ? size : end + 3;
            out.append(QStringView(html).mid(i, end - i));
            i = end;
            continue;
        }
        // Doctypes and other '<!' declarations, and '<?' instructions, run to the first '>'.
        if (c == u'<' && i + 1 < size && (html[i + 1] == u'!' || html[i + 1] == u'?')) {
            qsizetype end = html.indexOf(u'>', i);
            end = end < 0 ? size : end + 1;
            out.append(QStringView(html).mid(i, end - i));
            i = end;
            continue;
        }
        if (c == u'<' && ReadTag(html, i, tag)) {
            // The tag's source is copied as written; the attributes ReadTag decoded are used only
            // for kept head elements.
            out.append(QStringView(html).mid(i, tag.end - i));
            i = tag.end;
            // The depth is clamped at 0 so that a stray closing tag cannot make it negative.
            if (IsPreformatted(tag.name))
                preformatted = std::max(0, preformatted + (tag.closing ? -1 : 1));
            // The flag is set for opening and closing tags alike, so white space after `</p>` or
            // after `<div>` counts as separating blocks.
            afterBlockTag = IsBlockLevel(tag.name);
            if (tag.closing)
                continue;
            QString rawText;
            if (IsRawText(tag.name)) {
                const QString endTag = QStringLiteral("</") + tag.name;
                // The end tag is searched for case-insensitively as '</' plus the name. Without
                // one, the rest of the input is raw text.
                qsizetype end = FindCaseInsensitive(html, endTag, i);
                if (end < 0)
                    end = size;
                rawText = html.mid(i, end - i);
                out.append(rawText);
                i = end;
                if (tag.name == u"textarea" || tag.name == u"xmp")
                    preformatted = std::max(0, preformatted - 1);
            }
            if (IsKeptHeadElement(tag.name)) {
                // The engine ends a title's or style sheet's text at the first '<' and reads
                // what follows as markup; the kept element holds what the engine took.
                const QString engineText = rawText.left(rawText.indexOf(u'<')); // all if none
                // meta, link and base keep only their attributes: their rawText is empty because
                // they are not raw-text elements.
                THtmlHeadElement element{tag.name, tag.attributes, QString()};
                // For example, `<title> A &#38;  B </title>` gives the title text "A & B".
                if (tag.name == u"title")
                    element.text = DecodeCharacterReferences(engineText).simplified();
                else if (tag.name == u"style")
                    element.text = engineText;
                keepHeadElement(std::move(element));
            }
            continue;
        }
        // Text up to the next '<' (a '<' that starts no tag is text).
        qsizetype end = html.indexOf(u'<', i + 1);
        if (end < 0)
            end = size;
        const QStringView text = QStringView(html).mid(i, end - i);
        bool blank = true;
        for (const QChar t : text)
            if (!IsHtmlSpace(t)) {
                blank = false;
                break;
            }
        bool drop = false;
        // Blank text outside pre is dropped after a block tag, at the end of the input, or before
        // a block tag. In `</p>\n  <p>` the "\n  " goes, while the space in `<b>a</b> <i>` stays.
        if (blank && preformatted == 0) {
            if (afterBlockTag || end >= size)
                drop = true;
            else if (ReadTag(html, end, next) && IsBlockLevel(next.name))
                drop = true;
        }
        if (!drop) {
            qsizetype keep = text.size();
            if (!blank && preformatted == 0 && end < size) {
                // Line breaks and indentation in front of a block element are source layout.
                qsizetype trailing = keep;
                bool lineBreak = false;
                while (trailing > 0 && IsHtmlSpace(text[trailing - 1])) {
                    lineBreak =
                        lineBreak || text[trailing - 1] == u'\n' || text[trailing - 1] == u'\r';
                    --trailing;
                }
                // Only trailing white space that holds a line break is trimmed: `Hello\n  <p>`
                // keeps "Hello", while `Hello  <p>` keeps both spaces.
                if (lineBreak && ReadTag(html, end, next) && IsBlockLevel(next.name))
                    keep = trailing;
            }
            AppendText(out, text.first(keep));
            // Only kept text clears the flag; a dropped run leaves it as the last tag set it.
            afterBlockTag = false;
        }
        i = end;
    }
    return prepared;
}
