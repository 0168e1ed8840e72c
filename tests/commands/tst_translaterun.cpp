// The Translate command while the service is slow: the window stays usable, the button stops
// the translation, and a long text shows how far it has come.
#include "Application.h"
#include "CommandsFixture.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QStatusBar>
#include <qpa/qwindowsysteminterface.h>

namespace {

// Paragraphs that each go in a request of their own.
QString LongParagraphs(int count)
{
    // Each paragraph counts as one request, so later tests compare request counts with the
    // paragraph count, e.g. 3 paragraphs give "3 of 3".
    return Paragraphs(count, 40);
}

int ParagraphOf(const QByteArray& request)
{
    // The text value looks like "Paragraph 3 hello". section(' ', 1, 1) takes the second word,
    // "3", and turns it into 3. A text without a number there gives 0, so it gets paragraph 0's
    // delay.
    return FakeRequest::QueryValue(request, "text").section(QLatin1Char(' '), 1, 1).toInt();
}

// Google's stand-in, each paragraph answered after its own delay.
TFakeRoute Delayed(const std::function<int(int paragraph)>& delayOf)
{
    // GoogleRoute is built once and captured. Each request gets Google's normal reply, delayed by
    // what delayOf returns for that request's paragraph.
    return [google = GoogleRoute(), delayOf](const QByteArray& request) {
        return google(request).WithDelay(delayOf(ParagraphOf(request)));
    };
}

// Key and mouse input as the window system delivers it: queued, handled by the event loop.
void SystemKey(QWidget* window, int key, const QString& text = QString(),
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWindow* handle = window->windowHandle();
    // Press and release are only queued here. Nothing reaches the widgets until the event loop
    // runs, which is why callers wait with QTRY_.
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
        handle, QEvent::KeyPress, key, modifiers, text);
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
        handle, QEvent::KeyRelease, key, modifiers, text);
}

void SystemClick(QWidget* window, QWidget* target)
{
    QWindow* handle = window->windowHandle();
    // The target's centre is mapped into window coordinates and then to screen coordinates, as a
    // real mouse event carries both.
    const QPointF at = target->mapTo(window, target->rect().center());
    const QPointF global = handle->mapToGlobal(at);
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        handle, at, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    // On release no button stays down, but Qt::LeftButton is still named as the button that
    // changed.
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        handle, at, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
}

// Starts translating a short text that the service answers after delayMs; returns once the
// request has arrived.
void StartSlowRun(TCommandsFixture& f, int delayMs)
{
    // Every paragraph waits delayMs, whatever its number.
    f.service.SetRoute(Delayed([delayMs](int) { return delayMs; }));
    SetPaneText(f.source(), QStringLiteral("Paragraph 0 hello"));
    QTest::mouseClick(f.window->btnTranslate, Qt::LeftButton);
    // mouseClick returns before the request reaches the fake service, so this waits until exactly
    // one has arrived.
    QTRY_COMPARE(f.service.RequestCount(), 1);
}

} // namespace

class tst_TranslateRun : public QObject
{
    Q_OBJECT

private slots:
    void typingLandsInTheSourcePaneDuringARun();
    void stopAfterTheFirstAnswer_data();
    void stopAfterTheFirstAnswer();
    void secondClickDuringARunSendsNothing();
    void progressWithEachAnswer_data();
    void progressWithEachAnswer();
    void oneRequestShowsTheBusyImageAlone();
    void escapeStops_data();
    void escapeStops();
    void closingDuringARunEndsAtOnce();
    void languageChosenDuringARun();
};

