// The main window from the keyboard, and its Save and Open dialogs: keys for the commands,
// the hints that name them, the tool buttons in the Tab order, the text type offered by Save
// and the folders the dialogs start in.
#include "CommandsFixture.h"

#include <QApplication>
#include <QDir>
#include <QPrinter>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// The main window, active, with the focus where a test puts it.
struct TKeysFixture : TCommandsFixture
{
    // Keyboard tests need the window active, so the fixture waits until it is before any test
    // sends keys.
    TKeysFixture()
    {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) const
    {
        // The key goes to the focused widget, as a real key would, and to the window when nothing
        // has the focus.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : static_cast<QWidget*>(window.get()), Qt::Key(key),
                        modifiers);
    }
    void focus(QWidget* widget) const
    {
        widget->setFocus();
        // setFocus may take effect only through the event loop, so this waits until it has.
        QTRY_VERIFY(widget->hasFocus());
    }
};

} // namespace

class tst_WindowKeys : public QObject
{
    Q_OBJECT

    QTemporaryDir home;

private slots:
    void initTestCase();
    void cleanup();
    void ctrlEnterTranslates_data();
    void ctrlEnterTranslates();
    void ctrlOOpens();
    void ctrlSSavesThePaneWithTheFocus_data();
    void ctrlSSavesThePaneWithTheFocus();
    void ctrlPPrintsThePaneWithTheFocus_data();
    void ctrlPPrintsThePaneWithTheFocus();
    void hintsNameTheKeys();
    void tabReachesTheToolButtons();
    void saveAsTextWritesPlainText_data();
    void saveAsTextWritesPlainText();
    void dialogsStartInTheDocumentsFolderThenTheLastOne();
};

void tst_WindowKeys::initTestCase()
{
    // A home of the test's own, with a documents folder, and no user folders file.
    QVERIFY(home.isValid());
    // HOME and XDG_CONFIG_HOME point into the temporary folder, so the documents location resolves
    // to home/Documents, as checked in dialogsStartInTheDocumentsFolderThenTheLastOne.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/.config")));
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Documents")));
}

void tst_WindowKeys::cleanup()
{
    // After every test the dialog hooks are reset, so no lambda holding a finished test's locals
    // is called later.
    SetOpenDialog(nullptr);
    SetPaneSaveDialog(nullptr);
    SetPanePrintDialog(nullptr);
}

void tst_WindowKeys::ctrlEnterTranslates_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+keypad Enter")
        << int(Qt::Key_Enter) << int(Qt::ControlModifier | Qt::KeypadModifier);
}

void tst_WindowKeys::ctrlEnterTranslates()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    TKeysFixture f;
    f.service.Enqueue(TFakeReply::Json(Sentences({QStringLiteral("Bonjour")})));
    f.type(f.source(), QStringLiteral("Hello"));
    f.press(key, Qt::KeyboardModifiers(modifiers));
    QTRY_COMPARE(GetPaneText(f.result()), QStringLiteral("Bonjour"));
    QCOMPARE(f.service.Requests().size(), 1);
    // Ctrl+Enter must translate without inserting a line break into the source pane.
    QCOMPARE(GetPaneText(f.source()), QStringLiteral("Hello")); // no line break typed
}

void tst_WindowKeys::ctrlOOpens()
{
    TKeysFixture f;
    const QString file = f.dir.write(QStringLiteral("notes.txt"), "opened by key");
    int dialogs = 0;
    SetOpenDialog([&](QWidget*, const QString&, const QString&) {
        ++dialogs;
        return file;
    });
    // The focus is on a radio button, so Ctrl+O must work outside the panes too.
    f.focus(f.window->rbEngToChn);
    f.press(Qt::Key_O);
    QCOMPARE(dialogs, 1);
    QVERIFY(GetPaneText(f.source()).startsWith(QStringLiteral("opened by key")));
}

void tst_WindowKeys::ctrlSSavesThePaneWithTheFocus_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("saved");
    QTest::newRow("source pane") << "E1"
                                 << "source words";
    QTest::newRow("result pane") << "e2"
                                 << "result words";
    // When neither pane has the focus, Ctrl+S saves the result pane.
    QTest::newRow("neither: the result pane") << "rbEngToChn"
                                              << "result words";
}

