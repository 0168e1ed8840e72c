// Fuzz target for the language-file reader: any bytes must parse without a crash, and what the
// reader gives back must keep its rules.
#include "LangFile.h"

#include <QList>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const TLangFile file = TLangFile::Parse(bytes);

    // Ask for every "Key=" the input seems to hold, in every section it seems to name.
    QList<QString> sections{QStringLiteral("TfrmMain"), QString()};
    QList<QString> keys{QStringLiteral("btnOk_Caption")};
    const QString text = DecodeLanguageText(bytes);
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.contains(QLatin1Char(']')))
            sections.append(trimmed.mid(1, trimmed.indexOf(QLatin1Char(']')) - 1).trimmed());
        else if (trimmed.contains(QLatin1Char('=')))
            keys.append(trimmed.section(QLatin1Char('='), 0, 0).trimmed());
        if (sections.size() > 64 || keys.size() > 256)
            break;
    }
    for (const QString& section : sections)
        for (const QString& key : keys) {
            const QString value = file.Read(section, key);
            // Sections and keys match without regard to case.
            if (file.Read(section.toUpper(), key.toLower()) != value)
                std::abort();
            const QString stripped = StripEnclosingBrackets(value);
            if (stripped.size() != value.size() && stripped.size() != value.size() - 2)
                std::abort();
        }
    return 0;
}
