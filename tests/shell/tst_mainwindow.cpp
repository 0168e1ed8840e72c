/*
 * Checks the main window built by TMainWindowFixture against its designed form: widget geometry,
 * tool tips and tags, window properties, tab order and the Help menu. It then checks how the
 * Direction value in the settings file is read, written back, and reported when the file cannot be
 * written. Later slots set up a program folder with language files and aero.she to check
 * translated captions and the skin. They also drive the modal Options and About dialogs through
 * WhenModal, which must be armed before the menu action is triggered, because checks placed after
 * trigger() already see the dialog closed. Each slot builds its own fixture or program folder.
 */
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
#include "frm_About.h"
#include "frm_Main.h"
#include "frm_Options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

class tst_MainWindow : public QObject
{
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void windowProperties();
    void firstStart();
    void storedDirection_data();
    void storedDirection();
    void quotedDirectionIsStoredPlain();
    void clickingTheCheckedDirectionWritesNothing();
    void changingTheDirectionStoresIt();
    void readOnlySettingsFileIsReported();
    void proxySettingsAreApplied();
    void tabOrder();
    void escapeKeepsTheWindow();
    void helpMenu();
    void helpLinks();
    void skin();
    void languageFileIsApplied();
    void textsStayWhereAFilePutThem();
    void optionsDialogHandsOverItsSettings();
    void optionsAfterCloseFailure();
    void aboutDialog();
};

// Each row gives a widget name, its expected geometry, tool tip and Tag; a tag of -1 means the Tag
// is not checked. The button helper puts every tool button in one column at x=491, 25x25, which is
// 5 px right of the panes, since they end at 8+478=486.
void tst_MainWindow::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<int>("tag");
    auto button = [](const char* name, int top, const char* hint, int tag) {
        QTest::newRow(name) << QString::fromLatin1(name) << QRect(491, top, 25, 25)
                            << QString::fromLatin1(hint) << tag;
    };
    // The hints name the keys of their commands.
    button("btnOpen", 52, "Open (Ctrl+O)", 0);
    button("btnClear", 82, "Clear", 0);
    button("btnSave", 112, "Save (Ctrl+S)", 0);
    button("btnCopy", 142, "Copy To Clipboard", 0);
    button("btnPaste", 172, "Paste From Clipboard", 0);
    // The swap button stands apart. It is 43 px below Paste (172 to 215) and 45 px above the
    // second Clear (215 to 260), while the other buttons are 30 px apart.
    button("btnSwap", 215, "Swap", 0);
    // These four share tag 1 with the result pane e2; the buttons above them and Print carry 0,
    // the tag of the source pane E1.
    button("btnClear2", 260, "Clear", 1);
    button("btnSave2", 290, "Save (Ctrl+S)", 1);
    button("btnCopy2", 320, "Copy To Clipboard", 1);
    button("btnPaste2", 350, "Paste From Clipboard", 1);
    button("btnPrint", 380, "Print (Ctrl+P)", 0);
    QTest::newRow("E1") << "E1" << QRect(8, 37, 478, 180) << "" << 0;
    QTest::newRow("e2") << "e2" << QRect(8, 245, 478, 180) << "" << 1;
    QTest::newRow("btnHelp") << "btnHelp" << QRect(13, 488, 88, 25) << "" << -1;
    // btnTranslate ends at 373+113=486, the right edge of the panes, while btnHelp starts at the
    // left margin.
    QTest::newRow("btnTranslate") << "btnTranslate" << QRect(373, 488, 113, 25)
                                  << "Translate (Ctrl+Enter)" << -1;
    QTest::newRow("rgDirection") << "rgDirection" << QRect(12, 429, 475, 48) << "" << -1;
    // The status bar spans the whole 528 px width, and its bottom, 523+22=545, is the window's
    // height.
    QTest::newRow("Bar") << "Bar" << QRect(0, 523, 528, 22) << "" << -1;
}

