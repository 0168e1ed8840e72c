// How the Options dialog is closed from the keyboard, and which proxy ports let it close.

#include "CurrentLanguage.h"
#include "IniFile.h"
#include "MessageRecorder.h"
#include "OptionsDialogTest.h"
#include "Params.h"
#include "TestProgramDir.h"
#include "frm_Options.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWindow>
#include <memory>

class TestOptionsClosing : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramDir> program;
    std::unique_ptr<MessageRecorder> messages;

    std::unique_ptr<TfrmOptions> open() { return OpenOptionsDialog(); }

    // Settings far from the defaults, so a reset would show in every stored value.
    void storeNonDefaultSettings()
    {
        program->write(QStringLiteral("Languages/French.lng"), "[TfrmOptions]\n");
        Params.AutoPaste = true;
        Params.AutoCopy = true;
        Params.DisplayLanguage = QStringLiteral("French");
        Params.NoProxy = false;
        Params.ProxyAddress = QStringLiteral("proxy.example");
        Params.ProxyPort = QStringLiteral("3128");
        Params.ProxyUserName = QStringLiteral("user");
        Params.ProxyPassword = QStringLiteral("secret");
        IniWriteString(IniFileName, IniKeys::General, IniKeys::DisplayLanguage,
                       QStringLiteral("French"));
    }

    // The control the row names, on its page, with the focus in it.
    static QWidget* focusOn(TfrmOptions& d, const QString& name)
    {
        QWidget* control = name == QLatin1String("tabs")
                               ? static_cast<QWidget*>(d.PageControl1->findChild<QTabBar*>())
                               : d.findChild<QWidget*>(name);
        if (!control)
            return nullptr;
        if (d.tsConnection->isAncestorOf(control))
            d.PageControl1->setCurrentIndex(1);
        control->setFocus();
        return control;
    }

    // Closes the dialog the way the row names, with real input where there is one.
    static void closeBy(TfrmOptions& d, const QString& how)
    {
        QWidget* focus =
            QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget*>(&d);
        if (how == QLatin1String("ok"))
            QTest::mouseClick(d.btnOk, Qt::LeftButton);
        else if (how == QLatin1String("enter"))
            QTest::keyClick(focus, Qt::Key_Return);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(focus, Qt::Key_Escape);
        else
            d.windowHandle()->close(); // as the window system does for the close box
    }

