// Global shortcuts through X11 passive grabs, pressed through XTest (xdotool) on a virtual
// display.
#include "../commands/CommandsFixture.h"
#include "Application.h"
#include "DesktopActions.h"
#include "DesktopProcess.h"
#include "DesktopRouting.h"
#include "GlobalShortcuts.h"
#include "X11Shortcuts.h"

#include <QSignalSpy>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

// Another X client on the same display: it holds combinations of its own.
class TOtherClient
{
public:
    // A connection of its own to the default display, separate from the program's, so the X server
    // treats its grabs as another client's.
    TOtherClient() : FConnection(xcb_connect(nullptr, nullptr))
    {
        FRoot = TX11Shortcuts::RootWindowOf(FConnection);
    }
    ~TOtherClient() { xcb_disconnect(FConnection); }
    TOtherClient(const TOtherClient&) = delete;
    TOtherClient& operator=(const TOtherClient&) = delete;

    // Grabs the keycode (0: any key) with the modifiers; false when another client holds it.
    bool Grab(std::uint8_t keycode, std::uint16_t modifiers)
    {
        // A checked grab on the root window; a grab another client already holds comes back as an
        // error, which xcb_request_check waits for.
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(
            FConnection, 1, FRoot, modifiers, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_generic_error_t* error = xcb_request_check(FConnection, cookie);
        // The error is freed at once; only whether there was one is used.
        std::free(error);
        return error == nullptr;
    }
    void Ungrab(std::uint8_t keycode, std::uint16_t modifiers)
    {
        xcb_ungrab_key(FConnection, keycode, FRoot, modifiers);
        // The ungrab is unchecked, so the flush sends it now instead of leaving it in the buffer.
        xcb_flush(FConnection);
    }

private:
    xcb_connection_t* FConnection;
    std::uint32_t FRoot = 0;
};

// The first keycode of a Latin-1 key symbol on the display.
std::uint8_t KeycodeOf(char symbol)
{
    // value(0) gives the first keycode, or 0 when the layout has none for the symbol.
    return TX11Shortcuts::KeycodesOf(TX11Shortcuts::ProgramConnection(), std::uint8_t(symbol))
        .value(0);
}

// Control with Mod1, the mask the tests grab for their Ctrl+Alt combinations.
constexpr std::uint16_t ControlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;

TFinishedProgram PressKeys(const char* keys)
{
    // The whole key string goes to xdotool as a single argument.
    return RunToEnd(QStringLiteral("xdotool"), {QStringLiteral("key"), QLatin1String(keys)});
}

} // namespace

class tst_X11Shortcuts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void aPressFiresTheAction_data();
    void aPressFiresTheAction();
    void aCombinationHeldElsewhereIsReported();
    void aKeyMissingFromTheLayoutGrabsNothing();
    void turnedOffReleasesTheKey();
    void theKeyTranslatesTheSelection();

private:
    std::unique_ptr<TGlobalShortcuts> MakeShortcuts(TDesktopActions& actions);
};

void tst_X11Shortcuts::initTestCase()
{
    // The X11 shortcuts can only work on the xcb platform.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(TX11Shortcuts::ProgramConnection());
    // The layout must have 'e', since the shortcut tests press Ctrl+Alt+E.
    QVERIFY(KeycodeOf('e') != 0);
}

std::unique_ptr<TGlobalShortcuts> tst_X11Shortcuts::MakeShortcuts(TDesktopActions& actions)
{
    // The shortcuts use the program's own X connection and the root window of that display.
    xcb_connection_t* connection = TX11Shortcuts::ProgramConnection();
    return std::make_unique<TGlobalShortcuts>(
        actions,
        std::make_unique<TX11Shortcuts>(connection, TX11Shortcuts::RootWindowOf(connection)),
        TShortcutMethod::X11);
}

void tst_X11Shortcuts::aPressFiresTheAction_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("press");
    QTest::newRow("Ctrl+Alt+E") << "Ctrl+Alt+E"
                                << "ctrl+alt+e";
    // The lock key is turned on before the press and off after it, so the display is left as it
    // was; a lock that is on must not stop the shortcut.
    QTest::newRow("with CapsLock on") << "Ctrl+Alt+E"
                                      << "Caps_Lock ctrl+alt+e Caps_Lock";
    QTest::newRow("with NumLock on") << "Ctrl+Alt+E"
                                     << "Num_Lock ctrl+alt+e Num_Lock";
    QTest::newRow("function key") << "Ctrl+Shift+F7"
                                  << "ctrl+shift+F7";
}

