// Any bytes as a text file to open: decoding never crashes, a decoded text holds no NUL, a file
// without a byte-order mark is refused only for NUL bytes, and UTF-8 and UTF-16 files decode to
// exactly the characters their bytes hold.
#include "CodePage.h"
#include "TextFileDecoding.h"

#include <QStringEncoder>
#include <cstdint>
#include <cstdlib>

namespace {

QByteArray Encoded(QStringConverter::Encoding encoding, const QString& text)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

void Check(const QByteArray& bytes, const TCodePage& codePage)
{
    QString text;
    const TTextDecoding result = DecodeTextFile(bytes, codePage, text);
    const QByteArrayView view(bytes);
    if (result == TTextDecoding::Binary) {
        // Without a byte-order mark, only NUL bytes make a file binary.
        if (!view.startsWith("\xEF\xBB\xBF") && !view.startsWith("\xFF\xFE") &&
            !view.startsWith("\xFE\xFF") && !bytes.contains('\0'))
            std::abort();
        return;
    }
    if (text.contains(QChar(0)))
        std::abort();
    if (view.startsWith("\xFF\xFE")) {
        if (Encoded(QStringConverter::Utf16LE, text) != view.sliced(2))
            std::abort();
    } else if (view.startsWith("\xFE\xFF")) {
        if (Encoded(QStringConverter::Utf16BE, text) != view.sliced(2))
            std::abort();
    } else if (!view.startsWith("\xEF\xBB\xBF") && QByteArrayView(text.toUtf8()) != view) {
        // Text that does not read back as its bytes must come from the code page: the bytes
        // were not valid UTF-8.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        [[maybe_unused]] const QString decoded = utf8.decode(view); // runs the decoder
        if (!utf8.hasError())
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    static const auto utf8 = Utf8CodePage();
    static const auto windows1252 = Windows1252CodePage();
    Check(bytes, *utf8);
    Check(bytes, *windows1252);
    return 0;
}
