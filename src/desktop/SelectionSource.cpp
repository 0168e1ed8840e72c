/*
 * Chooses the text to translate: a non-blank primary selection where the system supports one,
 * otherwise the clipboard. It also tells Wayland platforms apart by their platform name.
 */
#include "SelectionSource.h"

#include <QClipboard>

TSourceText SelectionOrClipboard(const QClipboard& clipboard)
{
    if (clipboard.supportsSelection()) {
        const QString selected = clipboard.text(QClipboard::Selection);
        // A selection of only whitespace falls through to the clipboard. A selection that is kept
        // is returned untrimmed.
        if (!selected.trimmed().isEmpty())
            return {selected, false};
    }
    return {clipboard.text(QClipboard::Clipboard), true};
}

bool SelectionNeedsFocus(const QString& platformName)
{
    return platformName.startsWith(QLatin1String("wayland"));
}
