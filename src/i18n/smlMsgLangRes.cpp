/*
 * Message texts live in MsgList as "key=text" lines; applying a file rewrites the text of each
 * line whose key the file's section has, and lookups read only the list.
 */
#include "LangFile.h"
#include "smlLangRes.h"

QString TsmlMsgLangRes::LookupMessage(const QString& key) const
{
    for (const QString& entry : MsgList) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        // Only the first '=' splits, so the entry "A=b=c" looked up as "a" gives "b=c".
        if (eq >= 0 && entry.left(eq).compare(key, Qt::CaseInsensitive) == 0)
            return entry.mid(eq + 1);
    }
    return {};
}

QStringList TsmlMsgLangRes::KeysRead() const
{
    QStringList keys;
    for (const QString& entry : MsgList) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        // Lines without '=' or with an empty key are not reported.
        if (eq > 0)
            keys.append(entry.left(eq));
    }
    return keys;
}

void TsmlMsgLangRes::ApplyFile(const TLangFile& file)
{
    const QString section = Section();
    for (QString& entry : MsgList) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = entry.left(eq);
        const QString value = file.Read(section, key);
        // The list keeps the texts of the last file that had them.
        if (!value.isEmpty())
            entry = key + QLatin1Char('=') + StripEnclosingBrackets(value);
    }
}