private slots:
    void init()
    {
        program = std::make_unique<TestProgramDir>();
        messages = std::make_unique<MessageRecorder>();
        program->write(QStringLiteral("Languages/English.lng"), "[TfrmOptions]\n");
        Params = TParams();
        Params.DisplayLanguage = QStringLiteral("English");
        Params.NoProxy = true;
        IniWriteString(IniFileName, IniKeys::General, IniKeys::DisplayLanguage,
                       QStringLiteral("English"));
    }
    void cleanup()
    {
        messages.reset();
        program.reset();
        CurrentLangFile.clear();
    }

    // Enter presses OK wherever the focus is, Default included: the settings shown are
    // stored, nothing is reset.
    void enterPressesOk_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("keypad");
        for (const char* name :
             {"tabs", "chkAutoPaste", "chkAutoCopy", "cmbLang", "btnDefault", "btnOk",
              "rbManuallyProxy", "edtAddress", "edtPort", "edtUserName", "edtPassword"})
            QTest::addRow("%s, Return", name) << QString::fromLatin1(name) << false;
        for (const char* name : {"chkAutoPaste", "edtPort", "btnDefault"})
            QTest::addRow("%s, keypad Enter", name) << QString::fromLatin1(name) << true;
    }
    void enterPressesOk()
    {
        QFETCH(QString, focus);
        QFETCH(bool, keypad);
        storeNonDefaultSettings();
        std::unique_ptr<TfrmOptions> dialog = open();
        TfrmOptions& d = *dialog;
        QWidget* control = focusOn(d, focus);
        QVERIFY(control);
        QTRY_COMPARE(QApplication::focusWidget(), control);

        if (keypad)
            QTest::keyClick(control, Qt::Key_Enter, Qt::KeypadModifier);
        else
            QTest::keyClick(control, Qt::Key_Return);

        QVERIFY(!d.isVisible()); // closed by OK
        QVERIFY(d.chkAutoPaste->isChecked());
        QVERIFY(d.rbManuallyProxy->isChecked());
        QCOMPARE(Stored("General", "AutoPaste"), QStringLiteral("1"));
        QCOMPARE(Stored("General", "AutoCopy"), QStringLiteral("1"));
        QCOMPARE(Stored("General", "DisplayLanguage"), QStringLiteral("French"));
        QCOMPARE(Stored("Connection", "NoProxy"), QStringLiteral("0"));
        QCOMPARE(Stored("Connection", "Address"), QStringLiteral("proxy.example"));
        QCOMPARE(Stored("Connection", "Port"), QStringLiteral("3128"));
        QVERIFY(messages->all().isEmpty());
    }

    void okIsTheDefaultButton()
    {
        std::unique_ptr<TfrmOptions> dialog = open();
        QVERIFY(dialog->btnOk->isDefault());
        QVERIFY(!dialog->btnDefault->isDefault());
        dialog->btnDefault->setFocus();
        QTRY_VERIFY(dialog->btnDefault->hasFocus());
        QVERIFY(!dialog->btnDefault->isDefault()); // the focus does not make it the default
    }

    // Space on Default still resets the controls, and writes nothing.
    void spaceOnDefaultResets()
    {
        storeNonDefaultSettings();
        std::unique_ptr<TfrmOptions> dialog = open();
        TfrmOptions& d = *dialog;
        const QByteArray before = program->read(QStringLiteral("Ravozuv.ini"));
        d.btnDefault->setFocus();
        QTRY_VERIFY(d.btnDefault->hasFocus());
        QTest::keyClick(d.btnDefault, Qt::Key_Space);
        QVERIFY(d.isVisible());
        QVERIFY(!d.chkAutoPaste->isChecked());
        QVERIFY(!d.chkAutoCopy->isChecked());
        QCOMPARE(d.cmbLang->currentText(), QStringLiteral("English"));
        QVERIFY(d.rbNoProxy->isChecked());
        QCOMPARE(program->read(QStringLiteral("Ravozuv.ini")), before);
    }

    // A mnemonic that a language file gives the Default button presses it.
    void mnemonicPressesDefault()
    {
        storeNonDefaultSettings();
        program->write(QStringLiteral("Languages/French.lng"),
                       "[TfrmOptions]\nbtnDefault_Caption=&Par d\xC3\xA9"
                       "faut\n");
        std::unique_ptr<TfrmOptions> dialog = open();
        TfrmOptions& d = *dialog;
        QCOMPARE(d.btnDefault->text(), QStringLiteral("&Par d\u00E9faut"));
        d.chkAutoCopy->setFocus();
        QTRY_VERIFY(d.chkAutoCopy->hasFocus());
        QTest::keyClick(&d, Qt::Key_P, Qt::AltModifier);
        QTRY_VERIFY(!d.chkAutoPaste->isChecked()); // the button is pressed after a short show
        QVERIFY(d.isVisible());
        QVERIFY(d.rbNoProxy->isChecked());
    }

    // A manual proxy port must be a whole number from 1 to 65535, as the proxy reads it;
    // anything else keeps the dialog open on the Connection page with the focus in the port,
    // and nothing is written.
    void portIsChecked_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("accepted");
        for (const char* how : {"ok", "enter"})
            QTest::addRow("80a99999, %s", how) << "80a99999" << how << false;
        QTest::newRow("zero") << "0"
                              << "ok" << false;
        QTest::newRow("65536") << "65536"
                               << "ok" << false;
        QTest::newRow("negative") << "-80"
                                  << "ok" << false;
        QTest::newRow("beyond 32 bits") << "4294967376"
                                        << "ok" << false;
        QTest::newRow("one blank") << " "
                                   << "ok" << false;
        QTest::newRow("words") << "eighty"
                               << "ok" << false;
        QTest::newRow("two numbers") << "80 80"
                                     << "ok" << false;
        QTest::newRow("decimal point") << "80.5"
                                       << "ok" << false;
        QTest::newRow("fullwidth digits") << QStringLiteral("\uFF18\uFF10") << "ok" << false;
        QTest::newRow("1") << "1"
                           << "ok" << true;
        QTest::newRow("65535") << "65535"
                               << "enter" << true;
        QTest::newRow("8080") << "8080"
                              << "ok" << true;
        QTest::newRow("blanks around") << " 3128 "
                                       << "ok" << true;
        QTest::newRow("hexadecimal") << "$1F90"
                                     << "ok" << true;
    }
    void portIsChecked()
    {
        QFETCH(QString, port);
        QFETCH(QString, how);
        QFETCH(bool, accepted);
        storeNonDefaultSettings();
        std::unique_ptr<TfrmOptions> dialog = open();
        TfrmOptions& d = *dialog;
        d.PageControl1->setCurrentIndex(1);
        d.edtPort->setFocus();
        d.edtPort->selectAll();
        for (const QChar c : port) // typed, also where the key has no Latin-1 name
            QTest::sendKeyEvent(QTest::Click, d.edtPort, Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
        QCOMPARE(d.edtPort->text(), port);
        d.PageControl1->setCurrentIndex(0);
        d.chkAutoCopy->setFocus();
        const QByteArray before = program->read(QStringLiteral("Ravozuv.ini"));

        closeBy(d, how);

        QVERIFY(messages->all().isEmpty());
        if (accepted) {
            QVERIFY(!d.isVisible());
            QCOMPARE(Stored("Connection", "Port"),
                     port.trimmed()); // the file keeps no outer blanks
            return;
        }
        QVERIFY(d.isVisible());
        QCOMPARE(d.PageControl1->currentIndex(), 1);
        QCOMPARE(QApplication::focusWidget(), d.edtPort);
        QCOMPARE(program->read(QStringLiteral("Ravozuv.ini")), before);
        QCOMPARE(d.edtPort->text(), port); // what the user typed stays, to be mended

        // Mended, the dialog closes and stores it.
        d.edtPort->selectAll();
        QTest::keyClicks(d.edtPort, QStringLiteral("8080"));
        QTest::keyClick(d.edtPort, Qt::Key_Return);
        QVERIFY(!d.isVisible());
        QCOMPARE(Stored("Connection", "Port"), QStringLiteral("8080"));
    }

    // Escape and the close box discard every change, checked or not, and close at once; only a
    // language pick was written, when it was made.
    void escapeAndCloseBoxDiscard_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("focus");
        QTest::newRow("escape, check box") << "escape"
                                           << "chkAutoPaste";
        QTest::newRow("escape, port") << "escape"
                                      << "edtPort";
        QTest::newRow("escape, Default") << "escape"
                                         << "btnDefault";
        QTest::newRow("close box") << "closebox"
                                   << "chkAutoCopy";
    }
    void escapeAndCloseBoxDiscard()
    {
        QFETCH(QString, how);
        QFETCH(QString, focus);
        storeNonDefaultSettings();
        IniWriteBool(IniFileName, IniKeys::General, IniKeys::AutoPaste, true);
        IniWriteBool(IniFileName, IniKeys::Connection, IniKeys::NoProxy, false);
        IniWriteString(IniFileName, IniKeys::Connection, IniKeys::Port, QStringLiteral("3128"));
        program->write(QStringLiteral("Languages/Chinese-Simp.lng"), "[TfrmOptions]\n");
        std::unique_ptr<TfrmOptions> dialog = open();
        TfrmOptions& d = *dialog;
        // A language picked is written at once with the settings shown, as it always was.
        d.cmbLang->setFocus();
        const int chinese = d.cmbLang->findText(QStringLiteral("Chinese-Simp"));
        QVERIFY(chinese >= 0);
        d.cmbLang->setCurrentIndex(chinese);
        emit d.cmbLang->activated(chinese);
        QCOMPARE(Stored("General", "DisplayLanguage"), QStringLiteral("Chinese-Simp"));
        // The changes after it are discarded.
        QTest::mouseClick(d.chkAutoPaste, Qt::LeftButton, {},
                          QPoint(4, d.chkAutoPaste->height() / 2)); // off
        QVERIFY(!d.chkAutoPaste->isChecked());
        d.PageControl1->setCurrentIndex(1);
        QTest::mouseClick(d.rbNoProxy, Qt::LeftButton);
        d.edtPort->setText(QStringLiteral("80a99999")); // no port, but nothing is stored
        const QByteArray before = program->read(QStringLiteral("Ravozuv.ini"));
        QWidget* control = focusOn(d, focus);
        QVERIFY(control);
        QTRY_COMPARE(QApplication::focusWidget(), control);

        closeBy(d, how);

        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(program->read(QStringLiteral("Ravozuv.ini")), before);
        QCOMPARE(Stored("General", "AutoPaste"), QStringLiteral("1"));
        QCOMPARE(Stored("Connection", "NoProxy"), QStringLiteral("0"));
        QCOMPARE(Stored("Connection", "Port"), QStringLiteral("3128"));
        QVERIFY(messages->all().isEmpty());
    }

    // Only a manual proxy is checked: with No Proxy a leftover text is stored as it stands.
    void portOfNoProxyIsNotChecked()
    {
        storeNonDefaultSettings();
        Params.ProxyPort = QStringLiteral("80a99999");
        std::unique_ptr<TfrmOptions> dialog = open();
        TfrmOptions& d = *dialog;
        QCOMPARE(d.edtPort->text(), QStringLiteral("80a99999"));
        d.PageControl1->setCurrentIndex(1);
        QTest::mouseClick(d.rbNoProxy, Qt::LeftButton);
        QVERIFY(d.rbNoProxy->isChecked());
        QTest::mouseClick(d.btnOk, Qt::LeftButton);
        QVERIFY(!d.isVisible());
        QCOMPARE(Stored("Connection", "NoProxy"), QStringLiteral("1"));
        QCOMPARE(Stored("Connection", "Port"), QStringLiteral("80a99999"));
    }

    // An address is asked for first, as before.
    void addressBeforePort()
    {
        storeNonDefaultSettings();
        Params.ProxyAddress.clear();
        Params.ProxyPort = QStringLiteral("80a99999");
        std::unique_ptr<TfrmOptions> dialog = open();
        QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        QCOMPARE(QApplication::focusWidget(), dialog->edtAddress);
    }
};

QTEST_MAIN(TestOptionsClosing)
#include "tst_optionsclosing.moc"