void tst_MainWindow::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, hint);
    QFETCH(int, tag);
    TMainWindowFixture f;
    auto* widget = f.window->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(widget->toolTip(), hint);
    // THtmlPane gives its tag through Tag(). Other widgets are checked through a dynamic "Tag"
    // property, and only when the row's tag is 0 or more.
    if (auto* pane = qobject_cast<THtmlPane*>(widget))
        QCOMPARE(pane->Tag(), tag);
    else if (tag >= 0)
        QCOMPARE(widget->property("Tag").toInt(), tag);
    // Only tool buttons get these checks: flat until hovered, 16x16 icons, and an icon that must
    // not be null.
    if (auto* tool = qobject_cast<QToolButton*>(widget)) {
        QVERIFY(tool->autoRaise());
        QCOMPARE(tool->focusPolicy(), Qt::TabFocus); // reached with Tab, not by a click
        QCOMPARE(tool->iconSize(), QSize(16, 16));
        QVERIFY(!tool->icon().isNull());
    }
}

void tst_MainWindow::windowProperties()
{
    TMainWindowFixture f;
    TfrmMain& w = *f.window;
    QCOMPARE(w.windowTitle(), QStringLiteral("FREE Ravozuv"));
    QCOMPARE(w.size(), QSize(528, 545));
    // Resizable, the designed size the smallest, with a maximise button.
    QCOMPARE(w.minimumSize(), QSize(528, 545));
    // The maximum only has to exceed the designed size on both axes, so the window can grow but
    // not shrink below 528x545.
    QVERIFY(w.maximumSize().width() > 528 && w.maximumSize().height() > 545);
    QVERIFY(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(w.font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(w.font().pixelSize(), 12);
    QCOMPARE(w.BarPanel->text(), Publisher::Notice);
    QCOMPARE(w.btnTranslate->text(), QStringLiteral("&Translate"));
    QVERIFY(w.btnTranslate->isDefault());
    QCOMPARE(w.btnHelp->text(), QStringLiteral("&Help"));
    QCOMPARE(w.rgDirection->title(), QStringLiteral("Translation Direction"));
    QCOMPARE(w.rbEngToChn->text(), QStringLiteral("Translate English to French"));
    QCOMPARE(w.rbChnToEng->text(), QStringLiteral("Translate French to English"));
    QCOMPARE(w.labFrom->text(), QStringLiteral("Translate from :"));
    QCOMPARE(w.labTo->text(), QStringLiteral("Translate into :"));
    // labFrom draws its text in dark red, (128,0,0), while the language name beside it is bold.
    QCOMPARE(w.labFrom->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));
    QVERIFY(w.labFromLang->font().bold());
    // The window is centred on the screen when first shown.
    const QRect screen = w.screen()->availableGeometry();
    // Centring is checked on the x axis only, with 1 px allowed for rounding an odd difference.
    QVERIFY(qAbs(w.frameGeometry().center().x() - screen.center().x()) <= 1);
    // The global frmMain must point at the window the fixture has just built.
    QCOMPARE(frmMain, &w);
}

void tst_MainWindow::firstStart()
{
    // An empty settings file must give English to French, that is Direction 0.
    TMainWindowFixture f(QByteArray{});
    QVERIFY(f.window->rbEngToChn->isChecked());
    QCOMPARE(f.window->labFromLang->text(), QStringLiteral("English"));
    QCOMPARE(f.window->labToLang->text(), QStringLiteral("French"));
    QCOMPARE(Params.Direction, 0);
    // The default direction is not written to the file but the display language is. IniFileName
    // must name the fixture folder's file.
    QVERIFY(!f.ini().contains("Direction"));
    QCOMPARE(f.stored(QStringLiteral("DisplayLanguage")), QStringLiteral("English"));
    QCOMPARE(IniFileName, f.dir.iniFile());
}

// Each row gives the raw Direction text, whether French to English starts checked, and what the
// file holds afterwards. Any integer other than 0 (5, -1, $10, or '1' in quotes) gives direction 1
// and is rewritten as "1". Both 0 and "0" give 0. A value that is no number, "abc", falls back to
// 0 and is left as it was.
void tst_MainWindow::storedDirection_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("frenchFirst");
    QTest::addColumn<QString>("after");
    QTest::newRow("1") << QByteArray("1") << true << "1";
    QTest::newRow("5") << QByteArray("5") << true << "1";
    QTest::newRow("$10") << QByteArray("$10") << true << "1";
    QTest::newRow("-1") << QByteArray("-1") << true << "1";
    QTest::newRow("0") << QByteArray("0") << false << "0";
    QTest::newRow("abc") << QByteArray("abc") << false << "abc";
    QTest::newRow("'1'") << QByteArray("'1'") << true << "1";
    QTest::newRow("\"0\"") << QByteArray("\"0\"") << false << "0";
}

