// The Shortcuts page of the Options dialog: a key-capture field per action (its clear button
// turns the shortcut off), the state of each shortcut in words, and where the desktop lets no
// program bind keys, the command to bind in the desktop's own settings.
#include "GlobalShortcuts.h"
#include "GnomeShortcuts.h"
#include "IniFile.h"
#include "OptionsControls.h"
#include "Params.h"
#include "frm_Options.h"
#include "smlLangRes.h"

#include <QCheckBox>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace OptionsControls;

namespace {

// The page's row of each action, in ShortcutActions' order.
constexpr int RowTop[] = {10, 56, 102};

// An empty sequence is stored as the ShortcutOff marker, not as empty text. WriteDesktopKey treats
// an empty stored value as the default, so "off" has to be written as something else.
QString StoredShortcut(const QKeySequence& keys)
{
    return keys.isEmpty() ? IniKeys::ShortcutOff : keys.toString(QKeySequence::PortableText);
}

// Same rule as WriteServiceKey, applied to the Desktop section: nothing is written when the value
// is unchanged, or when the default would replace an empty or missing entry.
void WriteDesktopKey(const QString& key, const QString& value, const QString& defaultValue)
{
    const QString stored = IniReadString(IniFileName, IniKeys::Desktop, key);
    if (stored == value || (stored.isEmpty() && value == defaultValue))
        return;
    IniWriteString(IniFileName, IniKeys::Desktop, key, value);
}

const char* StateMessage(TShortcutState state)
{
    // Failed, and any value outside the listed cases, falls through to strShortcutFailed. That
    // message's "%s" receives the detail ShowShortcutStates passes in.
    switch (state) {
    case TShortcutState::Off:
        return "strShortcutOff";
    case TShortcutState::Pending:
        return "strShortcutPending";
    case TShortcutState::Active:
        return "strShortcutActive";
    case TShortcutState::Taken:
        return "strShortcutTaken";
    case TShortcutState::NotOnKeyboard:
        return "strShortcutNotOnKeyboard";
    case TShortcutState::Unsupported:
        return "strShortcutUnsupported";
    case TShortcutState::Failed:
        break;
    }
    return "strShortcutFailed";
}

const char* MethodMessage(const TGlobalShortcuts* shortcuts)
{
    // Without a shortcuts instance, the note says the keys take effect when the program starts.
    if (!shortcuts)
        return "strShortcutsAtStart";
    switch (shortcuts->Method()) {
    case TShortcutMethod::X11:
        return "strShortcutsX11";
    case TShortcutMethod::KGlobalAccel:
        return "strShortcutsKde";
    case TShortcutMethod::Portal:
        return "strShortcutsPortal";
    case TShortcutMethod::None:
        break;
    }
    return "strShortcutsNone";
}

} // namespace

QStringList TfrmOptions::ShortcutMessages()
{
    // Default texts as "key=text" pairs. "%s" is replaced where the message is used: by the
    // shortcut's detail in ShowShortcutStates, or by the gsettings failure in
    // btnAddGnomeShortcutsClick.
    return {
        QStringLiteral("strShortcutOff=Off."),
        QStringLiteral("strShortcutPending=Waiting for the desktop\u2026"),
        QStringLiteral("strShortcutActive=Works in every program."),
        QStringLiteral("strShortcutTaken=Another program holds this combination: choose another."),
        QStringLiteral("strShortcutNotOnKeyboard=The keyboard has no such key: choose another."),
        QStringLiteral("strShortcutUnsupported=This desktop binds no keys for programs."),
        QStringLiteral("strShortcutFailed=The desktop refused it: %s"),
        QStringLiteral("strShortcutsAtStart=The keys take effect when the program starts."),
        QStringLiteral("strShortcutsX11=The keys are bound on the X server."),
        QStringLiteral("strShortcutsKde=The keys are KDE global shortcuts."),
        QStringLiteral("strShortcutsPortal=The keys are bound through the desktop portal."),
        QStringLiteral(
            "strShortcutsNone=No global keys here: bind this in the desktop's settings:"),
        QStringLiteral("strGnomeAdded=Added to GNOME's custom shortcuts."),
        QStringLiteral("strGnomeFailed=gsettings failed: %s")};
}