void tst_X11Shortcuts::aPressFiresTheAction()
{
    QFETCH(QString, keys);
    QFETCH(QString, press);
    TDesktopActions actions;
    const auto shortcuts = MakeShortcuts(actions);
    QSignalSpy fired(&actions, &TDesktopActions::TranslateSelectionRequested);
    QSignalSpy other(&actions, &TDesktopActions::ShowRequested);
    shortcuts->Apply(TDesktopAction::TranslateSelection, keys);
    // A second shortcut is active, so the check below can show that the press fires only its own
    // action.
    shortcuts->Apply(TDesktopAction::ShowWindow, QStringLiteral("Ctrl+Alt+R"));
    QCOMPARE(shortcuts->State(TDesktopAction::TranslateSelection), TShortcutState::Active);
    // The press string is split at spaces, giving xdotool one argument per key step.
    QCOMPARE(RunToEnd(QStringLiteral("xdotool"),
                      QStringList{QStringLiteral("key")} + press.split(QLatin1Char(' ')))
                 .ExitCode,
             0);
    QTRY_COMPARE(fired.size(), 1);
    // After a further 100 ms the action has still fired only once.
    QTest::qWait(100);
    QCOMPARE(fired.size(), 1);
    QCOMPARE(other.size(), 0);
    PressKeys("ctrl+e"); // without Alt: not the shortcut
    QTest::qWait(200);
    QCOMPARE(fired.size(), 1);
}

void tst_X11Shortcuts::aCombinationHeldElsewhereIsReported()
{
    TOtherClient other;
    const std::uint8_t c = KeycodeOf('c');
    // The other client takes Ctrl+Alt+C before the program applies it.
    QVERIFY(other.Grab(c, ControlAlt));
    TDesktopActions actions;
    const auto shortcuts = MakeShortcuts(actions);
    shortcuts->Apply(TDesktopAction::TranslateClipboard, QStringLiteral("Ctrl+Alt+C"));
    // Taken means the program found the combination already held elsewhere.
    QCOMPARE(shortcuts->State(TDesktopAction::TranslateClipboard), TShortcutState::Taken);
    // Nothing of it stays grabbed: once the other lets go, the combination is free for anyone.
    other.Ungrab(c, ControlAlt);
    // The grabs with Lock and with Mod2 succeed too, so the program holds none of these variants
    // of the combination.
    QVERIFY(other.Grab(c, ControlAlt | XCB_MOD_MASK_LOCK));
    QVERIFY(other.Grab(c, ControlAlt | XCB_MOD_MASK_2));
}

void tst_X11Shortcuts::aKeyMissingFromTheLayoutGrabsNothing()
{
    TDesktopActions actions;
    const auto shortcuts = MakeShortcuts(actions);
    // A key that the layout lacks.
    shortcuts->Apply(TDesktopAction::ShowWindow, QStringLiteral("Ctrl+Alt+\u00D9")); // ù
    QCOMPARE(shortcuts->State(TDesktopAction::ShowWindow), TShortcutState::NotOnKeyboard);
    // Keycode 0 would have grabbed every key: another client can still grab any key.
    TOtherClient other;
    // Keycode 0 grabs any key; it succeeds, so the failed apply grabbed nothing.
    QVERIFY(other.Grab(0, ControlAlt));
    other.Ungrab(0, ControlAlt);
}

void tst_X11Shortcuts::turnedOffReleasesTheKey()
{
    TDesktopActions actions;
    const auto shortcuts = MakeShortcuts(actions);
    shortcuts->Apply(TDesktopAction::ShowWindow, QStringLiteral("Ctrl+Alt+R"));
    QCOMPARE(shortcuts->State(TDesktopAction::ShowWindow), TShortcutState::Active);
    TOtherClient other;
    const std::uint8_t r = KeycodeOf('r');
    // While the shortcut is active, the program holds Ctrl+Alt+R and the other client's grab
    // fails.
    QVERIFY(!other.Grab(r, ControlAlt));
    // An empty combination turns the shortcut off.
    shortcuts->Apply(TDesktopAction::ShowWindow, QString());
    QCOMPARE(shortcuts->State(TDesktopAction::ShowWindow), TShortcutState::Off);
    // Once turned off, the key is free for the other client.
    QVERIFY(other.Grab(r, ControlAlt));
}

// The program's way: the selection of another program, the key, the translation.
void tst_X11Shortcuts::theKeyTranslatesTheSelection()
{
    TCommandsFixture f;
    TDesktopActions actions;
    RouteDesktopActions(actions, *f.window);
    const auto shortcuts = MakeShortcuts(actions);
    shortcuts->Apply(TDesktopAction::TranslateSelection, QStringLiteral("Ctrl+Alt+E"));
    // The fake service has one French reply waiting for the translation.
    f.service.Enqueue(TFakeReply::Json(Sentences({QStringLiteral("Le chat dort")})));
    // Another program owns the primary selection with the English text.
    const TSelectionOwner other(QStringLiteral("primary"), "The cat sleeps");
    QCOMPARE(PressKeys("ctrl+alt+e").ExitCode, 0);
    QTRY_COMPARE(GetPaneText(f.result()), QStringLiteral("Le chat dort"));
    QCOMPARE(GetPaneText(f.source()), QStringLiteral("The cat sleeps"));
    // The key led to exactly one translation request.
    QCOMPARE(f.service.RequestCount(), 1);
}

int main(int argc, char** argv)
{
    // The program's own application object is built before the tests run.
    TApplication app(argc, argv);
    tst_X11Shortcuts test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_x11shortcuts.moc"