void tst_MainWindow::storedDirection()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, frenchFirst);
    QFETCH(QString, after);
    TMainWindowFixture f("[General]\r\nDirection=" + stored + "\r\n");
    QCOMPARE(f.window->rbChnToEng->isChecked(), frenchFirst);
    QCOMPARE(f.window->rbEngToChn->isChecked(), !frenchFirst);
    QCOMPARE(f.window->labFromLang->text(),
             frenchFirst ? QStringLiteral("French") : QStringLiteral("English"));
    QCOMPARE(f.window->labToLang->text(),
             frenchFirst ? QStringLiteral("English") : QStringLiteral("French"));
    QCOMPARE(f.stored(QStringLiteral("Direction")), after);
    QCOMPARE(Params.Direction, frenchFirst ? 1 : 0);
    // None of these values records a message, not even "abc".
    QVERIFY(f.messages.all().isEmpty());
}

// A direction in quotes, as Windows tools may write it, starts in that direction, and the start
// stores it as the program writes it; the rest of the file stays as it was.
void tst_MainWindow::quotedDirectionIsStoredPlain()
{
    TMainWindowFixture f("[General]\r\nDirection='1'\r\n; r\xE9glages\r\n");
    QVERIFY(f.window->rbChnToEng->isChecked());
    const QByteArray ini = f.ini();
    // The CRLF line ends and the Latin-1 byte \xE9 in the comment line must come through
    // unchanged, so only the Direction line is rewritten.
    QVERIFY2(ini.contains("\r\nDirection=1\r\n; r\xE9glages\r\n"), ini.constData());
}

void tst_MainWindow::clickingTheCheckedDirectionWritesNothing()
{
    TMainWindowFixture f;
    const QByteArray before = f.ini();
    QTest::mouseClick(f.window->rbEngToChn, Qt::LeftButton);
    QVERIFY(f.window->rbEngToChn->isChecked());
    // The file's bytes are compared before and after; a click on the already checked button must
    // not write at all.
    QCOMPARE(f.ini(), before);
}

void tst_MainWindow::changingTheDirectionStoresIt()
{
    TMainWindowFixture f;
    QTest::mouseClick(f.window->rbChnToEng, Qt::LeftButton);
    QCOMPARE(Params.Direction, 1);
    QCOMPARE(f.stored(QStringLiteral("Direction")), QStringLiteral("1"));
    QCOMPARE(f.window->labFromLang->text(), QStringLiteral("French"));
    QCOMPARE(f.window->labToLang->text(), QStringLiteral("English"));
    // The labels follow their captions and the busy image follows the second label.
    QCOMPARE(f.window->labFromLang->x(), f.window->labFrom->x() + f.window->labFrom->width() + 4);
    // Each language name sits 4 px after its caption, while ImgLoad sits 20 px after labToLang.
    QCOMPARE(f.window->ImgLoad->x(), f.window->labToLang->x() + f.window->labToLang->width() + 20);

    // The keyboard works as well: Up/Down in the group moves the choice.
    f.window->rbChnToEng->setFocus();
    // Left on the second radio button moves the check back to rbEngToChn, which also stores "0".
    QTest::keyClick(f.window->rbChnToEng, Qt::Key_Left);
    QVERIFY(f.window->rbEngToChn->isChecked());
    QCOMPARE(f.stored(QStringLiteral("Direction")), QStringLiteral("0"));
}

