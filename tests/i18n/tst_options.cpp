/*
 * Tests the options dialog TfrmOptions with Qt Test: its designed layout and texts, its tab order,
 * how the global Params fill its controls, how the proxy radio buttons lock the proxy fields, when
 * OK refuses to close, and which values the settings file gets and in what order. It also covers
 * the Default button, switching language from the combo box, language file listing and the dialog
 * runner. Each test starts from init, which makes a fresh program folder holding an English
 * language file and a message recorder. cleanup removes the write hook, both objects and the
 * current language file. Results are read through Stored, the raw text of the settings file and
 * the recorder.
 */
#include "CurrentLanguage.h"
#include "DialogRunners.h"
#include "Error.h"
#include "IniFile.h"
#include "MessageRecorder.h"
#include "OptionsDialogTest.h"
#include "Params.h"
#include "TestProgramDir.h"
#include "frm_Options.h"
#include "smlLangRes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <memory>

namespace {

// Language file content whose TfrmOptions section gives captions for tsGeneral, btnOk and rgLang
// only, so a switch to it changes just those three texts.
const QByteArray FrenchOptions = "[TfrmOptions]\ntsGeneral_Caption=G\xC3\xA9n\xC3\xA9ral\n"
                                 "btnOk_Caption=&Valider\nrgLang_Caption=Langue\n";

// The keys of a settings file, in file order, as "Section/Key".
QStringList KeysIn(const QByteArray& ini)
{
    // Lines before any section header get an empty section, as "/Key". Empty input splits into one
    // empty line and gives an empty list.
    QStringList keys;
    QString section;
    for (const QByteArray& raw : ini.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // A header line "[General]" gives "General" by dropping its first and last character. A
        // line "Port=8080" then adds "General/Port", the text before its first '='.
        if (line.startsWith(QLatin1Char('[')))
            section = line.mid(1, line.size() - 2);
        else if (line.contains(QLatin1Char('=')))
            keys.append(section + QLatin1Char('/') + line.section(QLatin1Char('='), 0, 0));
    }
    return keys;
}

} // namespace

// Each private slot is a test run against a fresh program folder. Tests share the global Params,
// IniFileName and CurrentLangFile with the dialog, so init sets the values they rely on.
class TestOptions : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramDir> program;
    // Collects the messages the code under test reports; tests check its errors list or that
    // nothing was reported at all.
    std::unique_ptr<MessageRecorder> messages;

    // Every test that needs the dialog as the program opens it goes through this helper, so they
    // all share OpenOptionsDialog's setup.
    std::unique_ptr<TfrmOptions> open() { return OpenOptionsDialog(); }

    // Puts a manual proxy into Params before the dialog opens. The user name and password are
    // fixed, and later tests compare the stored values with them.
    void storeManualProxy(const QString& address, const QString& port)
    {
        Params.NoProxy = false;
        Params.ProxyAddress = address;
        Params.ProxyPort = port;
        Params.ProxyUserName = QStringLiteral("user");
        Params.ProxyPassword = QStringLiteral("secret");
    }

    // Closes the dialog the way the row names: OK, Escape or the window's close box.
    static void closeBy(TfrmOptions& dialog, const QString& how)
    {
        // Any string other than "ok" or "escape" falls to the close-box branch. Escape goes to the
        // focused widget when there is one, so the key takes the path a real key press would.
        if (how == QLatin1String("ok"))
            QTest::mouseClick(dialog.btnOk, Qt::LeftButton);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                        : static_cast<QWidget*>(&dialog),
                            Qt::Key_Escape);
        else
            dialog.windowHandle()->close(); // as the window system does for the close box
    }

    static void addCloseWays() { QTest::addColumn<QString>("how"); }

