// The main window as the user first meets it: where the focus is, the Help menu's links when
// nothing can open them, and a proxy port that the Options dialog must have mended.

#include "Application.h"
#include "CurrentLanguage.h"
#include "HtmlPane.h"
#include "IniFile.h"
#include "MainWindowFixture.h"
#include "MessageRecorder.h"
#include "Params.h"
#include "Publisher.h"
#include "ShellOpen.h"
#include "TestProgramDir.h"
#include "frm_Main.h"
#include "frm_Options.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// The window also activated, as the window system does for a program just started.
struct TStartFixture : TMainWindowFixture
{
    // The settings are passed on to TMainWindowFixture; the window is then activated, as the
    // window system does for a program just started.
    explicit TStartFixture(const QByteArray& ini = {}) : TMainWindowFixture(ini)
    {
        window->activateWindow();
    }
};

QByteArray Shipped(const char* name)
{
    // Reads a language file shipped with the program from RAVOZUV_LANGUAGES_DIR, or returns an
    // empty array if the file cannot be opened.
    QFile file(QStringLiteral(RAVOZUV_LANGUAGES_DIR "/") + QLatin1String(name) +
               QStringLiteral(".lng"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the handling on the next modal window, once it is up.
void WhenModal(std::function<void(QWidget*)> handling)
{
    // singleShot(0) runs only once an event loop turns, here the modal window's own loop.
    // QTRY_VERIFY polls until a modal widget is active, and the handling then gets it.
    QTimer::singleShot(0, [handling = std::move(handling)] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        handling(QApplication::activeModalWidget());
    });
}

} // namespace

class tst_MainWindowStart : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every slot, even one that failed midway, so the URL opener and language file set
    // by one slot never reach the next.
    void cleanup()
    {
        SetUrlOpener(nullptr);
        CurrentLangFile.clear();
    }

    // Text typed at once lands in the source pane.
    void sourcePaneHasTheFocusAtFirstShow()
    {
        TStartFixture f;
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QTRY_VERIFY(f.window->E1->hasFocus());
        // The keys go to whatever widget has the focus, so "Hello" lands in E1 only if E1 really
        // holds it; e2 must stay empty.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Hello"));
        QCOMPARE(f.window->E1->toPlainText(), QStringLiteral("Hello"));
        QCOMPARE(f.window->e2->toPlainText(), QString());
    }

    // Also when showing the window reports an error (a stored port that is not a number).
    void sourcePaneHasTheFocusAfterAStartUpError()
    {
        // "80a99999" is not an integer, so the error is recorded while the fixture shows the
        // window. E1 must still get the focus afterwards.
        TStartFixture f("[Connection]\nNoProxy=0\nAddress=proxy.lan\nPort=80a99999\n");
        QCOMPARE(f.messages.errors,
                 QStringList{QStringLiteral("'80a99999' is not a valid integer value.")});
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QTRY_VERIFY(f.window->E1->hasFocus());
    }

    void unopenedLinkShowsItsAddress_data()
    {
        // Each row gives the menu action's object name, the display language, the message
        // expected, and the address that must follow it.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("address");
        QTest::newRow("Visit Home")
            << "miWebSite"
            << "English"
            << "No web browser could open the home page. Its address is:" << Publisher::HomePage;
        QTest::newRow("Contact Us") << "miContactUs"
                                    << "English"
                                    << "No mail program could be started. The support address is:"
                                    << Publisher::SupportAddress;
        QTest::newRow("Visit Home, French")
            << "miWebSite"
            << "French"
            << "Aucun navigateur n'a pu ouvrir la page d'accueil. Son adresse :"
            << Publisher::HomePage;
    }
    void unopenedLinkShowsItsAddress()
    {
        QFETCH(QString, entry);
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(QString, address);
        TestProgramDir dir;
        dir.write(QStringLiteral("Languages/") + language + QStringLiteral(".lng"),
                  Shipped(language.toLatin1().constData()));
        dir.write(QStringLiteral("Ravozuv.ini"),
                  "[General]\nDisplayLanguage=" + language.toLatin1());
        MessageRecorder messages;
        std::unique_ptr<TfrmMain> window(TfrmRoot::Create<TfrmMain>());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));

        QList<QUrl> tried;
        // The opener records each URL and returns false, meaning every attempt to open it fails.
        SetUrlOpener([&](const QUrl& url) {
            tried << url;
            return false; // no browser, no mail program
        });
        QString shownText;
        QString title;
        Qt::TextFormat format = Qt::AutoText;
        Qt::TextInteractionFlags flags;
        QString copied;
        bool closedByEnter = false;
        WhenModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            // The guard rejects the box whenever the handling is left, including an early return
            // from a failed check. This way a failure cannot leave the modal box open and block
            // trigger().
            const auto closeAnyway = qScopeGuard([box] { box->reject(); });
            title = box->windowTitle();
            shownText = box->text();
            format = box->textFormat();
            flags = box->textInteractionFlags();
            // Copying at once, with the keyboard, takes the address; Enter closes the box.
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(box));
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus && box->isAncestorOf(focus));
            QGuiApplication::clipboard()->clear();
            // Ctrl+C on the focused widget must copy the address alone, not the whole message.
            QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
            copied = QGuiApplication::clipboard()->text();
            QTest::keyClick(focus, Qt::Key_Return);
            closedByEnter = !box->isVisible();
        });
        window->findChild<QAction*>(entry)->trigger();

        QCOMPARE(tried.size(), 1);
        QCOMPARE(title, QStringLiteral("Ravozuv"));
        // The message is the text, a blank line, then the address.
        QCOMPARE(shownText, text + QStringLiteral("\n\n") + address);
        QCOMPARE(format, Qt::PlainText);
        QVERIFY(flags & Qt::TextSelectableByMouse);
        QVERIFY(flags & Qt::TextSelectableByKeyboard);
        QCOMPARE(copied, address);
        QVERIFY(closedByEnter);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(messages.all().isEmpty());
    }

    // A link that opens shows nothing.
    void openedLinkShowsNothing()
    {
        TStartFixture f;
        int tried = 0;
        // Returning true means the link opened, so no message box may appear.
        SetUrlOpener([&](const QUrl&) {
            ++tried;
            return true;
        });
        f.window->miWebSite->trigger();
        f.window->miContactUs->trigger();
        QCOMPARE(tried, 2);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(f.messages.all().isEmpty());
    }

    // A file that already holds a bad port gives the start-up error; the Options dialog then
    // refuses to close until the port is mended, and afterwards the proxy applies cleanly.
    void storedBadPortIsMendedInOptions()
    {
        TStartFixture f("[Connection]\nNoProxy=0\nAddress=proxy.lan\nPort=80a99999\n");
        QCOMPARE(f.messages.errors,
                 QStringList{QStringLiteral("'80a99999' is not a valid integer value.")});
        f.messages.clear();
        bool refused = false;
        WhenModal([&](QWidget* modal) {
            auto* options = qobject_cast<TfrmOptions*>(modal);
            QVERIFY(options);
            QVERIFY(QTest::qWaitForWindowActive(options));
            QCOMPARE(options->edtPort->text(), QStringLiteral("80a99999"));
            options->chkAutoPaste->setFocus();
            // Return on the check box asks the dialog to close. With the bad port it must stay up
            // and move the focus to edtPort.
            QTest::keyClick(options->chkAutoPaste, Qt::Key_Return);
            refused = options->isVisible() && options->focusWidget() == options->edtPort;
            QTest::keyClick(options->edtPort, Qt::Key_End);
            // "80a99999" has eight characters; End followed by six Backspaces leaves "80".
            for (int i = 0; i < 6; ++i)
                QTest::keyClick(options->edtPort, Qt::Key_Backspace); // "80"
            QTest::keyClick(options->edtPort, Qt::Key_Return);
        });
        f.window->miOptions->trigger();
        QVERIFY(refused);
        QVERIFY(!QApplication::activeModalWidget());
        // Params keeps the port as text, while the HTTP proxy holds it as the number 80.
        QCOMPARE(Params.ProxyPort, QStringLiteral("80"));
        QCOMPARE(f.window->HTTP.Proxy.Port, 80);
        QVERIFY(f.messages.all().isEmpty());
    }
};

int main(int argc, char** argv)
{
    // TApplication must exist before the test object; qExec then runs each private slot, calling
    // cleanup after each one.
    TApplication app(argc, argv);
    tst_MainWindowStart test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_mainwindowstart.moc"
