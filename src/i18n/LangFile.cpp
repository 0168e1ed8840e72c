#include "LangFile.h"

#include "IniFile.h"

#include <QFile>
#include <QStringList>

namespace {

QString EntryKey(const QString& section, const QString& key)
{
    return section.toCaseFolded() + QLatin1Char('\n') + key.toCaseFolded();
}

bool IsComment(const QString& trimmed)
{
    return trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
}

} // namespace

QString DecodeLanguageText(const QByteArray& bytes)
{
    return DecodeIniText(bytes);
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
    const QByteArray bytes = file.read(MaxFileSize + 1);
    if (bytes.size() > MaxFileSize)
        return {};
    return Parse(bytes);
}

TLangFile TLangFile::Parse(const QByteArray& bytes)
{
    TLangFile result;
    if (bytes.size() > MaxFileSize || bytes.contains('\0'))
        return result; // not a text file
    const QString text = DecodeLanguageText(bytes);

    QString section;
    bool inSection = false;
    QHash<QString, bool> seenSections;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        const QString line = text.mid(start, end - start).trimmed();
        start = end + 1;

        if (line.isEmpty() || IsComment(line))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            if (close < 0)
                continue;
            section = line.mid(1, close - 1).trimmed();
            // A section that comes again later is not read a second time.
            const QString folded = section.toCaseFolded();
            inSection = !seenSections.contains(folded);
            seenSections.insert(folded, true);
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        if (key.isEmpty())
            continue;
        const QString entry = EntryKey(section, key);
        if (!result.FValues.contains(entry))
            result.FValues.insert(entry, line.mid(eq + 1).trimmed());
    }
    return result;
}

QString TLangFile::Read(const QString& section, const QString& key) const
{
    return FValues.value(EntryKey(section, key));
}