void tst_WindowKeys::ctrlSSavesThePaneWithTheFocus()
{
    QFETCH(QString, focus);
    QFETCH(QString, saved);
    TKeysFixture f;
    SetPaneText(f.source(), QStringLiteral("source words"));
    SetPaneText(f.result(), QStringLiteral("result words"));
    const QString target = f.dir.file(QStringLiteral("saved.txt"));
    QWidget* parent = nullptr;
    SetPaneSaveDialog(
        [&](QWidget* p, const QString&, const QString&, const QString&, const QString&) {
            parent = p;
            return target;
        });
    f.focus(f.window->findChild<QWidget*>(focus));
    f.press(Qt::Key_S);
    // The dialog's parent shows which pane the command took.
    QCOMPARE(parent, focus == QLatin1String("E1") ? f.source() : f.result());
    QCOMPARE(f.dir.read(QStringLiteral("saved.txt")), saved.toUtf8());
}

void tst_WindowKeys::ctrlPPrintsThePaneWithTheFocus_data()
{
    // The same rows are reused. The "saved" column is not fetched here.
    ctrlSSavesThePaneWithTheFocus_data();
}

void tst_WindowKeys::ctrlPPrintsThePaneWithTheFocus()
{
    QFETCH(QString, focus);
    TKeysFixture f;
    SetPaneText(f.source(), QStringLiteral("source words"));
    SetPaneText(f.result(), QStringLiteral("result words"));
    QWidget* printed = nullptr;
    SetPanePrintDialog([&](QPrinter*, QWidget* parent) {
        printed = parent;
        // Returning false cancels, so no printer is used.
        return false; // cancelled: nothing goes to a printer
    });
    f.focus(f.window->findChild<QWidget*>(focus));
    f.press(Qt::Key_P);
    QCOMPARE(printed, focus == QLatin1String("E1") ? f.source() : f.result());
}

void tst_WindowKeys::hintsNameTheKeys()
{
    TKeysFixture f;
    TfrmMain& w = *f.window;
    QCOMPARE(w.btnOpen->toolTip(), QStringLiteral("Open (Ctrl+O)"));
    QCOMPARE(w.btnSave->toolTip(), QStringLiteral("Save (Ctrl+S)"));
    QCOMPARE(w.btnSave2->toolTip(), QStringLiteral("Save (Ctrl+S)"));
    QCOMPARE(w.btnPrint->toolTip(), QStringLiteral("Print (Ctrl+P)"));
    QCOMPARE(w.btnTranslate->toolTip(), QStringLiteral("Translate (Ctrl+Enter)"));
    QCOMPARE(w.btnTranslate->text(), QStringLiteral("&Translate")); // Alt+T stays
    // Applying a language again names each key once.
    w.ApplyLanguage();
    QCOMPARE(w.btnOpen->toolTip(), QStringLiteral("Open (Ctrl+O)"));
}

// The order itself is the main window's tests' (tabOrder); here, what a reached button does.
void tst_WindowKeys::tabReachesTheToolButtons()
{
    TKeysFixture f;
    TfrmMain& w = *f.window;
    f.focus(w.E1);
    QTest::keyClick(w.E1, Qt::Key_Tab);
    // Tab from the source pane goes to the first tool button.
    QCOMPARE(QApplication::focusWidget(), w.btnOpen);
    // Space on a tool button reached so presses it; a click leaves the focus in the pane.
    SetPaneText(w.E1, QStringLiteral("to clear"));
    f.focus(w.btnClear);
    QTest::keyClick(w.btnClear, Qt::Key_Space);
    QCOMPARE(GetPaneText(w.E1), QString());
    f.focus(w.e2);
    // Clicking a tool button must not take the focus from the pane.
    f.click(w.btnCopy2);
    QVERIFY(w.e2->hasFocus());
}