// Builds three rows, each with a caption, a key-capture field and a state label below it, plus the
// note, the command field and the GNOME button. Each row's lambda captures its row by value.
// Finishing an edit applies that row through RunReportingErrors.
void TfrmOptions::CreateShortcutsPage()
{
    tsShortcuts = new QWidget;
    tsShortcuts->setObjectName(QStringLiteral("tsShortcuts"));
    PageControl1->addTab(tsShortcuts, QStringLiteral("Shortcuts"));
    const char* labels[] = {"labSelectionKey", "labClipboardKey", "labShowKey"};
    const char* fields[] = {"edtSelectionKey", "edtClipboardKey", "edtShowKey"};
    const char* states[] = {"labSelectionState", "labClipboardState", "labShowState"};
    const QString captions[] = {QStringLiteral("Translate the selection :"),
                                QStringLiteral("Translate the clipboard :"),
                                QStringLiteral("Show the window :")};
    // Three rows, matching the three-entry arrays here, RowTop and the edtShortcutKeys and
    // labShortcutStates arrays.
    for (int row = 0; row < 3; ++row) {
        MakeLabel(tsShortcuts, labels[row], 10, RowTop[row] + 4, 200, 14, captions[row]);
        edtShortcutKeys[row] =
            Make<QKeySequenceEdit>(tsShortcuts, fields[row], 220, RowTop[row], 197, 22);
        edtShortcutKeys[row]->setClearButtonEnabled(true); // cleared: the shortcut is off
        labShortcutStates[row] =
            MakeLabel(tsShortcuts, states[row], 20, RowTop[row] + 25, 397, 14, QString());
        connect(edtShortcutKeys[row], &QKeySequenceEdit::editingFinished, this,
                [this, row] { RunReportingErrors([&] { ShortcutKeysEdited(row); }); });
    }
    labShortcutNote = MakeLabel(tsShortcuts, "labShortcutNote", 10, 150, 407, 14, QString());
    edtShortcutCommand = Make<QLineEdit>(tsShortcuts, "edtShortcutCommand", 10, 168, 270, 22);
    // Read-only, so the command can be selected and copied but not edited.
    SetFieldState(edtShortcutCommand, true);
    btnAddGnomeShortcuts =
        Make<QPushButton>(tsShortcuts, "btnAddGnomeShortcuts", 290, 167, 127, 25);
    btnAddGnomeShortcuts->setText(QStringLiteral("Add to GNOME"));
    // Not an auto-default button, so pressing Enter elsewhere in the dialog does not trigger it.
    btnAddGnomeShortcuts->setAutoDefault(false);
    Bind(btnAddGnomeShortcuts, &QPushButton::clicked, &TfrmOptions::btnAddGnomeShortcutsClick);
    // Live state updates are connected only if an instance exists when the page is built. Without
    // one, states change only through ShowShortcutStates calls.
    if (TGlobalShortcuts* shortcuts = TGlobalShortcuts::Instance())
        connect(shortcuts, &TGlobalShortcuts::StateChanged, this,
                [this] { RunReportingErrors([this] { ShowShortcutStates(); }); });
}

void TfrmOptions::ShowShortcutSettings()
{
    const QString keys[] = {Params.TranslateSelectionKey, Params.TranslateClipboardKey,
                            Params.ShowWindowKey};
    for (int row = 0; row < 3; ++row)
        edtShortcutKeys[row]->setKeySequence(
            QKeySequence::fromString(keys[row], QKeySequence::PortableText));
    ShowShortcutStates();
}