private slots:
    // Writes DisplayLanguage so the settings file exists and names English. English.lng has an
    // empty TfrmOptions section, so opening the dialog applies no texts.
    void init()
    {
        program = std::make_unique<TestProgramDir>();
        messages = std::make_unique<MessageRecorder>();
        program->write(QStringLiteral("Languages/English.lng"), "[TfrmOptions]\n");
        Params.DisplayLanguage = QStringLiteral("English");
        Params.NoProxy = true;
        IniWriteString(IniFileName, IniKeys::General, IniKeys::DisplayLanguage,
                       QStringLiteral("English"));
    }
    void cleanup()
    {
        // The hook is dropped first, so no lambda that captures a finished test's locals can run
        // afterwards.
        SetIniWriteHook(nullptr);
        messages.reset();
        program.reset();
        // Clearing the current language file stops a language switch in one test from carrying
        // into the next.
        CurrentLangFile.clear();
    }

    void designLayoutAndTexts()
    {
        // An empty English file leaves every designed text in place, so the checks below see the
        // form as designed.
        program->write(QStringLiteral("Languages/English.lng"), ""); // nothing to apply
        std::unique_ptr<TfrmOptions> dialog(TfrmRoot::Create<TfrmOptions>());
        TfrmOptions& d = *dialog;
        QCOMPARE(d.windowTitle(), QStringLiteral("Options"));
        QCOMPARE(d.size(), QSize(457, 283));
        // Equal minimum and maximum sizes mean the dialog cannot be resized.
        QCOMPARE(d.minimumSize(), d.maximumSize());
        struct TPlace
        {
            QWidget* control;
            QRect bounds;
            QWidget* parent;
        };
        // Each entry gives a control, its geometry relative to its parent, and the parent. This
        // checks both where each control sits and which page or group box holds it.
        const TPlace places[] = {
            {d.PageControl1, {8, 14, 438, 226}, &d},
            {d.chkAutoPaste, {10, 12, 407, 17}, d.tsGeneral},
            {d.chkAutoCopy, {10, 35, 407, 17}, d.tsGeneral},
            {d.rgLang, {10, 67, 407, 55}, d.tsGeneral},
            {d.labLang, {12, 27, 187, 14}, d.rgLang},
            {d.cmbLang, {253, 23, 136, 22}, d.rgLang},
            {d.rgProxySettings, {10, 7, 407, 178}, d.tsConnection},
            {d.rbNoProxy, {29, 32, 218, 17}, d.rgProxySettings},
            {d.rbManuallyProxy, {29, 68, 218, 17}, d.rgProxySettings},
            {d.labAddress, {28, 103, 51, 14}, d.rgProxySettings},
            {d.edtAddress, {85, 100, 121, 22}, d.rgProxySettings},
            {d.labPort, {240, 103, 31, 14}, d.rgProxySettings},
            {d.edtPort, {277, 100, 121, 22}, d.rgProxySettings},
            {d.labUserName, {13, 140, 66, 14}, d.rgProxySettings},
            {d.edtUserName, {85, 136, 121, 22}, d.rgProxySettings},
            {d.labPassword, {212, 140, 59, 14}, d.rgProxySettings},
            {d.edtPassword, {277, 136, 121, 22}, d.rgProxySettings},
            {d.btnDefault, {12, 246, 75, 25}, &d},
            {d.btnOk, {365, 246, 75, 25}, &d},
        };
        for (const TPlace& place : places) {
            QCOMPARE(place.control->geometry(), place.bounds);
            QCOMPARE(place.control->parentWidget(), place.parent);
        }
        // Four pages; only the first two have their tab captions checked.
        QCOMPARE(d.PageControl1->count(), 4);
        QCOMPARE(d.PageControl1->widget(0), d.tsGeneral);
        QCOMPARE(d.PageControl1->widget(1), d.tsConnection);
        QCOMPARE(d.PageControl1->widget(2), d.tsService);
        QCOMPARE(d.PageControl1->widget(3), d.tsShortcuts);
        QCOMPARE(d.PageControl1->tabText(0), QStringLiteral("General"));
        QCOMPARE(d.PageControl1->tabText(1), QStringLiteral("Connection"));
        QCOMPARE(d.PageControl1->currentIndex(), 0);
        QCOMPARE(d.chkAutoPaste->text(),
                 QStringLiteral("Auto paste from clipboard in source language."));
        QCOMPARE(d.chkAutoCopy->text(),
                 QStringLiteral("Auto copy to clipboard in target language."));
        QCOMPARE(d.rgLang->title(), QStringLiteral("Interface language setting"));
        QCOMPARE(d.labLang->text(), QStringLiteral("Please select a default Language :"));
        QCOMPARE(d.rgProxySettings->title(), QStringLiteral("Proxy Settings"));
        QCOMPARE(d.rbNoProxy->text(), QStringLiteral("No Proxy (direct connection)"));
        QCOMPARE(d.rbManuallyProxy->text(), QStringLiteral("Manually enter proxy settings"));
        QCOMPARE(d.labAddress->text(), QStringLiteral("Address :"));
        QVERIFY(d.labAddress->alignment() & Qt::AlignRight);
        QCOMPARE(d.labPort->text(), QStringLiteral("Port :"));
        QCOMPARE(d.labUserName->text(), QStringLiteral("User name :"));
        QVERIFY(d.labUserName->alignment() & Qt::AlignRight);
        QCOMPARE(d.labPassword->text(), QStringLiteral("Password :"));
        QCOMPARE(d.btnDefault->text(), QStringLiteral("Default"));
        QCOMPARE(d.btnOk->text(), QStringLiteral("&OK"));
        QVERIFY(!d.cmbLang->isEditable());
        QVERIFY(d.rbNoProxy->isChecked());
        QCOMPARE(d.edtPassword->echoMode(), QLineEdit::Password);
        d.edtPassword->setText(QStringLiteral("abc"));
        // Three typed characters show as three asterisks because of the password echo mode.
        QCOMPARE(d.edtPassword->displayText(), QStringLiteral("***"));
    }

    void tabOrder()
    {
        std::unique_ptr<TfrmOptions> dialog = open();
        TfrmOptions& d = *dialog;
        // Focus on the page control lands on its tab bar, and that is where each Tab walk starts.
        d.PageControl1->setFocus();
        QCOMPARE(QApplication::focusWidget(), d.PageControl1->findChild<QTabBar*>());
        const QList<QWidget*> general{d.chkAutoPaste,  d.chkAutoCopy, d.cmbLang,
                                      d.chkKeepInTray, d.btnDefault,  d.btnOk};
        // Each Tab press moves focus on one step. Object names are compared so that a wrong step
        // names both widgets. chkKeepInTray comes between the language combo box and the buttons.
        for (QWidget* next : general) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), next->objectName());
        }

        d.PageControl1->setCurrentIndex(1);
        d.PageControl1->setFocus();
        // On the Connection page Tab reaches only the checked radio button, rbNoProxy, and then
        // the four edits. The walk ends at btnDefault.
        const QList<QWidget*> connection{d.rbNoProxy,   d.edtAddress,  d.edtPort,
                                         d.edtUserName, d.edtPassword, d.btnDefault};
        for (QWidget* next : connection) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), next->objectName());
        }
    }

    void showsNoProxySettings()
    {
        Params.AutoPaste = true;
        Params.AutoCopy = false;
        // Upper-case on purpose: the combo box still selects "English", so the language lookup
        // ignores case.
        Params.DisplayLanguage = QStringLiteral("ENGLISH");
        // A stale address with NoProxy set must not show, because no-proxy mode shows all four
        // fields empty.
        Params.ProxyAddress = QStringLiteral("stale");
        std::unique_ptr<TfrmOptions> dialog = open();
        TfrmOptions& d = *dialog;
        QVERIFY(d.chkAutoPaste->isChecked());
        QVERIFY(!d.chkAutoCopy->isChecked());
        QCOMPARE(d.cmbLang->currentText(), QStringLiteral("English")); // found in any case
        QVERIFY(d.rbNoProxy->isChecked());
        for (QLineEdit* field : {d.edtAddress, d.edtPort, d.edtUserName, d.edtPassword}) {
            QCOMPARE(field->text(), QString());
            QVERIFY(field->isReadOnly());
            QVERIFY(field->isEnabled());
            // Locked fields take the dialog's button colour as their base colour but stay enabled,
            // unlike disabled widgets.
            QCOMPARE(field->palette().color(QPalette::Base), d.palette().color(QPalette::Button));
        }
        // Read-only fields still take the focus.
        QTest::mouseClick(d.edtPort, Qt::LeftButton);
        // The field can be clicked only once its Connection page is showing; this click is the one
        // that must give it focus.
        d.PageControl1->setCurrentIndex(1);
        QTest::mouseClick(d.edtPort, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), d.edtPort);
        // Nothing is written by showing.
        QVERIFY(Stored("General", "Translator").isEmpty());
    }

    void showsManualProxyAndUnknownLanguage()
    {
        storeManualProxy(QStringLiteral("proxy.example"), QStringLiteral("8080"));
        // A language with no file gives no combo box entry; the selection becomes -1 with empty
        // text, not a fallback to English.
        Params.DisplayLanguage = QStringLiteral("Klingon");
        std::unique_ptr<TfrmOptions> dialog = open();
        TfrmOptions& d = *dialog;
        QVERIFY(d.rbManuallyProxy->isChecked());
        QCOMPARE(d.edtAddress->text(), QStringLiteral("proxy.example"));
        QCOMPARE(d.edtPort->text(), QStringLiteral("8080"));
        QCOMPARE(d.edtUserName->text(), QStringLiteral("user"));
        QCOMPARE(d.edtPassword->text(), QStringLiteral("secret"));
        QVERIFY(!d.edtAddress->isReadOnly());
        // Unlocked fields get the application's normal base colour back.
        QCOMPARE(d.edtAddress->palette().color(QPalette::Base),
                 QApplication::palette().color(QPalette::Base));
        QCOMPARE(d.cmbLang->currentIndex(), -1);
        QCOMPARE(d.cmbLang->currentText(), QString());
    }

    void radioButtonsSetTheFields()
    {
        std::unique_ptr<TfrmOptions> dialog = open();
        TfrmOptions& d = *dialog;
        d.PageControl1->setCurrentIndex(1);
        QTest::mouseClick(d.rbManuallyProxy, Qt::LeftButton);
        QVERIFY(d.rbManuallyProxy->isChecked());
        QTest::mouseClick(d.edtAddress, Qt::LeftButton);
        QTest::keyClicks(d.edtAddress, QStringLiteral("host"));
        QCOMPARE(d.edtAddress->text(), QStringLiteral("host"));
        // Switching back to no proxy locks the field but keeps what was typed. The keys typed next
        // are then ignored.
        QTest::mouseClick(d.rbNoProxy, Qt::LeftButton);
        QVERIFY(d.edtAddress->isReadOnly());
        QCOMPARE(d.edtAddress->text(), QStringLiteral("host")); // the text stays
        QTest::keyClicks(d.edtAddress, QStringLiteral("x"));
        QCOMPARE(d.edtAddress->text(), QStringLiteral("host"));
    }

    void refusedClose_data()
    {
        // Each row gives the way to close, the stored address and port, and the object name of the
        // field that should get the focus when the close is refused.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("focus");
        // Only OK checks and saves; Escape and the close box discard (tst_optionsclosing).
        for (const char* how : {"ok"}) {
            QTest::addRow("%s, no address", how) << how << ""
                                                 << "8080"
                                                 << "edtAddress";
            QTest::addRow("%s, no address nor port", how) << how << ""
                                                          << ""
                                                          << "edtAddress";
            QTest::addRow("%s, no port", how) << how << "proxy"
                                              << ""
                                              << "edtPort";
            // A lone space counts as an address, so only the missing port is reported and focus
            // goes to edtPort.
            QTest::addRow("%s, blank address, no port", how) << how << " "
                                                             << ""
                                                             << "edtPort";
        }
    }
    void refusedClose()
    {
        QFETCH(QString, how);
        QFETCH(QString, address);
        QFETCH(QString, port);
        QFETCH(QString, focus);
        storeManualProxy(address, port);
        std::unique_ptr<TfrmOptions> dialog = open();
        // Snapshot taken after opening, so only writes caused by the close attempt would make the
        // file differ.
        const QByteArray before = program->read(QStringLiteral("Ravozuv.ini"));
        // Focus starts on the General page, so the move to the Connection page and to the faulty
        // field can be seen.
        dialog->chkAutoCopy->setFocus();
        closeBy(*dialog, how);
        QVERIFY(dialog->isVisible());
        // A refused close brings up the Connection page (index 1) so the faulty field is visible.
        QCOMPARE(dialog->PageControl1->currentIndex(), 1);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(program->read(QStringLiteral("Ravozuv.ini")), before);
        // A refused close reports through focus alone: no message is recorded.
        QVERIFY(messages->all().isEmpty());
    }

    void closeSavesNineValuesInOrder_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("ok") << "ok";
        // The "blank" row stores a single-space address and closes with OK, showing that a blank
        // address passes the check.
        QTest::newRow("blank address passes") << "blank";
    }
    void closeSavesNineValuesInOrder()
    {
        QFETCH(QString, how);
        storeManualProxy(how == QLatin1String("blank") ? QStringLiteral(" ")
                                                       : QStringLiteral("proxy"),
                         QStringLiteral("8080"));
        Params.AutoCopy = true;
        std::unique_ptr<TfrmOptions> dialog = open();
        // With the file removed, each write adds one new key to an otherwise empty file, so the
        // snapshots show the write order.
        QVERIFY(QFile::remove(IniFileName));

        QList<QByteArray> snapshots;
        // The hook runs after each committed write and keeps a copy of the whole file. Nine values
        // give nine snapshots.
        SetIniWriteHook([&](TIniWriteStage stage) {
            if (stage == TIniWriteStage::Committed)
                snapshots.append(program->read(QStringLiteral("Ravozuv.ini")));
        });
        closeBy(*dialog, how == QLatin1String("blank") ? QStringLiteral("ok") : how);
        SetIniWriteHook(nullptr);
        QVERIFY(!dialog->isVisible());

        QCOMPARE(snapshots.size(), 9);
        QStringList order;
        QStringList previous;
        // A key that is in a snapshot but not in the one before it is the one just written. If
        // snapshot one holds General/Translator and snapshot two adds General/AutoPaste, order
        // becomes those two in that order.
        for (const QByteArray& snapshot : snapshots) {
            const QStringList keys = KeysIn(snapshot);
            for (const QString& key : keys)
                if (!previous.contains(key))
                    order.append(key);
            previous = keys;
        }
        QCOMPARE(order,
                 (QStringList{
                     QStringLiteral("General/Translator"), QStringLiteral("General/AutoPaste"),
                     QStringLiteral("General/AutoCopy"), QStringLiteral("General/DisplayLanguage"),
                     QStringLiteral("Connection/NoProxy"), QStringLiteral("Connection/Address"),
                     QStringLiteral("Connection/Port"), QStringLiteral("Connection/UserName"),
                     QStringLiteral("Connection/Password")}));
        // The stored values come from the dialog's controls. Address is not checked because it
        // differs between the two rows.
        QCOMPARE(Stored("General", "Translator"), QStringLiteral("0"));
        QCOMPARE(Stored("General", "AutoPaste"), QStringLiteral("0"));
        QCOMPARE(Stored("General", "AutoCopy"), QStringLiteral("1"));
        QCOMPARE(Stored("General", "DisplayLanguage"), QStringLiteral("English"));
        QCOMPARE(Stored("Connection", "NoProxy"), QStringLiteral("0"));
        QCOMPARE(Stored("Connection", "Port"), QStringLiteral("8080"));
        QCOMPARE(Stored("Connection", "UserName"), QStringLiteral("user"));
        QCOMPARE(Stored("Connection", "Password"), QStringLiteral("secret"));
        // The settings in memory wait for the main window to read them again.
        QVERIFY(Params.AutoCopy);
        QVERIFY(!Params.NoProxy);
    }

    void noProxyStoresEmptyFields()
    {
        std::unique_ptr<TfrmOptions> dialog = open();
        QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
        // With no proxy the dialog showed all four fields empty, so each is written as an empty
        // value "Key=".
        QVERIFY(!dialog->isVisible());
        QCOMPARE(Stored("Connection", "NoProxy"), QStringLiteral("1"));
        const QByteArray ini = program->read(QStringLiteral("Ravozuv.ini"));
        for (const char* key : {"Address", "Port", "UserName", "Password"}) {
            QVERIFY2(ini.contains(QByteArray(key) + "=\n"), key);
        }
    }

    // A password typed with quotes around it is stored so that it reads back with them.
    void passwordInQuotesReadsBack()
    {
        storeManualProxy(QStringLiteral("proxy"), QStringLiteral("8080"));
        std::unique_ptr<TfrmOptions> dialog = open();
        dialog->edtPassword->setText(QStringLiteral("\"quoted\""));
        QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        // Stored gives the raw text with its quotes. Reading it into a fresh TParams through
        // ReadParams must give the same quotes back.
        QCOMPARE(Stored("Connection", "Password"), QStringLiteral("\"quoted\""));
        TParams params;
        ReadParams(params, IniFileName);
        QCOMPARE(params.ProxyPassword, QStringLiteral("\"quoted\""));
    }

    void writeErrorKeepsTheDialogOpen()
    {
        std::unique_ptr<TfrmOptions> dialog = open();
        // A path inside a folder that does not exist makes the write fail after the dialog has
        // opened.
        IniFileName = program->file(QStringLiteral("no-such-folder/Ravozuv.ini"));
        QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        // The failed write leaves the dialog open and reports exactly one error that names the
        // file.
        QCOMPARE(messages->errors, QStringList{QStringLiteral("Unable to write to ") + IniFileName +
                                               QLatin1Char('.')});
    }

    void defaultResetsWithoutWriting()
    {
        storeManualProxy(QStringLiteral("proxy"), QStringLiteral("3128"));
        Params.AutoPaste = Params.AutoCopy = true;
        // The dialog opens in French. That shows on btnOk, and it lets the checks below see that
        // Default does not switch the language.
        program->write(QStringLiteral("Languages/French.lng"), FrenchOptions);
        Params.DisplayLanguage = QStringLiteral("French");
        IniWriteString(IniFileName, IniKeys::General, IniKeys::DisplayLanguage,
                       QStringLiteral("French"));
        std::unique_ptr<TfrmOptions> dialog = open();
        TfrmOptions& d = *dialog;
        QCOMPARE(d.btnOk->text(), QStringLiteral("&Valider"));
        const QByteArray before = program->read(QStringLiteral("Ravozuv.ini"));

        // Default resets the controls to English, no proxy and both checkboxes off. It keeps the
        // proxy text, now locked, and writes nothing to the file.
        QTest::mouseClick(d.btnDefault, Qt::LeftButton);
        QVERIFY(!d.chkAutoPaste->isChecked());
        QVERIFY(!d.chkAutoCopy->isChecked());
        QCOMPARE(d.cmbLang->currentText(), QStringLiteral("English"));
        QVERIFY(d.rbNoProxy->isChecked());
        QVERIFY(!d.rbManuallyProxy->isChecked());
        QVERIFY(d.edtAddress->isReadOnly());
        QCOMPARE(d.edtAddress->text(), QStringLiteral("proxy"));
        QCOMPARE(program->read(QStringLiteral("Ravozuv.ini")), before);
        QCOMPARE(d.btnOk->text(), QStringLiteral("&Valider")); // the language stays
        QCOMPARE(CurrentLangFile, QStringLiteral("./Languages/French.lng"));

        // OK stores the fields as shown. The kept address and port are written even with NoProxy
        // set to 1. Saving English does not reload the language either: CurrentLangFile still
        // names French.
        QTest::mouseClick(d.btnOk, Qt::LeftButton);
        QVERIFY(!d.isVisible());
        QCOMPARE(Stored("General", "DisplayLanguage"), QStringLiteral("English"));
        QCOMPARE(Stored("Connection", "NoProxy"), QStringLiteral("1"));
        QCOMPARE(Stored("Connection", "Address"), QStringLiteral("proxy"));
        QCOMPARE(Stored("Connection", "Port"), QStringLiteral("3128"));
        QCOMPARE(CurrentLangFile, QStringLiteral("./Languages/French.lng"));
    }

    void defaultWithoutEnglishSelectsNothing()
    {
        // Without English.lng, Default has no English entry to select, so the combo box ends at -1
        // and OK stores an empty language.
        QVERIFY(QFile::remove(program->file(QStringLiteral("Languages/English.lng"))));
        program->write(QStringLiteral("Languages/French.lng"), FrenchOptions);
        Params.DisplayLanguage = QStringLiteral("French");
        IniWriteString(IniFileName, IniKeys::General, IniKeys::DisplayLanguage,
                       QStringLiteral("French"));
        std::unique_ptr<TfrmOptions> dialog = open();
        QCOMPARE(dialog->cmbLang->currentText(), QStringLiteral("French"));
        QTest::mouseClick(dialog->btnDefault, Qt::LeftButton);
        QCOMPARE(dialog->cmbLang->currentIndex(), -1);
        QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
        QCOMPARE(Stored("General", "DisplayLanguage"), QString());
    }

    void pickingALanguageSwitchesTheDialogAtOnce()
    {
        program->write(QStringLiteral("Languages/French.lng"), FrenchOptions);
        std::unique_ptr<TfrmOptions> dialog = open();
        TfrmOptions& d = *dialog;
        QCOMPARE(d.PageControl1->tabText(0), QStringLiteral("General"));
        const int english = d.cmbLang->findText(QStringLiteral("English"));
        const int french = d.cmbLang->findText(QStringLiteral("French"));
        QCOMPARE(d.cmbLang->currentIndex(), english);
        d.cmbLang->setFocus();
        // The combo box lists files in folder order, so the arrow key depends on which entry comes
        // first. In a non-editable combo box one arrow press moves the selection by one.
        QTest::keyClick(d.cmbLang, french > english ? Qt::Key_Down : Qt::Key_Up);
        QCOMPARE(d.cmbLang->currentText(), QStringLiteral("French"));

        // Picking an entry loads its file into the open dialog at once, so the three French
        // captions show right away.
        QCOMPARE(d.PageControl1->tabText(0), QStringLiteral("G\u00E9n\u00E9ral"));
        QCOMPARE(d.btnOk->text(), QStringLiteral("&Valider"));
        QCOMPARE(d.rgLang->title(), QStringLiteral("Langue"));
        // Picking a language saves every setting, not only the language; Translator being present
        // shows that.
        QCOMPARE(Stored("General", "DisplayLanguage"), QStringLiteral("French"));
        QCOMPARE(Stored("General", "Translator"), QStringLiteral("0")); // all settings saved
        QCOMPARE(CurrentLangFile, QStringLiteral("./Languages/French.lng"));
        // Params still holds English: the pick writes the file but not the settings in memory.
        QCOMPARE(Params.DisplayLanguage, QStringLiteral("English")); // until the main window reads

        // Back to English: the dialog's texts stay where the French file put them when the
        // English file has no key for them, as on any living window.
        QTest::keyClick(d.cmbLang, french > english ? Qt::Key_Up : Qt::Key_Down);
        // Only the current language file is checked: the English file has no keys, so the captions
        // keep the French texts.
        QCOMPARE(CurrentLangFile, QStringLiteral("./Languages/English.lng"));
    }

    void pickWithEmptyAddressWritesAllButCloseIsRefused()
    {
        program->write(QStringLiteral("Languages/French.lng"), FrenchOptions);
        storeManualProxy(QString(), QStringLiteral("8080"));
        std::unique_ptr<TfrmOptions> dialog = open();
        TfrmOptions& d = *dialog;
        d.cmbLang->setFocus();
        const int french = d.cmbLang->findText(QStringLiteral("French"));
        // Selecting French saves every value, even a manual proxy with an empty address. OK then
        // refuses that empty address and sends focus to edtAddress.
        QTest::keyClick(d.cmbLang, french > d.cmbLang->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
        QCOMPARE(Stored("Connection", "NoProxy"), QStringLiteral("0"));
        QVERIFY(program->read(QStringLiteral("Ravozuv.ini")).contains("Address=\n"));
        QCOMPARE(Stored("Connection", "Port"), QStringLiteral("8080"));
        QTest::mouseClick(d.btnOk, Qt::LeftButton);
        QVERIFY(d.isVisible());
        QCOMPARE(QApplication::focusWidget(), d.edtAddress);
    }

    void pickWithWriteErrorDoesNotSwitch()
    {
        program->write(QStringLiteral("Languages/French.lng"), FrenchOptions);
        std::unique_ptr<TfrmOptions> dialog = open();
        TfrmOptions& d = *dialog;
        IniFileName = program->file(QStringLiteral("no-such-folder/Ravozuv.ini"));
        d.cmbLang->setFocus();
        const int french = d.cmbLang->findText(QStringLiteral("French"));
        // When the settings cannot be written, the pick reports one error and neither loads French
        // nor changes the current language file.
        QTest::keyClick(d.cmbLang, french > d.cmbLang->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
        QCOMPARE(messages->errors.size(), 1);
        QCOMPARE(d.btnOk->text(), QStringLiteral("&OK"));
        QCOMPARE(CurrentLangFile, QStringLiteral("./Languages/English.lng"));
    }

    void listsLanguageFiles()
    {
        // Only files ending in .lng count, hidden ones included. A folder named Folder.lng counts
        // too. The last extension is stripped, so Two.parts.lng lists as "Two.parts".
        program->write(QStringLiteral("Languages/French.lng"), "");
        program->write(QStringLiteral("Languages/Two.parts.lng"), "");
        program->write(QStringLiteral("Languages/notes.txt"), "");
        program->write(QStringLiteral("Languages/.Hidden.lng"), "");
        QVERIFY(QDir(program->languagesDir()).mkdir(QStringLiteral("Folder.lng")));
        QStringList names = TfrmOptions::ListLanguageFiles();
        std::unique_ptr<TfrmOptions> dialog(TfrmRoot::Create<TfrmOptions>());
        QStringList entries;
        for (int i = 0; i < dialog->cmbLang->count(); ++i)
            entries.append(dialog->cmbLang->itemText(i));
        // The combo box entries must match ListLanguageFiles one for one and in the same order.
        // The sorted copy then checks the set of names.
        QCOMPARE(entries, names); // in the folder's order
        names.sort();
        QCOMPARE(names, (QStringList{QStringLiteral(".Hidden"), QStringLiteral("English"),
                                     QStringLiteral("Folder"), QStringLiteral("French"),
                                     QStringLiteral("Two.parts")}));
    }

    void noLanguagesFolder()
    {
        // With no Languages folder the list is empty. OK then stores an empty language instead of
        // failing.
        QVERIFY(QDir(program->languagesDir()).removeRecursively());
        QVERIFY(TfrmOptions::ListLanguageFiles().isEmpty());
        std::unique_ptr<TfrmOptions> dialog = open();
        QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
        QCOMPARE(Stored("General", "DisplayLanguage"), QString());
    }

    void creationErrorIsShownAndTheDialogOpensInEnglish()
    {
        program->write(QStringLiteral("Languages/French.lng"), FrenchOptions);
        // Both the settings path and the current language file are set before the dialog is
        // created.
        IniFileName = program->file(QStringLiteral("no-such-folder/Ravozuv.ini"));
        CurrentLangFile = QStringLiteral("./Languages/French.lng");
        std::unique_ptr<TfrmOptions> dialog(TfrmRoot::Create<TfrmOptions>());
        // Creating the dialog reports exactly one "Unable to write to" error. It still opens with
        // English texts and lists both language files.
        QCOMPARE(messages->errors.size(), 1);
        QVERIFY(messages->errors.first().startsWith(QLatin1String("Unable to write to ")));
        QCOMPARE(dialog->btnOk->text(), QStringLiteral("&OK"));
        QCOMPARE(dialog->cmbLang->count(), 2);
    }

    // As the main window runs it: after the close its own steps run, and the dialog is gone
    // also when one of them fails.
    void runnerDestroysTheDialogWhenAStepFails()
    {
        // The timer fires once the dialog's modal loop is running and clicks OK on the modal
        // options dialog. Without it ShowOptionsDialog would wait for a user.
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<TfrmOptions*>(QApplication::activeModalWidget()))
                QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
        });
        bool stepRan = false;
        bool raised = false;
        try {
            // The step runs after the dialog has closed and saved: it sees Translator stored, then
            // throws so the test can check the clean-up.
            ShowOptionsDialog([&] {
                stepRan = true;
                QCOMPARE(Stored("General", "Translator"), QStringLiteral("0")); // saved on close
                throw ERavozuvError(QStringLiteral("step failed"));
            });
        } catch (const ERavozuvError&) {
            raised = true;
        }
        // Both flags show that the step ran and that its exception reached the caller through
        // ShowOptionsDialog.
        QVERIFY(stepRan);
        QVERIFY(raised);
        // No TfrmOptions remains among the top-level windows, so the runner removed the dialog
        // even though the step threw.
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<TfrmOptions*>(window));
    }
};

// Makes the QApplication and runs every private slot, with init before and cleanup after each one.
QTEST_MAIN(TestOptions)
#include "tst_options.moc"
