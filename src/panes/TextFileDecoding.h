#pragma once

#include <QByteArray>
#include <QString>

class TCodePage;

enum class TTextDecoding
{
    Ok,
    Binary
};

// Decodes the bytes of a text file: by its byte-order mark (UTF-8, UTF-16 LE, UTF-16 BE), else
// as UTF-8 when they are valid UTF-8, else in the 8-bit code page. Binary when the bytes hold
// NUL characters or a UTF-16 file is damaged.
TTextDecoding DecodeTextFile(const QByteArray& bytes, const TCodePage& codePage, QString& text);
// The same with the legacy 8-bit code page (LegacyCodePage): how the program reads the text
// files it is given.
TTextDecoding DecodeTextFile(const QByteArray& bytes, QString& text);