void tst_WindowKeys::saveAsTextWritesPlainText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("text");
    // The file name's extension decides the type when it is .txt or .html. Without an extension,
    // the chosen filter decides, as the mixed rows below show.
    QTest::newRow("text type") << "out" << PaneTextFilter << true;
    QTest::newRow("text type, .txt") << "out.txt" << PaneTextFilter << true;
    QTest::newRow("HTML type") << "out" << PaneHtmlFilter << false;
    QTest::newRow("HTML type, but named .txt") << "result.txt" << PaneHtmlFilter << true;
    QTest::newRow("text type, but named .html") << "out.html" << PaneTextFilter << false;
}

void tst_WindowKeys::saveAsTextWritesPlainText()
{
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(bool, text);
    TKeysFixture f;
    // Bold text, entities and two paragraphs, so the text output shows markup removed and entities
    // turned into characters.
    SetPaneHtml(f.result(), QStringLiteral("<p><b>Été</b> &lt;à&gt; Noël</p><p>second ligne</p>"));
    QString offered;
    SetPaneSaveDialog(
        [&](QWidget*, const QString&, const QString&, const QString& filters, const QString&) {
            offered = filters;
            return TPaneSaveChoice{f.dir.file(name), filter};
        });
    f.click(f.window->btnSave2);
    // HTML is offered first, then plain text.
    QCOMPARE(offered, PaneHtmlFilter + QStringLiteral(";;") + PaneTextFilter);
    const QByteArray bytes = f.dir.read(name);
    if (text) {
        // The plain text of the HTML above, UTF-8 encoded, with the two paragraphs joined by a
        // single \n.
        QCOMPARE(bytes, QByteArray("\xC3\x89t\xC3\xA9 <\xC3\xA0> No\xC3\xABl\nsecond ligne"));
    } else {
        // HTML output keeps the bold span (weight 700) and writes the accented letters as
        // entities.
        QVERIFY2(bytes.startsWith("<html>") &&
                     bytes.contains("700\">&Eacute;t&eacute;</span> &lt;&agrave;&gt; No&euml;l"),
                 bytes.constData());
    }
}

void tst_WindowKeys::dialogsStartInTheDocumentsFolderThenTheLastOne()
{
    TKeysFixture f;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // This confirms the environment set in initTestCase took effect.
    QCOMPARE(documents, home.path() + QStringLiteral("/Documents"));
    QStringList folders;
    QString open;
    SetOpenDialog([&](QWidget*, const QString&, const QString&, const QString& folder) {
        folders << folder;
        return open;
    });
    QString save;
    SetPaneSaveDialog(
        [&](QWidget*, const QString&, const QString& folder, const QString&, const QString&) {
            folders << folder;
            return save;
        });
    SetPaneText(f.source(), QStringLiteral("words"));
    // An empty return means the dialog was cancelled. With no earlier file, both dialogs start in
    // Documents.
    f.click(f.window->btnOpen); // cancelled
    f.click(f.window->btnSave); // cancelled
    QCOMPARE(folders, QStringList({documents, documents}));
    // The fixture's own folder must not be offered as a start.
    QVERIFY(!folders.contains(QDir(f.dir.path()).absolutePath()));

    // A file saved elsewhere makes its folder the next start, for Open too.
    QTemporaryDir elsewhere;
    save = elsewhere.filePath(QStringLiteral("kept.html"));
    f.click(f.window->btnSave);
    QVERIFY(QFileInfo::exists(save));
    folders.clear();
    f.click(f.window->btnOpen);
    // After the save elsewhere, Open starts in the saved file's folder.
    QCOMPARE(folders, QStringList{elsewhere.path()});
    // And a file opened from another folder likewise.
    QTemporaryDir third;
    open = third.filePath(QStringLiteral("in.txt"));
    QFile in(open);
    QVERIFY(in.open(QIODevice::WriteOnly));
    in.write("x");
    in.close();
    // Opening a file from a third folder makes that folder the next start for Save. value(0) gives
    // an empty string if no dialog was shown.
    f.click(f.window->btnOpen);
    folders.clear();
    f.click(f.window->btnSave);
    QCOMPARE(folders.value(0), third.path());
}

QTEST_MAIN(tst_WindowKeys)
#include "tst_windowkeys.moc"
