#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// The line reader behind the settings file and the language files: both are INI text, read by
// the same rules.
//
// - Byte-order marks at the start of the bytes are passed over, however many there are;
//   nothing after them is taken for a mark.
// - A line ends at "\n" or "\r\n"; a lone "\r" belongs to the line.
// - A line is blank when it holds only blanks; a comment when its first character other than a
//   blank is ";" or "#"; a section header when it starts with "[" and holds a "]" (the name is
//   what lies between, without outer blanks); a key line when it holds "=" with a key that is not
//   empty before it (the key and the value without outer blanks); anything else, a "[" without
//   "]" included, is left alone. Blanks are ASCII blanks only.
// - A value is read as the Windows profile functions read it: outer blanks trimmed, then one
//   matching pair of outer double or single quotes removed ("a b" and 'a b' give a b; "a or 'a"
//   stay as they are).

enum class TIniLineKind
{
    Blank,
    Comment,
    Section,
    Key,
    Other
};

// One line as the file holds it.
struct TIniRawLine
{
    QByteArray Text; // without its line end
    QByteArray End;  // "\n", "\r\n", or empty for a last line without one
};

// The bytes of an INI file cut into lines.
struct TIniRawText
{
    int MarkCount = 0; // byte-order marks passed over at the start
    QList<TIniRawLine> Lines;
};

TIniRawText SplitIniLines(QByteArrayView bytes);

// The bytes after the byte-order marks at their start.
QByteArrayView SkipByteOrderMarks(QByteArrayView bytes);

// One line as it reads.
struct TIniLine
{
    TIniLineKind Kind = TIniLineKind::Blank;
    QString Name;  // a section's name or a line's key
    QString Value; // a key line's value, read by the quote rule
};

TIniLine ParseIniLine(const QString& text);

// The value stored after "=": outer blanks trimmed, then one matching pair of outer quotes
// removed.
QString ReadIniValue(const QString& stored);

// What to store after "=" so that ReadIniValue gives the value back: a value that begins and
// ends with the same quote character goes inside one more pair of double quotes; any other value
// is stored as it is (outer blanks are not kept, as with the Windows profile functions).
QString QuoteIniValue(const QString& value);

// A line of the settings file: UTF-8 when its bytes are valid UTF-8, else the 8-bit code page
// that Windows programs write such files in (the system's ANSI code page on Windows,
// Windows-1252 elsewhere).
QString DecodeIniLine(QByteArrayView bytes);

// Bytes in Windows-1252; the five bytes that code page leaves unused keep their own value.
QString DecodeWindows1252(QByteArrayView bytes);
