#include "ShortcutBackend.h"

QString ShortcutActionId(TDesktopAction action)
{
    switch (action) {
    case TDesktopAction::TranslateSelection:
        return QStringLiteral("translate-selection");
    case TDesktopAction::TranslateClipboard:
        return QStringLiteral("translate-clipboard");
    case TDesktopAction::ShowWindow:
        break;
    }
    return QStringLiteral("show");
}

QString ShortcutActionCommand(TDesktopAction action)
{
    return QStringLiteral("ravozuv --") + ShortcutActionId(action);
}
