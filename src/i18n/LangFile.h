#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// One language file, read into memory for one application to a window. The file is INI text,
// read by the same line rules as the settings file (IniLines.h): "[Section]" lines and
// "Key=Value" lines; sections and keys match without regard to case, blanks around keys and
// values do not count, one matching pair of outer quotes around a value is removed, lines
// starting with ";" or "#" are comments, and the first section and the first key of a name are
// the ones that count. A missing key and an empty value read alike.
//
// A file that is absent, unreadable, too large or not text (it holds zero bytes) reads as if
// every key were empty. Nothing is kept between two loads.
class TLangFile
{
public:
    static TLangFile Load(const QString& fileName);
    static TLangFile Parse(const QByteArray& bytes);

    // The value of a key, empty when the section or the key is missing.
    QString Read(const QString& section, const QString& key) const;
    bool IsEmpty() const { return FValues.isEmpty(); }

    // Files beyond this size are not language files.
    static constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

private:
    QHash<QString, QString> FValues; // case-folded "section\nkey" → value
};

// The text of a language file: UTF-8 when the bytes are valid UTF-8 (byte-order marks at the
// start are skipped), else the local 8-bit code page.
QString DecodeLanguageText(const QByteArray& bytes);

// A value enclosed in "<" and ">" loses these two characters; this is how a language file
// writes a text with blanks at its ends, or an empty text. Any other value stays as it is.
QString StripEnclosingBrackets(const QString& value);