void tst_MainWindow::readOnlySettingsFileIsReported()
{
    TMainWindowFixture f("[General]\nDirection=0\n");
    // Only read permissions are left, so the next write of the settings file fails.
    QFile::setPermissions(f.dir.iniFile(), QFile::ReadOwner | QFile::ReadGroup);
    QTest::mouseClick(f.window->rbChnToEng, Qt::LeftButton);
    QCOMPARE(f.messages.errors, QStringList{QStringLiteral("Unable to write to ") +
                                            f.dir.iniFile() + QLatin1Char('.')});
    QCOMPARE(Params.Direction, 1); // the choice in memory stays
    // The file keeps its old 0 because the write failed.
    QCOMPARE(f.stored(QStringLiteral("Direction")), QStringLiteral("0"));
    // The program goes on.
    QTest::mouseClick(f.window->rbEngToChn, Qt::LeftButton);
    // Each failed write records one error: the click back to rbEngToChn is the second one, and the
    // window stays shown.
    QCOMPARE(f.messages.errors.size(), 2);
    QVERIFY(f.window->isVisible());
}

void tst_MainWindow::proxySettingsAreApplied()
{
    {
        // Port=$1F90 is read as hexadecimal, as the expected value 0x1F90 shows. NoProxy=0 makes
        // the address, port and user name apply.
        TMainWindowFixture f("[Connection]\nNoProxy=0\nAddress=proxy.lan\nPort=$1F90\n"
                             "UserName=me\nPassword=pw\n");
        QCOMPARE(f.window->HTTP.Proxy.Server, QStringLiteral("proxy.lan"));
        QCOMPARE(f.window->HTTP.Proxy.Port, 0x1F90);
        QCOMPARE(f.window->HTTP.Proxy.UserName, QStringLiteral("me"));
        QVERIFY(f.messages.all().isEmpty());
    }
    {
        // A port that is not a number is reported while the window is shown; the window is
        // shown all the same.
        TMainWindowFixture f("[Connection]\nNoProxy=0\nAddress=proxy.lan\nPort=abc\n");
        QCOMPARE(f.messages.errors,
                 QStringList{QStringLiteral("'abc' is not a valid integer value.")});
        QVERIFY(f.window->isVisible());
        QCOMPARE(f.window->HTTP.Proxy.Server, QStringLiteral("proxy.lan"));
        // The port falls back to 0 after the failed conversion, while the address is still
        // applied.
        QCOMPARE(f.window->HTTP.Proxy.Port, 0);
    }
}

