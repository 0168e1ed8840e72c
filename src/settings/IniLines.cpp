/*
 * Turns the raw bytes of an INI file into lines, and each line into its kind, name and value.
 * SplitIniLines keeps every line's text and line end as bytes, so lines that are not changed can
 * be put back exactly as they were. DecodeIniLine then gives a line's text, and ParseIniLine
 * classifies that text, calling ReadIniValue for a key's value. QuoteIniValue is the inverse of
 * ReadIniValue for values that are about to be stored.
 */
#include "IniLines.h"

#include <QStringDecoder>

namespace {

const QByteArrayView ByteOrderMark("\xEF\xBB\xBF");

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\n') || c == QLatin1Char('\v') || c == QLatin1Char('\f');
}

// The text without the blanks at its ends. Only ASCII blanks count: a no-break space or an
// ideographic space belongs to the text, as it does for the Windows profile functions.
QString TrimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin).toString();
}

bool IsQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

bool IsQuoted(const QString& text)
{
    // A lone quote character is not quoted, since both ends must be distinct characters: "\""
    // stays as it is.
    return text.size() >= 2 && IsQuote(text.front()) && text.front() == text.back();
}

// Windows-1252's printable characters in 0x80-0x9F; 0 marks the five unused bytes.
constexpr char16_t High1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                   0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

QByteArrayView SkipByteOrderMarks(QByteArrayView bytes)
{
    while (bytes.startsWith(ByteOrderMark))
        bytes = bytes.sliced(ByteOrderMark.size());
    return bytes;
}

TIniRawText SplitIniLines(QByteArrayView bytes)
{
    TIniRawText result;
    const QByteArrayView text = SkipByteOrderMarks(bytes);
    // The count comes from how many bytes were skipped, so a file that began with two marks gives
    // MarkCount 2, and the marks and the lines together give back the original bytes.
    result.MarkCount = int((bytes.size() - text.size()) / ByteOrderMark.size());
    bytes = text;
    qsizetype start = 0;
    // An empty input, or one holding only marks, gives no lines. A final "\n" ends the last line
    // rather than starting an empty one, so "a\r\nb" gives "a" ending in "\r\n" and "b" with no
    // end, while "a\n" gives a single line.
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        TIniRawLine line;
        if (end < 0) {
            line.Text = bytes.sliced(start).toByteArray();
            start = bytes.size();
        } else {
            // Only a "\r" inside this line counts: for an empty line, end equals start, and the
            // byte before it belongs to the line before.
            const bool crlf = end > start && bytes[end - 1] == '\r';
            const qsizetype textEnd = crlf ? end - 1 : end;
            line.Text = bytes.sliced(start, textEnd - start).toByteArray();
            line.End = crlf ? QByteArray("\r\n") : QByteArray("\n");
            start = end + 1;
        }
        result.Lines.append(line);
    }
    return result;
}

TIniLine ParseIniLine(const QString& text)
{
    TIniLine line;
    const QString trimmed = TrimBlanks(text);
    if (trimmed.isEmpty())
        return line;
    if (trimmed.front() == QLatin1Char(';') || trimmed.front() == QLatin1Char('#')) {
        line.Kind = TIniLineKind::Comment;
        return line;
    }
    line.Kind = TIniLineKind::Other;
    if (trimmed.front() == QLatin1Char('[')) {
        // The first "]" closes the name and anything after it is ignored, so "[ Main ] x" names
        // Main, and "[]" is a section whose name is empty.
        const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
        if (close >= 0) {
            line.Kind = TIniLineKind::Section;
            line.Name = TrimBlanks(QStringView(trimmed).sliced(1, close - 1));
        }
        return line; // a "[" without "]" names nothing
    }
    // The first "=" splits key from value, so "a=b=c" has the key a and the value "b=c".
    const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
    if (eq < 0)
        return line;
    line.Name = TrimBlanks(QStringView(trimmed).first(eq));
    // A line such as "=x" has no key and stays Other.
    if (line.Name.isEmpty())
        return line;
    line.Kind = TIniLineKind::Key;
    line.Value = ReadIniValue(trimmed.sliced(eq + 1));
    return line;
}

QString ReadIniValue(const QString& stored)
{
    QString value = TrimBlanks(stored);
    // For example, "  'a b'  " gives a b, while "\"a'" keeps both of its quote characters.
    if (IsQuoted(value))
        return value.sliced(1, value.size() - 2);
    return value;
}

QString QuoteIniValue(const QString& value)
{
    // "'x'" is stored as "\"'x'\"", which ReadIniValue reads back as 'x'; a plain x is stored as
    // it is.
    if (IsQuoted(value))
        return QLatin1Char('"') + value + QLatin1Char('"');
    return value;
}

QString DecodeIniLine(QByteArrayView bytes)
{
    // A mark inside the text is a character of it, not one to pass over.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // Stateless decoding checks each line on its own, with no partial sequence carried over from
    // an earlier call.
    QString text = utf8.decode(bytes);
    // A single invalid sequence sends the whole line to the 8-bit code page, not just the bad
    // bytes.
    if (!utf8.hasError())
        return text;
#ifdef Q_OS_WIN
    return QString::fromLocal8Bit(bytes); // the system's ANSI code page
#else
    return DecodeWindows1252(bytes);
#endif
}

QString DecodeWindows1252(QByteArrayView bytes)
{
    // Each byte gives exactly one character, so the text is as long as the bytes.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        // Bytes outside 0x80-0x9F, and bytes whose table entry is zero, keep their own value as
        // the code point, so 0xE9 becomes U+00E9.
        const bool high = code >= 0x80 && code < 0xA0 && High1252[code - 0x80] != 0;
        *out++ = QChar(high ? High1252[code - 0x80] : char16_t(code));
    }
    return text;
}
