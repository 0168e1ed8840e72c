/*
 * Builds the parts of a GET translation request: a fixed list of headers whose Host follows the
 * base URL, and a URL whose query values go through UrlEncode. TranslationUrl puts the encoded
 * text directly after TranslatePath with no separator, then adds "&sl=" and "&tl=" with their
 * encoded languages.
 */
#include "ClassicRequest.h"

QList<THttpHeader> ClassicHeaderProfile(const QByteArray& baseUrl)
{
    return {
        {"Connection", "close"},
        {"Content-Type", "application/x-www-form-urlencoded"},
        {"Cache-control", "no-cache"},
        {"Pragma", "no-cache"},
        {"Host", HostHeaderOf(baseUrl)},
        {"Accept", "*/*"},
        {"Accept-Language", "en"},
        {"Referer", TranslationService::Referer()},
        {"User-Agent", TranslationService::UserAgent},
    };
}

namespace {

// Only ASCII letters, digits and ten punctuation marks are kept; every other byte, including each
// byte of a multi-byte UTF-8 sequence, is encoded.
bool IsKeptAsIs(unsigned char byte)
{
    if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
        (byte >= 'a' && byte <= 'z'))
        return true;
    switch (byte) {
    case '!':
    case '$':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '-':
    case '.':
    case '@':
    case '_':
        return true;
    default:
        return false;
    }
}

} // namespace

QByteArray UrlEncode(const QByteArray& text)
{
    static const char digits[] = "0123456789ABCDEF";
    QByteArray encoded;
    // Reserves room for the worst case, where every byte becomes three characters.
    encoded.reserve(text.size() * 3);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // A zero byte ends the output, and everything after it is dropped.
        if (byte == 0)
            break;
        if (IsKeptAsIs(byte)) {
            encoded += char(byte);
        } else if (byte == ' ') {
            encoded += '+';
        } else {
            encoded += '%';
            // Writes the high nibble, then the low one: a comma (0x2C) becomes "%2C".
            encoded += digits[byte >> 4];
            encoded += digits[byte & 0x0F];
        }
    }
    return encoded;
}

QByteArray TranslationUrl(const QByteArray& baseUrl, const QString& text, const QString& sourceLang,
                          const QString& targetLang)
{
    return baseUrl + TranslationService::TranslatePath + UrlEncode(text.toUtf8()) +
           "&sl=" + UrlEncode(sourceLang.toUtf8()) + "&tl=" + UrlEncode(targetLang.toUtf8());
}
