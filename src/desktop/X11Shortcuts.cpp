/*
 * Binds global shortcuts under X11. It grabs keys on the root window through XCB and reads the
 * resulting presses from Qt's native event stream. Bind turns a Qt key into an X key symbol and
 * finds every keycode that carries it. It grabs each keycode with the modifiers plus each Caps
 * Lock and Num Lock variant, and keeps the grabs per action in FGrabs. nativeEventFilter matches
 * root-window key presses against those grabs with the lock bits masked out. The Num Lock bit is
 * read only in the constructor.
 */
#include "X11Shortcuts.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

constexpr std::uint32_t NumLockSymbol = 0xff7f;
constexpr std::uint8_t BadAccess = 10;

// XCB replies and errors are allocated with malloc, so they are released with free.
struct TFree
{
    void operator()(void* p) const { std::free(p); }
};
template <class T> using TReply = std::unique_ptr<T, TFree>;

// Keys beyond Latin-1 that a shortcut may use, with their X symbols.
struct TKeySymbol
{
    Qt::Key Key;
    std::uint32_t Symbol;
};
constexpr TKeySymbol SpecialKeys[] = {
    {Qt::Key_Escape, 0xff1b},     {Qt::Key_Tab, 0xff09},      {Qt::Key_Backspace, 0xff08},
    {Qt::Key_Return, 0xff0d},     {Qt::Key_Enter, 0xff8d},    {Qt::Key_Insert, 0xff63},
    {Qt::Key_Delete, 0xffff},     {Qt::Key_Pause, 0xff13},    {Qt::Key_Print, 0xff61},
    {Qt::Key_Home, 0xff50},       {Qt::Key_End, 0xff57},      {Qt::Key_Left, 0xff51},
    {Qt::Key_Up, 0xff52},         {Qt::Key_Right, 0xff53},    {Qt::Key_Down, 0xff54},
    {Qt::Key_PageUp, 0xff55},     {Qt::Key_PageDown, 0xff56}, {Qt::Key_Menu, 0xff67},
    {Qt::Key_ScrollLock, 0xff14},
};

} // namespace

TX11Shortcuts::TX11Shortcuts(xcb_connection_t* connection, std::uint32_t rootWindow,
                             QObject* parent)
    : TShortcutBackend(parent), FConnection(connection), FRoot(rootWindow), FNumLock(0)
{
    // FConnection must already be set here, because NumLockMask queries it.
    FNumLock = NumLockMask();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TX11Shortcuts::~TX11Shortcuts()
{
    // All grabs are released before the filter is removed. Removal is skipped when the application
    // object is already gone.
    for (const QList<TGrab>& grabs : std::as_const(FGrabs))
        Release(grabs);
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

xcb_connection_t* TX11Shortcuts::ProgramConnection()
{
    // Returns null without a QGuiApplication or when Qt is not running on X11.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

std::uint32_t TX11Shortcuts::RootWindowOf(xcb_connection_t* connection)
{
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Takes the first screen's root window, or 0 when the setup lists no screen.
    return screens.rem > 0 ? screens.data->root : 0;
}

std::uint32_t TX11Shortcuts::KeySymbolOf(Qt::Key key)
{
    // Latin-1 keys have their character's lower case as symbol; function keys follow F1.
    if (key >= 0x20 && key <= 0xff)
        return QChar(char16_t(key)).toLower().unicode();
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return 0xffbe + std::uint32_t(key - Qt::Key_F1);
    for (const TKeySymbol& special : SpecialKeys) {
        if (special.Key == key)
            return special.Symbol;
    }
    // Zero means no symbol, for which KeycodesOf returns no keycode, so Bind reports
    // NotOnKeyboard.
    return 0;
}

std::uint16_t TX11Shortcuts::ModifierMaskOf(Qt::KeyboardModifiers modifiers)
{
    std::uint16_t mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

QList<std::uint8_t> TX11Shortcuts::KeycodesOf(xcb_connection_t* connection, std::uint32_t keySymbol)
{
    QList<std::uint8_t> keycodes;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    // Fetches the whole mapping from the lowest keycode to the highest in one request.
    const TReply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, std::uint8_t(count)),
        nullptr));
    if (!mapping || keySymbol == 0)
        return keycodes;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perKeycode = mapping->keysyms_per_keycode;
    // One symbol may sit on several keycodes; each is grabbed. Keycode 0 never is.
    for (int i = 0; i < count; ++i) {
        // Only the first two symbol columns of each keycode are compared.
        for (int column = 0; column < perKeycode && column < 2; ++column) {
            if (symbols[i * perKeycode + column] == keySymbol && first + i > 0) {
                keycodes.append(std::uint8_t(first + i));
                break;
            }
        }
    }
    return keycodes;
}

// Finds the modifier row (of 8) that holds a Num Lock keycode and returns that row's bit. For
// example, row 4 gives 1 << 4, which is Mod2. When the mapping fails or no key has Num Lock, it
// falls back to Mod2.
std::uint16_t TX11Shortcuts::NumLockMask() const
{
    const QList<std::uint8_t> numLock = KeycodesOf(FConnection, NumLockSymbol);
    const TReply<xcb_get_modifier_mapping_reply_t> mapping(xcb_get_modifier_mapping_reply(
        FConnection, xcb_get_modifier_mapping(FConnection), nullptr));
    if (!mapping || numLock.isEmpty())
        return XCB_MOD_MASK_2;
    const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            if (numLock.contains(keycodes[modifier * perModifier + i]))
                return std::uint16_t(1u << modifier);
        }
    }
    return XCB_MOD_MASK_2;
}