void tst_TranslateRun::typingLandsInTheSourcePaneDuringARun()
{
    TCommandsFixture f;
    f.service.SetRoute(Delayed([](int) { return 1500; }));
    SetPaneText(f.source(), QStringLiteral("Paragraph 0 hello"));
    SetPaneText(f.result(), QStringLiteral("earlier"));
    QTest::mouseClick(f.window->btnTranslate, Qt::LeftButton);
    // Unlike f.click, mouseClick returns at once, so the run is still under way here and the
    // button reads Stop.
    QVERIFY(f.window->IsTranslating());
    QCOMPARE(f.window->btnTranslate->text(), QStringLiteral("&Stop"));

    // The user goes on typing at the end of the source pane while the service is silent.
    f.source()->setFocus();
    f.source()->moveCursor(QTextCursor::End);
    for (QChar c : QStringLiteral(" more"))
        SystemKey(f.window.get(), int(c.toUpper().unicode()), QString(c));
    QTRY_COMPARE(GetPaneText(f.source()), QStringLiteral("Paragraph 0 hello more"));
    QVERIFY(f.window->IsTranslating());
    // While the service is silent, the earlier result stays in place.
    QCOMPARE(GetPaneText(f.result()), QStringLiteral("earlier"));
    // Selecting and copying work as well.
    SystemKey(f.window.get(), Qt::Key_A, QStringLiteral("a"), Qt::ControlModifier);
    QTRY_COMPARE(f.source()->textCursor().selectedText(), QStringLiteral("Paragraph 0 hello more"));
    SystemClick(f.window.get(), f.window->btnCopy);
    QTRY_COMPARE(f.window->CopyBuffer, QStringLiteral("Paragraph 0 hello more"));
    QVERIFY(f.window->IsTranslating());

    // The text translated is the one of the click.
    f.waitForTranslation();
    QCOMPARE(f.service.RequestCount(), 1);
    // The request carries the text as it was at the click, without the " more" typed during the
    // run.
    QCOMPARE(FakeRequest::QueryValue(f.service.Requests()[0], "text"),
             QStringLiteral("Paragraph 0 hello"));
    QCOMPARE(GetPaneText(f.result()), QStringLiteral("PARAGRAPH 0 HELLO"));
    QCOMPARE(GetPaneText(f.source()), QStringLiteral("Paragraph 0 hello more"));
    QCOMPARE(f.window->btnTranslate->text(), QStringLiteral("&Translate"));
}

void tst_TranslateRun::stopAfterTheFirstAnswer_data()
{
    QTest::addColumn<int>("requests");
    // The rows, together with closingDuringARunEndsAtOnce (6 paragraphs, 4 requests), show at most
    // four requests are sent at once.
    QTest::newRow("four requests, all under way") << 4;
    QTest::newRow("eight requests, four waiting their turn") << 8;
}

void tst_TranslateRun::stopAfterTheFirstAnswer()
{
    QFETCH(int, requests);
    TCommandsFixture f("[General]\nAutoCopy=1\n");
    // The first paragraph answers at once, the others after a while: if they were still
    // awaited they would arrive during the test.
    f.service.SetRoute(Delayed([](int paragraph) { return paragraph == 0 ? 50 : 1500; }));
    SetPaneText(f.source(), LongParagraphs(requests));
    SetPaneText(f.result(), QStringLiteral("earlier result"));
    // The HTML is kept as well as the text, so a change in formatting alone would also be caught.
    const QString resultHtml = GetPaneHtml(f.result());
    f.window->CopyBuffer = QStringLiteral("before");
    QTest::mouseClick(f.window->btnTranslate, Qt::LeftButton);
    // "1 of N" appears only once the first answer is in, which marks the moment to press Stop.
    const QString first = QStringLiteral("1 of %1").arg(requests);
    QTRY_COMPARE(f.window->labProgress->text(), first);

    SystemClick(f.window.get(), f.window->btnTranslate); // now Stop
    QTRY_VERIFY(!f.window->IsTranslating());
    // A request the client had begun to send before the stop may still be on its way to the
    // service: let it land before counting.
    QTest::qWait(300);
    const int sent = f.service.RequestCount();
    // With 4 paragraphs all four were sent at the click. With 8, the first answer frees a slot,
    // and a fifth may have started before the stop. So 4 or 5 covers both rows.
    QVERIFY2(sent >= 4 && sent <= 5, qPrintable(QString::number(sent)));
    QCOMPARE(f.window->BarPanel->text(), QStringLiteral("Stopped"));
    QCOMPARE(f.window->btnTranslate->text(), QStringLiteral("&Translate"));
    QVERIFY(!f.window->labProgress->isVisible());
    QCOMPARE(f.window->ImgLoad->movie(), nullptr);
    // No request is left outstanding after the stop.
    QCOMPARE(f.window->HTTP.PendingCount(), 0);

    // Past the time the other answers would have come: nothing more went out or came in.
    QTest::qWait(2000);
    QCOMPARE(f.service.RequestCount(), sent);
    QCOMPARE(GetPaneHtml(f.result()), resultHtml);
    QCOMPARE(GetPaneText(f.result()), QStringLiteral("earlier result"));
    QCOMPARE(f.window->CopyBuffer, QStringLiteral("before"));
    QCOMPARE(f.window->BarPanel->text(), QStringLiteral("Stopped"));
    QVERIFY(f.messages.all().isEmpty());

    // The next click translates again, from the start.
    f.service.SetRoute(GoogleRoute());
    f.service.ClearRequests();
    f.click(f.window->btnTranslate);
    QCOMPARE(f.service.RequestCount(), requests);
    QVERIFY(GetPaneText(f.result()).startsWith(QStringLiteral("PARAGRAPH 0 ")));
}

