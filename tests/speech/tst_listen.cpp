// Listen in the main window, on a fake speaker: each pane read aloud in its language, a second
// click or Escape stops, and without a speech engine there are no buttons.

#include "../commands/CommandsFixture.h"
#include "FakeSpeaker.h"
#include "ListenButtons.h"

namespace {

// Installs a fake speaker for the windows made while it lives, and keeps the last one made.
struct TSpeakerScope
{
    TFakeSpeaker* Speaker = nullptr;

    explicit TSpeakerScope(bool available)
    {
        SetSpeakerFactory([this, available](QObject* parent) {
            Speaker = new TFakeSpeaker(available, parent);
            return Speaker;
        });
    }
    ~TSpeakerScope() { SetSpeakerFactory({}); }
    TSpeakerScope(const TSpeakerScope&) = delete;
    TSpeakerScope& operator=(const TSpeakerScope&) = delete;
};

QToolButton* ListenButton(const TCommandsFixture& f, int tag)
{
    return f.window->findChild<QToolButton*>(tag == 0 ? QStringLiteral("btnListen")
                                                      : QStringLiteral("btnListen2"));
}

using TSpoken = QVector<QPair<QString, QString>>;

} // namespace

class TestListen : public QObject
{
    Q_OBJECT

private slots:
    void voiceOfThePaneLanguage_data()
    {
        QTest::addColumn<QByteArray>("direction");
        QTest::addColumn<QString>("sourceLanguage");
        QTest::addColumn<QString>("resultLanguage");
        QTest::newRow("English to French")
            << QByteArray("0") << QStringLiteral("en") << QStringLiteral("fr");
        QTest::newRow("French to English")
            << QByteArray("1") << QStringLiteral("fr") << QStringLiteral("en");
    }
    void voiceOfThePaneLanguage()
    {
        QFETCH(QByteArray, direction);
        QFETCH(QString, sourceLanguage);
        QFETCH(QString, resultLanguage);
        TSpeakerScope scope(true);
        TCommandsFixture f("[General]\nDirection=" + direction + "\n");
        SetPaneText(f.source(), QStringLiteral("  Source text\n"));
        SetPaneText(f.result(), QStringLiteral("Result text"));
        QVERIFY(ListenButton(f, 0)->isVisible());
        QVERIFY(ListenButton(f, 1)->isVisible());

        f.click(ListenButton(f, 0));
        QCOMPARE(scope.Speaker->Spoken, (TSpoken{{QStringLiteral("Source text"), sourceLanguage}}));
        QVERIFY(ListenButton(f, 0)->isChecked());
        QVERIFY(!ListenButton(f, 1)->isChecked());
        // The other pane's button ends the first speech and reads its own pane.
        f.click(ListenButton(f, 1));
        QCOMPARE(scope.Speaker->Spoken.size(), 2);
        QCOMPARE(scope.Speaker->Spoken.last(),
                 qMakePair(QStringLiteral("Result text"), resultLanguage));
        QVERIFY(!ListenButton(f, 0)->isChecked());
        QVERIFY(ListenButton(f, 1)->isChecked());
        // The speech comes to its end: the button is up again.
        scope.Speaker->Finish();
        QVERIFY(!ListenButton(f, 1)->isChecked());
    }

    void secondClickStops()
    {
        TSpeakerScope scope(true);
        TCommandsFixture f;
        SetPaneText(f.result(), QStringLiteral("Bonjour"));
        f.click(ListenButton(f, 1));
        QVERIFY(scope.Speaker->Speaking());
        f.click(ListenButton(f, 1));
        QVERIFY(!scope.Speaker->Speaking());
        QVERIFY(!ListenButton(f, 1)->isChecked());
        QCOMPARE(scope.Speaker->Spoken.size(), 1); // stopped, not spoken again
        // A third click speaks again.
        f.click(ListenButton(f, 1));
        QCOMPARE(scope.Speaker->Spoken.size(), 2);
        QVERIFY(ListenButton(f, 1)->isChecked());
    }

    void escapeStops()
    {
        TSpeakerScope scope(true);
        TCommandsFixture f;
        SetPaneText(f.source(), QStringLiteral("Hello"));
        f.click(ListenButton(f, 0));
        QVERIFY(scope.Speaker->Speaking());
        f.source()->setFocus();
        QTest::keyClick(f.source(), Qt::Key_Escape);
        QVERIFY(!scope.Speaker->Speaking());
        QVERIFY(!ListenButton(f, 0)->isChecked());
        QVERIFY(f.window->isVisible()); // Escape still leaves the window open
        QCOMPARE(GetPaneText(f.source()), QStringLiteral("Hello"));
    }

    void emptyPaneSaysNothing()
    {
        TSpeakerScope scope(true);
        TCommandsFixture f;
        SetPaneText(f.source(), QStringLiteral(" \n "));
        f.click(ListenButton(f, 0));
        QVERIFY(scope.Speaker->Spoken.isEmpty());
        QVERIFY(!ListenButton(f, 0)->isChecked());
    }

    void noEngineNoButtons()
    {
        TSpeakerScope scope(false);
        TCommandsFixture f;
        QVERIFY(ListenButton(f, 0));
        QVERIFY(ListenButton(f, 0)->isHidden());
        QVERIFY(ListenButton(f, 1)->isHidden());
        // Escape does no harm without speech.
        QTest::keyClick(f.window.get(), Qt::Key_Escape);
        QVERIFY(scope.Speaker->Spoken.isEmpty());
    }
};

QTEST_MAIN(TestListen)
#include "tst_listen.moc"
