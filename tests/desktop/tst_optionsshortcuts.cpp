// Options › Shortcuts and the tray setting on Options › General: what the page shows of the
// running program's shortcuts, what it stores, and the GNOME custom shortcuts it adds on a click.
#include "../i18n/OptionsDialogTest.h"
#include "DesktopActions.h"
#include "GlobalShortcuts.h"
#include "GnomeShortcuts.h"
#include "TestProgramDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>

namespace {

// A desktop that answers each binding with the state the test chose.
class TScriptedBackend : public TShortcutBackend
{
public:
    // The state reported for every combination that has a key; a test changes it between typings
    // to choose what the page hears about the next binding.
    TShortcutState Answer = TShortcutState::Active;
    // Every Bind call in order, so a test can check which action and which combination the page
    // sent last.
    QList<std::pair<TDesktopAction, QKeyCombination>> Bound;
    void Bind(TDesktopAction action, QKeyCombination keys) override
    {
        Bound.append({action, keys});
        // The answer is emitted inside Bind itself, so the page's state label can be checked right
        // after typing; a combination that HasKey rejects is reported Off, whatever Answer holds.
        emit StateChanged(action, HasKey(keys) ? Answer : TShortcutState::Off, QString());
    }
};

// Puts exactly one combination into a key field and returns only after the field has finished
// editing, so whatever the page does on editingFinished has already run when the caller checks.
void Type(QKeySequenceEdit* field, QKeyCombination keys)
{
    field->setFocus();
    // Clearing first makes the field hold this combination alone rather than add it as a further
    // chord.
    field->clear();
    QTest::keyClick(field, keys.key(), keys.keyboardModifiers());
    QTRY_VERIFY_WITH_TIMEOUT(!field->keySequence().isEmpty(), 5000);
    // Typing ends a second after the last key.
    QSignalSpy finished(field, &QKeySequenceEdit::editingFinished);
    QVERIFY(finished.wait(5000));
}

} // namespace

class tst_OptionsShortcuts : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function; resetting the global Params keeps one test's settings from
    // reaching the next.
    void init() { Params = TParams(); }
    void storedAfterTheDesignedKeys();
    void defaultAndOff();
    void stateOfEachShortcutInWords();
    void whereNothingBindsKeysTheCommandShows();
    void gnomeCommandsKeepOtherShortcuts();
};

// Two passes through the dialog. The first, with nothing changed, must leave the file without a
// Desktop section. The second changes the clipboard key and the tray box, and the section must
// then follow the Password= line and hold those values, without the selection key.
void tst_OptionsShortcuts::storedAfterTheDesignedKeys()
{
    TestProgramDir dir;
    ReadParams(Params, IniFileName);
    QCOMPARE(Params.TranslateSelectionKey, QStringLiteral("Ctrl+Alt+E"));
    {
        const auto options = OpenOptionsDialog();
        // Unchanged defaults add no section.
        QTest::mouseClick(options->btnOk, Qt::LeftButton);
    }
    QVERIFY(!dir.read(QStringLiteral("Ravozuv.ini")).contains("[Desktop]"));
    {
        const auto options = OpenOptionsDialog();
        options->PageControl1->setCurrentWidget(options->tsShortcuts);
        // Field 1 is the clipboard shortcut, as the stored TranslateClipboardKey below shows; the
        // tabs are switched so that each widget is on the shown page when it is used.
        Type(options->edtShortcutKeys[1], Qt::CTRL | Qt::SHIFT | Qt::Key_F9);
        options->PageControl1->setCurrentWidget(options->tsGeneral);
        options->chkKeepInTray->setChecked(true);
        QTest::mouseClick(options->btnOk, Qt::LeftButton);
    }
    const QByteArray file = dir.read(QStringLiteral("Ravozuv.ini"));
    QVERIFY2(file.indexOf("[Desktop]") > file.indexOf("Password="), file.constData());
    QCOMPARE(Stored("Desktop", "TranslateClipboardKey"), QStringLiteral("Ctrl+Shift+F9"));
    QCOMPARE(Stored("Desktop", "KeepInTray"), QStringLiteral("1"));
    QVERIFY(!file.contains("TranslateSelectionKey"));
    // Reading the file back proves the stored text parses into the same values.
    ReadParams(Params, IniFileName);
    QCOMPARE(Params.TranslateClipboardKey, QStringLiteral("Ctrl+Shift+F9"));
    QVERIFY(Params.KeepInTray);
}