void tst_TranslateRun::secondClickDuringARunSendsNothing()
{
    TCommandsFixture f;
    StartSlowRun(f, 1200);
    // A direct call while running must send nothing. The click that follows stops the only run.
    f.window->Translate(); // a second start, whatever calls it, is refused
    SystemClick(f.window.get(), f.window->btnTranslate);
    QTRY_VERIFY(!f.window->IsTranslating());
    // This is longer than the 1200 ms delay, so a late answer would show in the result pane.
    QTest::qWait(1600);
    QCOMPARE(f.service.RequestCount(), 1);
    QCOMPARE(f.window->BarPanel->text(), QStringLiteral("Stopped"));
    // The result was empty before the run, so it stays empty only if the answer was dropped.
    QCOMPARE(GetPaneText(f.result()), QString());
}

void tst_TranslateRun::progressWithEachAnswer_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("shown");
    // Progress starts at "0 of 3" before any answer and counts up with each one.
    QTest::newRow("English") << QString()
                             << QStringList{QStringLiteral("0 of 3"), QStringLiteral("1 of 3"),
                                            QStringLiteral("2 of 3"), QStringLiteral("3 of 3")};
    QTest::newRow("French") << QStringLiteral("French")
                            << QStringList{QStringLiteral("0 sur 3"), QStringLiteral("1 sur 3"),
                                           QStringLiteral("2 sur 3"), QStringLiteral("3 sur 3")};
}

void tst_TranslateRun::progressWithEachAnswer()
{
    QFETCH(QString, language);
    QFETCH(QStringList, shown);
    TCommandsFixture f;
    if (!language.isEmpty())
        f.useShippedLanguage(language);
    const QString caption = f.window->btnTranslate->text();
    // Delays of 300, 600 and 900 ms make the three answers arrive one at a time, in order.
    f.service.SetRoute(Delayed([](int paragraph) { return 300 * (paragraph + 1); }));
    SetPaneText(f.source(), LongParagraphs(3));
    QStringList seen;
    // At each Progress signal the label and the busy animation must both be showing. The label's
    // text is recorded to compare with the expected list.
    QObject::connect(&f.window->TranslationRun, &TTranslationRun::Progress, f.window.get(), [&] {
        QVERIFY(f.window->labProgress->isVisible());
        QVERIFY(f.window->ImgLoad->movie());
        seen.append(f.window->labProgress->text());
    });
    QTest::mouseClick(f.window->btnTranslate, Qt::LeftButton);
    // The caption changes during the run, in either language, and is restored at the end.
    QVERIFY(f.window->btnTranslate->text() != caption);
    f.waitForTranslation();
    QCOMPARE(seen, shown);
    QVERIFY(!f.window->labProgress->isVisible());
    QCOMPARE(f.window->btnTranslate->text(), caption);
    QVERIFY(GetPaneText(f.result()).startsWith(QStringLiteral("PARAGRAPH 0 ")));
}

