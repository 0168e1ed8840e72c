// The main window's dictionary panel: the entry of a word or short phrase under the result
// pane, also without the network; nothing at all without dictionaries.

#include "../commands/CommandsFixture.h"
#include "DictionaryPanel.h"

#include <QLabel>
#include <QTemporaryDir>

namespace {

const QString Fixtures = QStringLiteral(RAVOZUV_DICTIONARY_FIXTURES);
const QRect ResultPaneArea(8, 245, 478, 180); // the result pane as the window is designed

} // namespace

class TestDictionaryPanel : public QObject
{
    Q_OBJECT

    static void translate(TCommandsFixture& f, const QString& text, const QString& translation)
    {
        f.service.Enqueue(TFakeReply::Json(Sentences({translation})));
        SetPaneText(f.source(), text);
        f.click(f.window->btnTranslate);
    }

private slots:
    void init() { SetDictionaryFolders({Fixtures}); }
    void cleanupTestCase() { SetDictionaryFolders({}); }

    void entryUnderTheResult_data()
    {
        QTest::addColumn<QByteArray>("direction");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QString>("sense");
        QTest::newRow("English to French") << QByteArray("0") << QStringLiteral("cat")
                                           << QStringLiteral("chat") << QStringLiteral("2. chat");
        QTest::newRow("French to English")
            << QByteArray("1") << QStringLiteral("chat") << QStringLiteral("cat")
            << QStringLiteral("1. <n, masc> cat");
        QTest::newRow("phrase of two words")
            << QByteArray("0") << QStringLiteral("A lot") << QStringLiteral("beaucoup")
            << QStringLiteral("1. beaucoup");
    }
    void entryUnderTheResult()
    {
        QFETCH(QByteArray, direction);
        QFETCH(QString, word);
        QFETCH(QString, translation);
        QFETCH(QString, sense);
        TCommandsFixture f("[General]\nDirection=" + direction + "\n");
        TDictionaryPanel* panel = f.window->pnlDictionary;
        QVERIFY(panel->isHidden());
        translate(f, word, translation);

        QVERIFY(panel->isVisible());
        QVERIFY(panel->Entry());
        QVERIFY2(DictionaryEntryText(*panel->Entry()).contains(sense),
                 qPrintable(DictionaryEntryText(*panel->Entry())));
        QVERIFY(panel->toPlainText().contains(translation));
        // The result pane keeps the translation alone and gives the panel its lower part.
        QCOMPARE(GetPaneText(f.result()), translation);
        QCOMPARE(f.result()->geometry().top(), ResultPaneArea.top());
        QVERIFY(f.result()->height() < ResultPaneArea.height());
        QVERIFY(panel->geometry().top() > f.result()->geometry().bottom());
        QCOMPARE(panel->geometry().bottom(), ResultPaneArea.bottom());
        QCOMPARE(panel->width(), ResultPaneArea.width());
        QCOMPARE(f.window->size(), QSize(528, 545));
    }

    // A longer text has no entry: the panel goes and the pane is whole again.
    void goesWithALongerText()
    {
        TCommandsFixture f;
        translate(f, QStringLiteral("cat"), QStringLiteral("chat"));
        QVERIFY(f.window->pnlDictionary->isVisible());
        translate(f, QStringLiteral("the cat sat down"), QStringLiteral("le chat s'assit"));
        QVERIFY(f.window->pnlDictionary->isHidden());
        QVERIFY(!f.window->pnlDictionary->Entry());
        QCOMPARE(f.result()->geometry(), ResultPaneArea);
        QCOMPARE(GetPaneText(f.result()), QStringLiteral("le chat s'assit"));
        // A word that is not in the dictionary has none either.
        translate(f, QStringLiteral("cat"), QStringLiteral("chat"));
        translate(f, QStringLiteral("zebra"), QStringLiteral("zèbre"));
        QVERIFY(f.window->pnlDictionary->isHidden());
        QCOMPARE(f.result()->geometry(), ResultPaneArea);
    }

    // The entry belongs to the translation: clearing the result pane or swapping takes it away.
    void goesWithTheTranslation_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("clear the result") << QStringLiteral("btnClear2");
        QTest::newRow("swap") << QStringLiteral("btnSwap");
    }
    void goesWithTheTranslation()
    {
        QFETCH(QString, button);
        TCommandsFixture f;
        translate(f, QStringLiteral("cat"), QStringLiteral("chat"));
        QVERIFY(f.window->pnlDictionary->isVisible());
        f.click(f.window->findChild<QToolButton*>(button));
        QVERIFY(f.window->pnlDictionary->isHidden());
        QCOMPARE(f.result()->geometry(), ResultPaneArea);
        // Clearing the source pane leaves it.
        translate(f, QStringLiteral("cat"), QStringLiteral("chat"));
        f.click(f.window->btnClear);
        QVERIFY(f.window->pnlDictionary->isVisible());
    }

    // Without the network a word still gets its entry, and the status bar says why there is no
    // translation.
    void withoutTheNetwork()
    {
        TCommandsFixture f;
        f.window.reset(TfrmRoot::Create<TfrmMain>(nullptr, QByteArray("http://127.0.0.1:1")));
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        SetPaneText(f.source(), QStringLiteral("cat"));
        f.click(f.window->btnTranslate);
        QVERIFY(f.window->pnlDictionary->isVisible());
        QVERIFY(f.window->pnlDictionary->toPlainText().contains(QStringLiteral("chat")));
        QVERIFY2(f.window->BarPanel->text().startsWith(
                     QStringLiteral("The service could not be reached")),
                 qPrintable(f.window->BarPanel->text()));
    }

    // Without dictionaries the panel never shows and the window stays as it was designed.
    void withoutDictionaries()
    {
        QTemporaryDir empty;
        SetDictionaryFolders({empty.path()});
        TCommandsFixture f;
        QList<QRect> before;
        const QList<QWidget*> controls = f.window->findChildren<QWidget*>();
        for (const QWidget* control : controls)
            before.append(control->geometry());
        translate(f, QStringLiteral("cat"), QStringLiteral("chat"));
        QVERIFY(f.window->pnlDictionary->isHidden());
        QCOMPARE(GetPaneText(f.result()), QStringLiteral("chat"));
        for (qsizetype i = 0; i < controls.size(); ++i)
            QCOMPARE(controls[i]->geometry(), before[i]);
    }
};

QTEST_MAIN(TestDictionaryPanel)
#include "tst_dictionarypanel.moc"