// An "off" in the file reads as an empty key and an empty field. Defaults restores Ctrl+Alt+E,
// Ctrl+Alt+C and Ctrl+Alt+R and unchecks the tray, and a key cleared afterwards is stored as
// "off".
void tst_OptionsShortcuts::defaultAndOff()
{
    TestProgramDir dir;
    dir.write(QStringLiteral("Ravozuv.ini"),
              "[Desktop]\nTranslateSelectionKey=off\nShowWindowKey=Ctrl+F12\nKeepInTray=1\n");
    ReadParams(Params, IniFileName);
    QCOMPARE(Params.TranslateSelectionKey, QString());
    const auto options = OpenOptionsDialog();
    QVERIFY(options->edtShortcutKeys[0]->keySequence().isEmpty());
    // Field 2 is the show-window key, matching ShowWindowKey in the file.
    QCOMPARE(options->edtShortcutKeys[2]->keySequence(), QKeySequence(Qt::CTRL | Qt::Key_F12));
    QVERIFY(options->chkKeepInTray->isChecked());
    QTest::mouseClick(options->btnDefault, Qt::LeftButton);
    QCOMPARE(options->edtShortcutKeys[0]->keySequence(),
             QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E));
    QCOMPARE(options->edtShortcutKeys[1]->keySequence(),
             QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));
    QCOMPARE(options->edtShortcutKeys[2]->keySequence(),
             QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R));
    QVERIFY(!options->chkKeepInTray->isChecked());
    options->edtShortcutKeys[1]->clear(); // the clear button: off
    QTest::mouseClick(options->btnOk, Qt::LeftButton);
    // With the section already in the file, default values are written out explicitly; only the
    // cleared key becomes "off".
    QCOMPARE(Stored("Desktop", "TranslateSelectionKey"), QStringLiteral("Ctrl+Alt+E"));
    QCOMPARE(Stored("Desktop", "TranslateClipboardKey"), QStringLiteral("off"));
    QCOMPARE(Stored("Desktop", "ShowWindowKey"), QStringLiteral("Ctrl+Alt+R"));
    QCOMPARE(Stored("Desktop", "KeepInTray"), QStringLiteral("0"));
}

// The page reads its states from the TGlobalShortcuts made here with the scripted desktop. Apply
// binds the selection key before the dialog opens, so row 0 already reports Active. The command
// field stays hidden because keys can be bound.
void tst_OptionsShortcuts::stateOfEachShortcutInWords()
{
    TestProgramDir dir;
    ReadParams(Params, IniFileName);
    TDesktopActions actions;
    auto backend = std::make_unique<TScriptedBackend>();
    // The raw pointer is taken before ownership moves into shortcuts, so the test can still steer
    // Answer and read Bound.
    TScriptedBackend* desktop = backend.get();
    TGlobalShortcuts shortcuts(actions, std::move(backend), TShortcutMethod::X11);
    shortcuts.Apply(TDesktopAction::TranslateSelection, Params.TranslateSelectionKey);
    const auto options = OpenOptionsDialog();
    options->PageControl1->setCurrentWidget(options->tsShortcuts);
    QCOMPARE(options->labShortcutStates[0]->text(), QStringLiteral("Works in every program."));
    QCOMPARE(options->labShortcutNote->text(),
             QStringLiteral("The keys are bound on the X server."));
    QVERIFY(!options->edtShortcutCommand->isVisible());

    // A combination another program holds: said on the page at once.
    desktop->Answer = TShortcutState::Taken;
    Type(options->edtShortcutKeys[2], Qt::CTRL | Qt::ALT | Qt::Key_T);
    // Typing alone binds the keys at once, before OK: the last Bind is ShowWindow with Ctrl+Alt+T.
    QCOMPARE(desktop->Bound.last().first, TDesktopAction::ShowWindow);
    QCOMPARE(desktop->Bound.last().second, Qt::CTRL | Qt::ALT | Qt::Key_T);
    QCOMPARE(options->labShortcutStates[2]->text(),
             QStringLiteral("Another program holds this combination: choose another."));
    desktop->Answer = TShortcutState::NotOnKeyboard;
    Type(options->edtShortcutKeys[2], Qt::CTRL | Qt::ALT | Qt::Key_Y);
    QCOMPARE(options->labShortcutStates[2]->text(),
             QStringLiteral("The keyboard has no such key: choose another."));
    QTest::mouseClick(options->btnOk, Qt::LeftButton);
}