void tst_MainWindow::tabOrder()
{
    TMainWindowFixture f;
    TfrmMain& w = *f.window;
    w.activateWindow();
    w.E1->setFocus();
    // QTRY_VERIFY waits until the window system has really given E1 the focus, so the first Tab
    // starts from it.
    QTRY_VERIFY(w.E1->hasFocus());
    // Each pane's tool buttons follow it.
    const QList<QWidget*> order{w.btnOpen,    w.btnClear, w.btnSave,      w.btnCopy,
                                w.btnPaste,   w.btnSwap,  w.e2,           w.btnClear2,
                                w.btnSave2,   w.btnCopy2, w.btnPaste2,    w.btnPrint,
                                w.rbEngToChn, w.btnHelp,  w.btnTranslate, w.E1};
    // Each Tab pressed on the current focus widget must land on the next entry. The direction
    // group gives one stop, its checked rbEngToChn, and the Tab from btnTranslate wraps round to
    // E1.
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void tst_MainWindow::escapeKeepsTheWindow()
{
    TMainWindowFixture f;
    f.window->rbEngToChn->setFocus();
    QTest::keyClick(f.window->rbEngToChn, Qt::Key_Escape);
    // Escape on a control inside the window must leave the window shown.
    QVERIFY(f.window->isVisible());
}

void tst_MainWindow::helpMenu()
{
    TMainWindowFixture f;
    TfrmMain& w = *f.window;
    const QStringList captions{
        QStringLiteral("Options"),    QString(), QStringLiteral("Visit Home"),
        QStringLiteral("Contact Us"), QString(), QStringLiteral("About")};
    QStringList shown;
    for (QAction* action : w.pmHelp->actions()) {
        shown << action->text();
        // An action has empty text exactly when it is a separator, and every other entry must
        // carry an icon.
        QCOMPARE(action->isSeparator(), action->text().isEmpty());
        if (!action->isSeparator())
            QVERIFY(!action->icon().isNull());
    }
    QCOMPARE(shown, captions);

    // The menu opens with its top-left corner just below the button's bottom-left corner
    // (the window is placed so that the menu fits below the button on the test screen).
    w.move(0, -250);
    QTest::mouseClick(w.btnHelp, Qt::LeftButton);
    QTRY_VERIFY(w.pmHelp->isVisible());
    // btnHelp's bottom-left corner is (13, 488+25) in window coordinates. Mapped to the screen and
    // moved 2 px down, it is where HelpMenuPosition must place the menu.
    const QPoint expected = w.mapToGlobal(QPoint(13, 488 + 25)) + QPoint(0, 2);
    QCOMPARE(w.HelpMenuPosition(), expected);
    // This check makes sure the whole menu fits above the bottom of the screen, so Qt does not
    // shift the popup to keep it on screen.
    QVERIFY(expected.y() + w.pmHelp->height() <= w.pmHelp->screen()->availableGeometry().bottom());
    QCOMPARE(w.pmHelp->pos(), expected);
    // The menu is hidden again so it does not stay open after the slot.
    w.pmHelp->hide();
}

void tst_MainWindow::helpLinks()
{
    TMainWindowFixture f;
    QList<QUrl> opened;
    // The shell opener is swapped for a recorder, so the menu entries collect URLs instead of
    // starting programs. It is reset to nullptr before any check that could fail.
    SetShellOpener([&](const QUrl& url) { opened << url; });
    f.window->miWebSite->trigger();
    f.window->miContactUs->trigger();
    SetShellOpener(nullptr);
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened[0], QUrl(Publisher::HomePage));
    QCOMPARE(opened[1].scheme(), QStringLiteral("mailto"));
    // Contact Us must build a mailto URL to the support address with a fixed subject.
    QCOMPARE(opened[1].toString(), QStringLiteral("mailto:") + Publisher::SupportAddress +
                                       QStringLiteral("?subject=Question for Ravozuv"));
}

void tst_MainWindow::skin()
{
    {
        TMainWindowFixture f; // no aero.she in the program folder: the normal look
        QCOMPARE(qApp->styleSheet(), QString());
    }
    {
        TestProgramDir dir;
        // A 22-byte file that starts with bytes 0, 1, 2 is not taken as a style sheet, so the
        // application style sheet stays empty.
        dir.write(QStringLiteral("aero.she"), QByteArray("\x00\x01\x02 not a style sheet", 22));
        // Here there is no fixture: the window is made directly through TfrmRoot::Create while the
        // TestProgramDir holding aero.she is in place.
        std::unique_ptr<TfrmMain> window(TfrmRoot::Create<TfrmMain>());
        QCOMPARE(qApp->styleSheet(), QString());
    }
    {
        TestProgramDir dir;
        dir.write(QStringLiteral("aero.she"), "QToolButton { border: none; }");
        std::unique_ptr<TfrmMain> window(TfrmRoot::Create<TfrmMain>());
        QCOMPARE(qApp->styleSheet(), QStringLiteral("QToolButton { border: none; }"));
        // The style sheet is application-wide, so it is cleared or it would carry over to the
        // later slots.
        qApp->setStyleSheet(QString());
    }
}

