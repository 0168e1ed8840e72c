#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

// The system's 8-bit code page: what saved HTML is written in. On Windows it is the ANSI code
// page; elsewhere files are UTF-8. A text file without a byte-order mark that is not valid UTF-8
// is read in the legacy code page (LegacyCodePage below).
class TCodePage
{
public:
    virtual ~TCodePage() = default;
    // The name that goes into a charset declaration ("windows-1252", "UTF-8").
    virtual QString Name() const = 0;
    // Whether the code point survives a conversion to the code page and back.
    virtual bool Represents(char32_t codePoint) const = 0;
    virtual QByteArray Encode(const QString& text) const = 0;
    virtual QString Decode(const QByteArray& bytes) const = 0;
};

// The code page in use: the system's unless one was set.
const TCodePage& CurrentCodePage();
// The 8-bit code page that text in a legacy encoding is read in: the code page in use when it
// is an 8-bit one (the ANSI code page on Windows), else Windows-1252, the encoding such files
// most often come in where the system itself uses UTF-8 (Linux, macOS).
const TCodePage& LegacyCodePage();
// Tests and the Windows build put another code page in place; nullptr restores the system's.
void SetCurrentCodePage(std::shared_ptr<const TCodePage> codePage);

std::shared_ptr<const TCodePage> Utf8CodePage();
std::shared_ptr<const TCodePage> Windows1252CodePage();
