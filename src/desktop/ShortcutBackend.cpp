/*
 * Maps desktop actions to their ids, English descriptions and command lines, and maps Qt keys to X
 * key symbol names.
 */
#include "ShortcutBackend.h"

QString ShortcutActionId(TDesktopAction action)
{
    // ShowWindow, and any value the switch does not name, fall through to "show".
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

QString ShortcutActionName(TDesktopAction action)
{
    switch (action) {
    case TDesktopAction::TranslateSelection:
        return QStringLiteral("Translate the selection");
    case TDesktopAction::TranslateClipboard:
        return QStringLiteral("Translate the clipboard");
    case TDesktopAction::ShowWindow:
        break;
    }
    return QStringLiteral("Show the window");
}

QString ShortcutActionCommand(TDesktopAction action)
{
    // The ids double as option names, so the command is one of "--show", "--translate-selection"
    // or "--translate-clipboard".
    return QStringLiteral("ravozuv --") + ShortcutActionId(action);
}

namespace {
struct TKeyName
{
    Qt::Key Key;
    const char* Name;
};
constexpr TKeyName KeyNames[] = {
    {Qt::Key_Escape, "Escape"},       {Qt::Key_Tab, "Tab"},
    {Qt::Key_Backspace, "BackSpace"}, {Qt::Key_Return, "Return"},
    {Qt::Key_Insert, "Insert"},       {Qt::Key_Delete, "Delete"},
    {Qt::Key_Pause, "Pause"},         {Qt::Key_Print, "Print"},
    {Qt::Key_Home, "Home"},           {Qt::Key_End, "End"},
    {Qt::Key_Left, "Left"},           {Qt::Key_Up, "Up"},
    {Qt::Key_Right, "Right"},         {Qt::Key_Down, "Down"},
    {Qt::Key_PageUp, "Page_Up"},      {Qt::Key_PageDown, "Page_Down"},
    {Qt::Key_Space, "space"},         {Qt::Key_Menu, "Menu"},
};
} // namespace

// Function keys are numbered by their offset from F1, so Key_F5 gives "F5". The table is tried
// next, then printable Latin-1. Space is in the table because the range below starts above 0x20.
// Any other key gives an empty name.
QString KeySymbolName(Qt::Key key)
{
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return QStringLiteral("F%1").arg(int(key - Qt::Key_F1) + 1);
    for (const TKeyName& known : KeyNames) {
        if (known.Key == key)
            return QLatin1String(known.Name);
    }
    // For example, Key_E (0x45) gives "e".
    if (key > 0x20 && key <= 0xff) // a Latin-1 key's symbol is named by its lower-case letter
        return QChar(char16_t(key)).toLower();
    return QString();
}