bool TX11Shortcuts::GrabAll(const QList<std::uint8_t>& keycodes, std::uint16_t modifiers,
                            QList<TGrab>& grabs)
{
    // Grabbing all four lock variants makes the shortcut work whether Caps Lock and Num Lock are
    // on or off.
    const std::uint16_t locks[] = {0, XCB_MOD_MASK_LOCK, FNumLock,
                                   std::uint16_t(FNumLock | XCB_MOD_MASK_LOCK)};
    bool taken = false;
    for (std::uint8_t keycode : keycodes) {
        for (std::uint16_t lock : locks) {
            const std::uint16_t mask = modifiers | lock;
            const xcb_void_cookie_t cookie = xcb_grab_key_checked(
                FConnection, 1, FRoot, mask, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            // Each grab is checked with a round trip to the server. BadAccess means another client
            // holds that combination; other errors only skip the variant.
            const TReply<xcb_generic_error_t> error(xcb_request_check(FConnection, cookie));
            if (!error)
                grabs.append({keycode, mask});
            else if (error->error_code == BadAccess)
                taken = true;
        }
    }
    // A taken variant fails the whole bind, and so does a bind where nothing could be grabbed.
    return !taken && !grabs.isEmpty();
}

void TX11Shortcuts::Release(const QList<TGrab>& grabs)
{
    for (const TGrab& grab : grabs)
        xcb_ungrab_key(FConnection, grab.Keycode, FRoot, grab.Modifiers);
    xcb_flush(FConnection);
}

void TX11Shortcuts::Bind(TDesktopAction action, QKeyCombination keys)
{
    // take removes the action's old grabs (an empty list when there were none) before any new grab
    // is tried.
    Release(FGrabs.take(action));
    if (!HasKey(keys)) {
        emit StateChanged(action, TShortcutState::Off, QString());
        return;
    }
    const QList<std::uint8_t> keycodes = KeycodesOf(FConnection, KeySymbolOf(keys.key()));
    if (keycodes.isEmpty()) {
        emit StateChanged(action, TShortcutState::NotOnKeyboard, QString());
        return;
    }
    QList<TGrab> grabs;
    if (!GrabAll(keycodes, ModifierMaskOf(keys.keyboardModifiers()), grabs)) {
        Release(grabs); // all or nothing: another program holds the combination
        emit StateChanged(action, TShortcutState::Taken, QString());
        return;
    }
    FGrabs.insert(action, grabs);
    emit StateChanged(action, TShortcutState::Active, QString());
}

bool TX11Shortcuts::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit of the response type, which marks events sent by another client, is masked off
    // so those presses match too.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    if (press->event != FRoot)
        return false;
    // The lock bits are cleared from the pressed state and from each grab. For example, Ctrl
    // pressed with Num Lock on still matches the plain Ctrl grab.
    const std::uint16_t state = press->state & ~(XCB_MOD_MASK_LOCK | FNumLock);
    for (auto it = FGrabs.cbegin(); it != FGrabs.cend(); ++it) {
        for (const TGrab& grab : it.value()) {
            if (grab.Keycode == press->detail &&
                (grab.Modifiers & ~(XCB_MOD_MASK_LOCK | FNumLock)) == state) {
                // The first matching grab wins. Returning true keeps Qt from handling the press
                // itself.
                emit Activated(it.key());
                return true;
            }
        }
    }
    return false;
}