namespace {
// Reads a language file shipped with the program from RAVOZUV_LANGUAGES_DIR. If the file cannot be
// opened it returns an empty array, which the caller then writes as an empty file.
QByteArray Shipped(const char* name)
{
    QFile file(QStringLiteral(RAVOZUV_LANGUAGES_DIR "/") + QLatin1String(name) +
               QStringLiteral(".lng"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the handling once the next modal dialog is up.
void WhenModal(std::function<void(QWidget*)> handling)
{
    // singleShot(0) runs only once an event loop turns, here the modal dialog's own loop started
    // by the triggered action. QTRY_VERIFY keeps polling until a modal widget is active.
    QTimer::singleShot(0, [handling = std::move(handling)] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        handling(QApplication::activeModalWidget());
    });
}
} // namespace

void tst_MainWindow::languageFileIsApplied()
{
    TestProgramDir dir;
    dir.write(QStringLiteral("Languages/French.lng"), Shipped("French"));
    dir.write(QStringLiteral("Ravozuv.ini"), "[General]\nDisplayLanguage=French\nDirection=1\n");
    std::unique_ptr<TfrmMain> w(TfrmRoot::Create<TfrmMain>());
    w->show();
    // CurrentLangFile holds the path relative to the current folder, with a leading "./".
    QCOMPARE(CurrentLangFile, QStringLiteral("./Languages/French.lng"));
    QCOMPARE(w->btnTranslate->text(), QStringLiteral("&Traduire"));
    QCOMPARE(w->btnPaste->toolTip(), QStringLiteral("Coller depuis le presse-papiers"));
    QCOMPARE(w->miAbout->text(), QStringLiteral("À propos"));
    // With Direction=1 the target language is English, whose French name is "Anglais".
    QCOMPARE(w->labToLang->text(), QStringLiteral("Anglais"));  // French to English
    QCOMPARE(w->windowTitle(), QStringLiteral("FREE Ravozuv")); // titles are never translated
    // The names follow their labels, whatever the length of the translated captions.
    QCOMPARE(w->labFromLang->x(), w->labFrom->x() + w->labFrom->width() + 4);
    QCOMPARE(w->labToLang->x(), w->labTo->x() + w->labTo->width() + 4);
    // labFrom is sized to its translated caption, so the names beside it move with the length of
    // the caption.
    QCOMPARE(w->labFrom->width(), w->labFrom->sizeHint().width());
    QCOMPARE(w->ImgLoad->x(), w->labToLang->x() + w->labToLang->width() + 20);
}

void tst_MainWindow::textsStayWhereAFilePutThem()
{
    TestProgramDir dir;
    dir.write(QStringLiteral("Languages/French.lng"), Shipped("French"));
    dir.write(QStringLiteral("Languages/Partial.lng"),
              "[TfrmMain]\nbtnHelp_Caption=<  Aide  >\nmiOptions_Caption=Réglages\n");
    dir.write(QStringLiteral("Ravozuv.ini"), "[General]\nDisplayLanguage=French\n");
    std::unique_ptr<TfrmMain> w(TfrmRoot::Create<TfrmMain>());
    w->show();
    // CurrentLangFile is pointed at Partial.lng, which holds only two keys. ApplyLanguage sets
    // those two and leaves every other text as French.lng set it.
    CurrentLangFile = LanguageFileOf(QStringLiteral("Partial"));
    w->ApplyLanguage();
    w->ShowDirection();
    // The angle brackets around the caption are dropped, while the spaces inside them are kept.
    QCOMPARE(w->btnHelp->text(), QStringLiteral("  Aide  "));
    QCOMPARE(w->miOptions->text(), QStringLiteral("Réglages"));
    QCOMPARE(w->btnTranslate->text(), QStringLiteral("&Traduire")); // kept from French.lng
    // ShowDirection redraws the language names, which still come out in French.
    QCOMPARE(w->labFromLang->text(), QStringLiteral("Anglais"));
}

void tst_MainWindow::optionsDialogHandsOverItsSettings()
{
    TMainWindowFixture f;
    // Both language files are written after the window has started but before the Options dialog
    // is opened.
    f.dir.write(QStringLiteral("Languages/English.lng"), Shipped("English"));
    f.dir.write(QStringLiteral("Languages/French.lng"), Shipped("French"));
    bool dialogSeen = false;
    WhenModal([&](QWidget* modal) {
        auto* options = qobject_cast<TfrmOptions*>(modal);
        QVERIFY(options);
        dialogSeen = true;
        // The user ticks automatic paste and picks French with the keyboard.
        QTest::mouseClick(options->chkAutoPaste, Qt::LeftButton, {},
                          QPoint(4, options->chkAutoPaste->height() / 2));
        options->cmbLang->setFocus();
        const int french = options->cmbLang->findText(QStringLiteral("French"));
        // Down or Up is pressed, one step at a time toward French's index, until the combo reaches
        // it.
        while (options->cmbLang->currentIndex() != french)
            QTest::keyClick(options->cmbLang,
                            options->cmbLang->currentIndex() < french ? Qt::Key_Down : Qt::Key_Up);
        // The dialog speaks French at once, the main window not yet.
        QCOMPARE(options->chkAutoPaste->text(),
                 QStringLiteral("Collage automatique du presse-papiers (langue source)."));
        QCOMPARE(f.window->btnTranslate->text(), QStringLiteral("&Translate"));
        // Meanwhile another program changes the direction in the file.
        IniWriteInteger(f.dir.iniFile(), QStringLiteral("General"), QStringLiteral("Direction"), 1);
        QTest::mouseClick(options->btnOk, Qt::LeftButton);
    });
    f.window->miOptions->trigger();
    QVERIFY(dialogSeen);
    QCOMPARE(f.window->btnTranslate->text(), QStringLiteral("&Traduire"));
    QVERIFY(Params.AutoPaste);
    QCOMPARE(Params.Direction, 1); // the settings were read again
    QVERIFY(f.window->rbChnToEng->isChecked());
    // The dialog must be gone completely: no active modal widget, no TfrmOptions child, and no
    // TfrmOptions top-level window.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(f.window->findChildren<TfrmOptions*>().isEmpty());
    for (QWidget* top : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<TfrmOptions*>(top));
    QVERIFY(f.messages.all().isEmpty());
}

void tst_MainWindow::optionsAfterCloseFailure()
{
    // A manual proxy whose port another program turns into a word just after the dialog has
    // stored it: the close goes through, applying the proxy fails, the error is reported and
    // the dialog is gone all the same.
    TMainWindowFixture f;
    WhenModal([&f](QWidget* modal) {
        auto* options = qobject_cast<TfrmOptions*>(modal);
        QVERIFY(options);
        options->rbManuallyProxy->setChecked(true);
        options->edtAddress->setText(QStringLiteral("proxy.lan"));
        options->edtPort->setText(QStringLiteral("8080"));
        int writes = 0;
        // The hook counts only Committed stages and acts once, on the ninth. It then replaces
        // Port=8080 in the file with a word, so a later read of the port fails.
        SetIniWriteHook([&f, &writes](TIniWriteStage stage) {
            if (stage != TIniWriteStage::Committed || ++writes != 9)
                return;
            QByteArray ini = f.ini();
            ini.replace("Port=8080", "Port=eighty");
            f.dir.write(QStringLiteral("Ravozuv.ini"), ini);
        });
        QTest::mouseClick(options->btnOk, Qt::LeftButton);
        // Clicking OK runs the dialog's writes with the hook installed; the hook is removed as
        // soon as the click returns.
        SetIniWriteHook(nullptr);
    });
    f.window->miOptions->trigger();
    // Exactly one error is recorded, the failed conversion of the rewritten port, and the window
    // stays shown.
    QCOMPARE(f.messages.errors,
             QStringList{QStringLiteral("'eighty' is not a valid integer value.")});
    for (QWidget* top : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<TfrmOptions*>(top));
    QVERIFY(f.window->isVisible());
}

void tst_MainWindow::aboutDialog()
{
    TMainWindowFixture f;
    QString product;
    WhenModal([&](QWidget* modal) {
        auto* about = qobject_cast<TfrmAbout*>(modal);
        QVERIFY(about);
        // The product caption is copied before Escape closes the dialog, so it can be compared
        // after trigger() returns.
        product = about->labProduct->text();
        QTest::keyClick(about, Qt::Key_Escape);
    });
    f.window->miAbout->trigger();
    QCOMPARE(product, QStringLiteral("FREE Ravozuv"));
    QVERIFY(!QApplication::activeModalWidget());
}

int main(int argc, char** argv)
{
    // TApplication must exist before the test object; qExec then runs each private slot of
    // tst_MainWindow.
    TApplication app(argc, argv);
    tst_MainWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_mainwindow.moc"
