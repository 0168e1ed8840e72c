/*
 * Turns an action into its matching signal on this object; each case returns at once, and a value
 * outside the listed ones emits nothing.
 */
#include "DesktopActions.h"

void TDesktopActions::Trigger(TDesktopAction action)
{
    switch (action) {
    case TDesktopAction::ShowWindow:
        emit ShowRequested();
        return;
    case TDesktopAction::TranslateSelection:
        emit TranslateSelectionRequested();
        return;
    case TDesktopAction::TranslateClipboard:
        emit TranslateClipboardRequested();
        return;
    }
}
