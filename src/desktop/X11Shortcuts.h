#pragma once

#include "ShortcutBackend.h"

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QMap>
#include <cstdint>

struct xcb_connection_t;

// Global keys through the X server: a passive grab on the root window for each keycode that
// carries the key's symbol, times each NumLock and CapsLock state (four grabs per keycode). A
// key missing from the layout is never grabbed (keycode 0 would grab the whole keyboard); a
// combination another program holds (BadAccess) is released again and reported as Taken.
class TX11Shortcuts : public TShortcutBackend, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    // The connection and root window of the running program's display.
    TX11Shortcuts(xcb_connection_t* connection, std::uint32_t rootWindow,
                  QObject* parent = nullptr);
    ~TX11Shortcuts() override;

    // The program's X connection when it runs on X11 (nullptr otherwise), and its root window.
    static xcb_connection_t* ProgramConnection();
    static std::uint32_t RootWindowOf(xcb_connection_t* connection);

    void Bind(TDesktopAction action, QKeyCombination keys) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // The X key symbol of a Qt key (0: none known) and the X modifier mask of Qt modifiers.
    static std::uint32_t KeySymbolOf(Qt::Key key);
    static std::uint16_t ModifierMaskOf(Qt::KeyboardModifiers modifiers);
    // The keycodes that carry the symbol in the current layout (none for symbol 0).
    static QList<std::uint8_t> KeycodesOf(xcb_connection_t* connection, std::uint32_t keySymbol);

private:
    struct TGrab
    {
        std::uint8_t Keycode;
        std::uint16_t Modifiers;
    };
    std::uint16_t NumLockMask() const;
    bool GrabAll(const QList<std::uint8_t>& keycodes, std::uint16_t modifiers, QList<TGrab>& grabs);
    void Release(const QList<TGrab>& grabs);
    xcb_connection_t* FConnection;
    std::uint32_t FRoot;
    std::uint16_t FNumLock;
    QMap<TDesktopAction, QList<TGrab>> FGrabs;
};