void tst_TranslateRun::oneRequestShowsTheBusyImageAlone()
{
    TCommandsFixture f;
    StartSlowRun(f, 400);
    // With a single request only the busy animation shows. A progress label like "0 of 1" would
    // add nothing.
    QVERIFY(f.window->ImgLoad->movie());
    QVERIFY(!f.window->labProgress->isVisible());
    f.waitForTranslation();
    QVERIFY(!f.window->labProgress->isVisible());
    QCOMPARE(GetPaneText(f.result()), QStringLiteral("PARAGRAPH 0 HELLO"));
}

void tst_TranslateRun::escapeStops_data()
{
    QTest::addColumn<QString>("focus");
    // Object names of the source pane, the result pane and a direction radio button. Escape must
    // stop a run from each of them.
    QTest::newRow("in the source pane") << QStringLiteral("E1");
    QTest::newRow("in the result pane") << QStringLiteral("e2");
    QTest::newRow("on a direction") << QStringLiteral("rbEngToChn");
}

void tst_TranslateRun::escapeStops()
{
    QFETCH(QString, focus);
    TCommandsFixture f;
    SetPaneText(f.result(), QStringLiteral("earlier"));
    StartSlowRun(f, 1500);
    f.window->findChild<QWidget*>(focus)->setFocus();
    SystemKey(f.window.get(), Qt::Key_Escape);
    QTRY_VERIFY(!f.window->IsTranslating());
    QCOMPARE(f.window->BarPanel->text(), QStringLiteral("Stopped"));
    // This waits past the 1500 ms delay, so an answer that had not been dropped would replace
    // "earlier".
    QTest::qWait(1800);
    QCOMPARE(GetPaneText(f.result()), QStringLiteral("earlier"));
    QCOMPARE(GetPaneText(f.source()), QStringLiteral("Paragraph 0 hello"));
    // Escape stops the run but does not close the window.
    QVERIFY(f.window->isVisible());
}

void tst_TranslateRun::closingDuringARunEndsAtOnce()
{
    TCommandsFixture f;
    // Every request stalls, so nothing but the close can end the run.
    f.service.SetDefaultReply(TFakeReply::Stall());
    SetPaneText(f.source(), LongParagraphs(6));
    QTest::mouseClick(f.window->btnTranslate, Qt::LeftButton);
    // Six paragraphs, but only four requests go out at once.
    QTRY_COMPARE(f.service.RequestCount(), 4);
    QElapsedTimer timer;
    timer.start();
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        f.window->windowHandle());
    QTRY_VERIFY(!f.window->isVisible());
    // The close must finish within a second even though no reply will ever come.
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(!f.window->IsTranslating());
    QCOMPARE(f.window->HTTP.PendingCount(), 0);
    QVERIFY(!f.window->HTTP.IsBusy());
    // The two paragraphs still waiting their turn were never sent.
    QCOMPARE(f.service.RequestCount(), 4);
    QVERIFY(f.messages.all().isEmpty());
}

void tst_TranslateRun::languageChosenDuringARun()
{
    // Options applies another language while a translation runs: the button stays Stop, in
    // that language, and becomes its Translate again at the end.
    TCommandsFixture f;
    // 800 ms leaves time to change the language while the run is still going.
    f.service.SetRoute(Delayed([](int) { return 800; }));
    SetPaneText(f.source(), QStringLiteral("Paragraph 0 hello"));
    QTest::mouseClick(f.window->btnTranslate, Qt::LeftButton);
    QCOMPARE(f.window->btnTranslate->text(), QStringLiteral("&Stop"));
    f.useShippedLanguage(QStringLiteral("French"));
    // The button is still Stop, now in French.
    QCOMPARE(f.window->btnTranslate->text(), QStringLiteral("&Arr\u00EAter"));
    f.waitForTranslation();
    // At the end it becomes French Translate, not the English caption it had at the click.
    QCOMPARE(f.window->btnTranslate->text(), QStringLiteral("&Traduire"));
    QCOMPARE(GetPaneText(f.result()), QStringLiteral("PARAGRAPH 0 HELLO"));
}

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    tst_TranslateRun test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_translaterun.moc"
