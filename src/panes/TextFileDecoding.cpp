#include "TextFileDecoding.h"

#include "CodePage.h"

#include <QStringDecoder>

namespace {

// Whether a surrogate stands alone: damaged UTF-16 that stands for no text at all.
bool HasUnpairedSurrogate(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

TTextDecoding Decoded(QStringDecoder& decoder, QByteArrayView bytes, QString& text)
{
    if (bytes.size() % 2 != 0)
        return TTextDecoding::Binary; // UTF-16 comes in pairs of bytes
    QString decoded = decoder.decode(bytes);
    if (decoder.hasError() || decoded.contains(QChar(0)) || HasUnpairedSurrogate(decoded))
        return TTextDecoding::Binary;
    text = std::move(decoded);
    return TTextDecoding::Ok;
}

// The decoder of what follows a byte-order mark: the mark is gone, so a U+FEFF after it is a
// character of the text (a zero-width no-break space), not a second mark to drop.
QStringDecoder AfterMark(QStringConverter::Encoding encoding)
{
    return QStringDecoder(encoding, QStringConverter::Flag::Stateless |
                                        QStringConverter::Flag::ConvertInitialBom);
}

} // namespace

TTextDecoding DecodeTextFile(const QByteArray& bytes, const TCodePage& codePage, QString& text)
{
    const QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder decoder = AfterMark(QStringConverter::Utf8);
        text = decoder.decode(view.sliced(3));
        return text.contains(QChar(0)) ? TTextDecoding::Binary : TTextDecoding::Ok;
    }
    if (view.startsWith("\xFF\xFE")) {
        QStringDecoder decoder = AfterMark(QStringConverter::Utf16LE);
        return Decoded(decoder, view.sliced(2), text);
    }
    if (view.startsWith("\xFE\xFF")) {
        QStringDecoder decoder = AfterMark(QStringConverter::Utf16BE);
        return Decoded(decoder, view.sliced(2), text);
    }
    if (bytes.contains('\0'))
        return TTextDecoding::Binary;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString decoded = utf8.decode(view);
    text = utf8.hasError() ? codePage.Decode(bytes) : std::move(decoded);
    return TTextDecoding::Ok;
}

TTextDecoding DecodeTextFile(const QByteArray& bytes, QString& text)
{
    return DecodeTextFile(bytes, LegacyCodePage(), text);
}
