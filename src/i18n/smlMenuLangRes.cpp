/*
 * Gives a menu's item captions their texts. The items are collected depth first, and the same walk
 * yields both the keys KeysRead reports and the keys ApplyFile reads, so the two lists match item
 * for item.
 */
#include "LangFile.h"
#include "smlLangRes.h"

#include <QAction>
#include <QMenu>

namespace {

bool IsSeparator(const QAction* item)
{
    // An item whose text is a single hyphen counts as a separator too.
    return item->isSeparator() || item->text() == QLatin1String("-");
}

// Items depth first: each item, then its sub-items; separators and what lies below them are
// left out.
void CollectItems(const QMenu* menu, QList<QAction*>& items)
{
    for (QAction* item : menu->actions()) {
        if (IsSeparator(item))
            continue;
        items.append(item);
        // The recursion comes after the separator check, so a skipped item's sub-items are skipped
        // with it.
        if (const QMenu* sub = item->menu())
            CollectItems(sub, items);
    }
}

QString CaptionKey(const QAction* item)
{
    return item->objectName() + QStringLiteral("_Caption");
}

} // namespace

QStringList TsmlMenuLangRes::KeysRead() const
{
    QStringList keys;
    // Menu is a QPointer, so a destroyed menu leaves it null and no keys are read.
    if (!Menu)
        return keys;
    QList<QAction*> items;
    CollectItems(Menu, items);
    for (const QAction* item : items)
        keys.append(CaptionKey(item));
    return keys;
}

void TsmlMenuLangRes::ApplyFile(const TLangFile& file)
{
    if (!Menu)
        return;
    QList<QAction*> items;
    CollectItems(Menu, items);
    const QString section = Section();
    for (QAction* item : items) {
        const QString value = file.Read(section, CaptionKey(item));
        if (!value.isEmpty())
            item->setText(StripEnclosingBrackets(value));
    }
}