// Fills each row's state from the shortcuts instance, but only when it has a binding method;
// otherwise the rows stay blank. It also sets the note for the method. The command field and the
// GNOME button appear only when an instance exists whose method is None.
void TfrmOptions::ShowShortcutStates()
{
    const TGlobalShortcuts* shortcuts = TGlobalShortcuts::Instance();
    // No instance also counts as none, but showCommand below still requires an instance. With
    // none, the note says the keys apply at start and no command is offered.
    const bool none = !shortcuts || shortcuts->Method() == TShortcutMethod::None;
    for (int row = 0; row < 3; ++row) {
        const TDesktopAction action = ShortcutActions[row];
        QString text;
        if (shortcuts && !none) {
            text = smlMsgLangRes1->LookupMessage(
                QLatin1String(StateMessage(shortcuts->State(action))));
            text.replace(QStringLiteral("%s"), shortcuts->Detail(action));
        }
        labShortcutStates[row]->setText(text);
    }
    labShortcutNote->setText(
        smlMsgLangRes1->LookupMessage(QLatin1String(MethodMessage(shortcuts))));
    // Where nothing binds keys, the command to bind in the desktop's settings, and on GNOME the
    // offer to do it.
    const bool showCommand = shortcuts && none;
    edtShortcutCommand->setVisible(showCommand);
    // The text is always the Translate Selection command, whether or not the field is visible.
    edtShortcutCommand->setText(ShortcutActionCommand(TDesktopAction::TranslateSelection));
    btnAddGnomeShortcuts->setVisible(showCommand && GnomeShortcuts::Available());
}

// Keeps only the first combination of the row's field, then passes it to the shortcuts instance,
// if there is one, as PortableText and refreshes the states. An empty field hands over empty text.
void TfrmOptions::ShortcutKeysEdited(int row)
{
    QKeySequenceEdit* field = edtShortcutKeys[row];
    // One combination per shortcut: keys typed after the first are dropped.
    if (field->keySequence().count() > 1)
        field->setKeySequence(QKeySequence(field->keySequence()[0]));
    if (TGlobalShortcuts* shortcuts = TGlobalShortcuts::Instance())
        shortcuts->Apply(ShortcutActions[row],
                         field->keySequence().toString(QKeySequence::PortableText));
    ShowShortcutStates();
}

// Puts the default keys back in all three fields and applies each one at once through
// ShortcutKeysEdited, before anything is saved.
void TfrmOptions::DefaultShortcuts()
{
    const QString keys[] = {DefaultShortcuts::TranslateSelection,
                            DefaultShortcuts::TranslateClipboard, DefaultShortcuts::ShowWindow};
    for (int row = 0; row < 3; ++row) {
        edtShortcutKeys[row]->setKeySequence(
            QKeySequence::fromString(keys[row], QKeySequence::PortableText));
        ShortcutKeysEdited(row);
    }
}

void TfrmOptions::SaveShortcutSettings()
{
    using namespace IniKeys;
    // Keep-in-tray is stored as "1" or "0", with "0" as the default, so leaving it off writes
    // nothing over an unset key.
    WriteDesktopKey(KeepInTray,
                    chkKeepInTray->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                    QStringLiteral("0"));
    const QString* keys[] = {&TranslateSelectionKey, &TranslateClipboardKey, &ShowWindowKey};
    const QString defaults[] = {DefaultShortcuts::TranslateSelection,
                                DefaultShortcuts::TranslateClipboard, DefaultShortcuts::ShowWindow};
    // Each key is compared with its own default. An untouched default is not written, and a
    // cleared field writes the ShortcutOff marker.
    for (int row = 0; row < 3; ++row)
        WriteDesktopKey(*keys[row], StoredShortcut(edtShortcutKeys[row]->keySequence()),
                        defaults[row]);
}

void TfrmOptions::btnAddGnomeShortcutsClick()
{
    QList<GnomeShortcuts::TBinding> bindings;
    // Fields left empty are skipped, and only the first combination of each field is sent to
    // GNOME.
    for (int row = 0; row < 3; ++row) {
        const QKeySequence keys = edtShortcutKeys[row]->keySequence();
        if (!keys.isEmpty())
            bindings.append({ShortcutActions[row], keys[0]});
    }
    const QString failure = GnomeShortcuts::Add(bindings);
    QString text = smlMsgLangRes1->LookupMessage(
        failure.isEmpty() ? QStringLiteral("strGnomeAdded") : QStringLiteral("strGnomeFailed"));
    // Add returns empty text on success. Otherwise its text fills the "%s" of the failure message
    // shown in the note.
    labShortcutNote->setText(text.replace(QStringLiteral("%s"), failure));
}
