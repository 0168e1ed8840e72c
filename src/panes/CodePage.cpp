/*
 * Provides the code pages that text is saved and read in. UTF-8 and Windows-1252 are implemented
 * here, and on Windows any other ANSI code page goes through Qt's system converter. One installed
 * code page, taken from the system on first use or set explicitly, answers CurrentCodePage, and
 * LegacyCodePage puts Windows-1252 in place of UTF-8. Each factory hands out one shared instance
 * per process.
 */
#include "CodePage.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

bool IsSurrogate(char32_t codePoint)
{
    // Lone surrogates have no UTF-8 form, so UTF-8 does not represent them.
    return codePoint >= 0xD800 && codePoint <= 0xDFFF;
}

class TUtf8CodePage final : public TCodePage
{
public:
    QString Name() const override { return QStringLiteral("UTF-8"); }
    bool Represents(char32_t codePoint) const override
    {
        return !IsSurrogate(codePoint) && codePoint <= 0x10FFFF;
    }
    QByteArray Encode(const QString& text) const override { return text.toUtf8(); }
    QString Decode(const QByteArray& bytes) const override { return QString::fromUtf8(bytes); }
};

// Windows-1252: Latin-1 with printable characters in 0x80-0x9F (five of which are unused).
constexpr char16_t High1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                   0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

int ByteFor1252(char32_t codePoint)
{
    // ASCII and 0xA0-0xFF map to the byte of the same value: U+00E9 gives 0xE9.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return int(codePoint);
    // Other code points are looked up in the table; a match at index i gives byte 0x80 + i, and
    // the zero slots never match.
    for (int i = 0; i < 32; ++i)
        if (High1252[i] != 0 && High1252[i] == codePoint)
            return 0x80 + i;
    return -1;
}

class TWindows1252CodePage final : public TCodePage
{
public:
    QString Name() const override { return QStringLiteral("windows-1252"); }
    bool Represents(char32_t codePoint) const override { return ByteFor1252(codePoint) >= 0; }
    QByteArray Encode(const QString& text) const override
    {
        QByteArray bytes;
        bytes.reserve(text.size());
        // toUcs4 joins surrogate pairs, so each character becomes exactly one byte, and any
        // character the code page lacks becomes '?'.
        for (const char32_t codePoint : text.toUcs4()) {
            const int byte = ByteFor1252(codePoint);
            bytes.append(char(byte >= 0 ? byte : '?'));
        }
        return bytes;
    }
    QString Decode(const QByteArray& bytes) const override
    {
        QString text;
        text.reserve(bytes.size());
        for (const char byte : bytes) {
            // char may be signed; without the cast, bytes from 0x80 up would compare as negative.
            const auto value = static_cast<unsigned char>(byte);
            // Bytes 0x80-0x9F go through the table, with the unused slots becoming U+FFFD; every
            // other byte becomes the code point of the same value.
            if (value >= 0x80 && value < 0xA0)
                text.append(High1252[value - 0x80] ? QChar(High1252[value - 0x80])
                                                   : QChar(QChar::ReplacementCharacter));
            else
                text.append(QChar(char16_t(value)));
        }
        return text;
    }
};

#ifdef Q_OS_WIN
// The ANSI code page of the system, through Qt's system converter.
class TSystemCodePage final : public TCodePage
{
public:
    QString Name() const override { return QStringLiteral("windows-%1").arg(GetACP()); }
    bool Represents(char32_t codePoint) const override
    {
        // A character counts as representable when encoding and then decoding it gives it back
        // unchanged.
        const QString text = QString::fromUcs4(&codePoint, 1);
        return Decode(Encode(text)) == text;
    }
    QByteArray Encode(const QString& text) const override
    {
        QStringEncoder encoder(QStringConverter::System);
        return encoder.encode(text);
    }
    QString Decode(const QByteArray& bytes) const override
    {
        QStringDecoder decoder(QStringConverter::System);
        return decoder.decode(bytes);
    }
};
#endif

std::shared_ptr<const TCodePage> SystemCodePage()
{
#ifdef Q_OS_WIN
    // Chosen once per process: code page 1252 uses the table above, the UTF-8 code page uses
    // UTF-8, and any other code page uses the system converter.
    static const auto codePage = GetACP() == 1252 ? Windows1252CodePage()
                                 : GetACP() == CP_UTF8
                                     ? Utf8CodePage()
                                     : std::shared_ptr<const TCodePage>(new TSystemCodePage);
    return codePage;
#else
    return Utf8CodePage();
#endif
}

std::shared_ptr<const TCodePage>& Installed()
{
    // Empty until CurrentCodePage or SetCurrentCodePage first fills it.
    static std::shared_ptr<const TCodePage> codePage;
    return codePage;
}

} // namespace

std::shared_ptr<const TCodePage> Utf8CodePage()
{
    static const auto codePage = std::make_shared<const TUtf8CodePage>();
    return codePage;
}

std::shared_ptr<const TCodePage> Windows1252CodePage()
{
    static const auto codePage = std::make_shared<const TWindows1252CodePage>();
    return codePage;
}

const TCodePage& CurrentCodePage()
{
    if (!Installed())
        Installed() = SystemCodePage();
    return *Installed();
}

const TCodePage& LegacyCodePage()
{
    const TCodePage& current = CurrentCodePage();
    // Compares identity with the shared UTF-8 instance, which SystemCodePage returns outside
    // Windows, so there the legacy code page is Windows-1252.
    if (&current == Utf8CodePage().get())
        return *Windows1252CodePage();
    return current;
}

void SetCurrentCodePage(std::shared_ptr<const TCodePage> codePage)
{
    Installed() = codePage ? std::move(codePage) : SystemCodePage();
}