void tst_OptionsShortcuts::whereNothingBindsKeysTheCommandShows()
{
    TestProgramDir dir;
    ReadParams(Params, IniFileName);
    // The desktop is declared GNOME, so the page offers to add GNOME custom shortcuts.
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    QList<QStringList> calls;
    // Each settings call is recorded instead of run. Any "get" answers "@as []", an empty list in
    // GVariant text, so no custom shortcuts exist yet, and returning true reports success.
    GnomeShortcuts::SetRunner([&](const QStringList& arguments, QString& output) {
        calls << arguments;
        output = arguments.value(0) == QLatin1String("get") ? QStringLiteral("@as []") : QString();
        return true;
    });
    // The guard removes the runner and the variable even when a failed check leaves the function
    // early.
    const auto restore = qScopeGuard([] {
        GnomeShortcuts::SetRunner(nullptr);
        qunsetenv("XDG_CURRENT_DESKTOP");
    });
    TDesktopActions actions;
    // No backend and method None: nothing can bind keys, so the page shows the command to bind by
    // hand.
    TGlobalShortcuts shortcuts(actions, nullptr, TShortcutMethod::None);
    const auto options = OpenOptionsDialog();
    options->PageControl1->setCurrentWidget(options->tsShortcuts);
    QCOMPARE(options->labShortcutNote->text(),
             QStringLiteral("No global keys here: bind this in the desktop's settings:"));
    QVERIFY(options->edtShortcutCommand->isVisible());
    QCOMPARE(options->edtShortcutCommand->text(), QStringLiteral("ravozuv --translate-selection"));
    QVERIFY(options->btnAddGnomeShortcuts->isVisible());
    // The 11 calls are the get of the current list, the set of the new list, and three settings
    // for each of the three actions.
    QVERIFY(calls.isEmpty()); // nothing is added without the click
    QTest::mouseClick(options->btnAddGnomeShortcuts, Qt::LeftButton);
    QCOMPARE(calls.size(), 1 + 1 + 3 * 3);
    QCOMPARE(options->labShortcutNote->text(),
             QStringLiteral("Added to GNOME's custom shortcuts."));
    // Each set call is "set", then schema and path, then key, then value; each action's binding
    // has its own path.
    QVERIFY(calls.contains(QStringList{
        QStringLiteral("set"),
        QStringLiteral("org.gnome.settings-daemon.plugins.media-keys.custom-keybinding:/org/gnome/"
                       "settings-daemon/plugins/media-keys/custom-keybindings/ravozuv-show/"),
        QStringLiteral("command"), QStringLiteral("ravozuv --show")}));
    QTest::mouseClick(options->btnOk, Qt::LeftButton);
}

// Commands only builds the calls, so it is tested without the runner. Its first call sets the
// whole custom-keybindings list: the existing path is kept first and the new paths follow in the
// order the actions were given. Each binding value is the combination in GNOME text, with Ctrl as
// <Control>, Meta as <Super> and the letter in lower case.
void tst_OptionsShortcuts::gnomeCommandsKeepOtherShortcuts()
{
    const QString other =
        QStringLiteral("/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom0/");
    const QList<QStringList> commands = GnomeShortcuts::Commands(
        QStringLiteral("['") + other + QStringLiteral("']"),
        {{TDesktopAction::TranslateSelection, Qt::CTRL | Qt::ALT | Qt::Key_E},
         {TDesktopAction::ShowWindow, Qt::META | Qt::Key_F5}});
    // Index 2 is the key and index 3 the value, as in the set call checked above.
    QCOMPARE(commands.first().value(2), QStringLiteral("custom-keybindings"));
    QCOMPARE(commands.first().value(3),
             QStringLiteral("['") + other +
                 QStringLiteral("', '/org/gnome/settings-daemon/plugins/media-keys/"
                                "custom-keybindings/ravozuv-translate-selection/', "
                                "'/org/gnome/settings-daemon/plugins/media-keys/"
                                "custom-keybindings/ravozuv-show/']"));
    QStringList bindings;
    // The binding values come out in the order of the actions passed.
    for (const QStringList& command : commands) {
        if (command.value(2) == QLatin1String("binding"))
            bindings << command.value(3);
    }
    QCOMPARE(bindings,
             (QStringList{QStringLiteral("<Control><Alt>e"), QStringLiteral("<Super>F5")}));
}

int main(int argc, char** argv)
{
    // The dialog needs a widget application, made before the test object.
    QApplication app(argc, argv);
    tst_OptionsShortcuts test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_optionsshortcuts.moc"
