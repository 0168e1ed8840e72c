#include "LangFile.h"

#include "BoundedRead.h"
#include "IniLines.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <mutex>

namespace {

// Names are nearly always ASCII, where folding is lowering: much quicker than the full Unicode
// folding, which the rare other name gets.
QString Folded(const QString& name)
{
    for (const QChar c : name)
        if (c.unicode() >= 0x80)
            return name.toCaseFolded();
    QString folded = name;
    for (QChar& c : folded)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    return folded;
}

QString EntryKey(const QString& foldedSection, const QString& key)
{
    return foldedSection + QLatin1Char('\n') + Folded(key);
}

bool IsUtf8(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)utf8.decode(bytes);
    return !utf8.hasError();
}

// A mark inside the text is a character of it, not one to pass over.
QString DecodeUtf8(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return utf8.decode(bytes);
}

QString DecodeLine(QByteArrayView bytes, bool utf8)
{
    return utf8 ? DecodeUtf8(bytes) : QString::fromLocal8Bit(bytes);
}

} // namespace

QString DecodeLanguageText(const QByteArray& bytes)
{
    const QByteArrayView text = SkipByteOrderMarks(bytes);
    return DecodeLine(text, IsUtf8(text));
}

QString StripEnclosingBrackets(const QString& value)
{
    if (value.size() >= 2 && value.front() == QLatin1Char('<') && value.back() == QLatin1Char('>'))
        return value.mid(1, value.size() - 2);
    return value;
}

TLangFile TLangFile::Load(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    if (file.size() > MaxFileSize)
        return {};
    const QByteArray bytes = ReadAtMost(file, MaxFileSize);
    if (bytes.size() > MaxFileSize)
        return {};
    // A window's language components read the same file one after another: the last file read
    // is parsed once.
    static std::mutex lastMutex;
    static QByteArray lastBytes;
    static TLangFile lastParsed;
    const std::lock_guard<std::mutex> lock(lastMutex);
    if (lastBytes.isNull() || bytes != lastBytes) {
        lastParsed = Parse(bytes);
        lastBytes = bytes;
    }
    return lastParsed;
}

TLangFile TLangFile::Parse(const QByteArray& bytes)
{
    TLangFile result;
    if (bytes.size() > MaxFileSize || bytes.contains('\0'))
        return result; // not a text file
    // The whole file is UTF-8 when its bytes are, else in the local 8-bit code page.
    const bool utf8 = IsUtf8(bytes);
    const TIniRawText raw = SplitIniLines(bytes);

    QString section; // case-folded
    bool inSection = false;
    QSet<QString> seenSections;
    for (const TIniRawLine& rawLine : raw.Lines) {
        const TIniLine line = ParseIniLine(DecodeLine(rawLine.Text, utf8));
        if (line.Kind == TIniLineKind::Section) {
            // A section that comes again later is not read a second time.
            section = Folded(line.Name);
            inSection = !seenSections.contains(section);
            seenSections.insert(section);
        } else if (line.Kind == TIniLineKind::Key && inSection) {
            const QString entry = EntryKey(section, line.Name);
            if (!result.FValues.contains(entry))
                result.FValues.insert(entry, line.Value);
        }
    }
    return result;
}

QString TLangFile::Read(const QString& section, const QString& key) const
{
    return FValues.value(EntryKey(Folded(section), key));
}
