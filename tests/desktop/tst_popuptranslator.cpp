// The pop-up translator beside the main window, on a virtual X display where the selection and
// the clipboard are other programs' (xclip), against the fake service.
#include "../commands/CommandsFixture.h"
#include "Application.h"
#include "CurrentLanguage.h"
#include "DesktopProcess.h"
#include "DictionaryPanel.h"
#include "IniFile.h"
#include "IniKeys.h"
#include "LangFile.h"
#include "Params.h"
#include "PopupTranslator.h"
#include "frm_Popup.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

namespace {

// The "sl" query value of a recorded request, the source language the pop-up sent.
QString SourceLanguageOf(const QByteArray& request)
{
    return FakeRequest::QueryValue(request, "sl");
}

// A fixture whose pop-up translator waits for the pop-up to show its outcome.
struct TPopupFixture : TCommandsFixture
{
    using TCommandsFixture::TCommandsFixture;
    // The spy is made with the fixture, so a Shown emitted before anyone waits is still caught.
    TPopupTranslator popup{*window};
    QSignalSpy shown{&popup, &TPopupTranslator::Shown};

    // The pop-up once it shows the next outcome (a translation, a failure, nothing to do).
    TfrmPopup* waitForOutcome()
    {
        // A Shown already caught is used first; otherwise this waits up to 20 s and returns null
        // on timeout, so the caller's QVERIFY fails instead of dereferencing. Removing the
        // consumed signal makes the next call wait for the following outcome.
        if (shown.isEmpty() && !shown.wait(20000))
            return nullptr;
        shown.removeFirst();
        return popup.Popup();
    }
};

} // namespace

class tst_PopupTranslator : public QObject
{
    Q_OBJECT
private slots:
    void selectionOrClipboard_data();
    void selectionOrClipboard();
    void nothingAnywhere();
    void selectionReadOnceFocused();
    void directionFollowsTheText_data();
    void directionFollowsTheText();
    void failureInFullInTheInterfaceLanguage();
    void closingAbandonsTheRequests();
    void longTextShowsItsProgress();
    void openInTheMainWindow();
    void listenWithSpeech();
    void dictionaryEntryBelowTheTranslation_data();
    void dictionaryEntryBelowTheTranslation();
};

void tst_PopupTranslator::selectionOrClipboard_data()
{
    QTest::addColumn<QByteArray>("selection");
    QTest::addColumn<QByteArray>("clipboard");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<bool>("notice");
    // A non-empty selection wins; an empty one falls back to the clipboard and shows the notice.
    QTest::newRow("the selection first")
        << QByteArray("The cat sleeps.") << QByteArray("Not this one.")
        << QStringLiteral("The cat sleeps.") << false;
    QTest::newRow("nothing selected: the clipboard, with a notice")
        << QByteArray("") << QByteArray("Hello everybody") << QStringLiteral("Hello everybody")
        << true;
}

void tst_PopupTranslator::selectionOrClipboard()
{
    QFETCH(QByteArray, selection);
    QFETCH(QByteArray, clipboard);
    QFETCH(QString, sent);
    QFETCH(bool, notice);
    TPopupFixture f;
    // One reply is queued for both rows; only the text sent differs between them.
    f.service.Enqueue(TFakeReply::Json(Sentences({QStringLiteral("Le chat dort.")})));
    const TSelectionOwner selected(QStringLiteral("primary"), selection);
    const TSelectionOwner copied(QStringLiteral("clipboard"), clipboard);
    f.popup.TranslateSelection();
    TfrmPopup* popup = f.waitForOutcome();
    QVERIFY(popup);
    QCOMPARE(popup->Translation(), QStringLiteral("Le chat dort."));
    QCOMPARE(popup->labSource->text(), sent);
    QCOMPARE(popup->labNotice->isVisible(), notice);
    if (notice)
        QCOMPARE(popup->labNotice->text(),
                 QStringLiteral("Nothing was selected: this is the clipboard's text."));
    QCOMPARE(popup->labEngine->text(), QStringLiteral("Google"));
    QCOMPARE(f.service.RequestCount(), 1);
    // The "text" query value is exactly the text chosen.
    QCOMPARE(FakeRequest::QueryValue(f.service.Requests().at(0), "text"), sent);
}

void tst_PopupTranslator::nothingAnywhere()
{
    TPopupFixture f;
    const TSelectionOwner selection(QStringLiteral("primary"), "");
    // A clipboard of only blanks counts as nothing: no request, and Copy stays disabled.
    const TSelectionOwner clipboard(QStringLiteral("clipboard"), " \n ");
    f.popup.TranslateSelection();
    TfrmPopup* popup = f.waitForOutcome();
    QVERIFY(popup);
    QVERIFY(popup->labTranslation->text().startsWith(QStringLiteral("Nothing to translate")));
    QVERIFY(!popup->btnCopy->isEnabled());
    QCOMPARE(f.service.RequestCount(), 0);
}

// The Wayland way: the pop-up shows and takes the focus first, then reads the selection.
void tst_PopupTranslator::selectionReadOnceFocused()
{
    TPopupFixture f;
    // With this set, the pop-up shows at once with a placeholder and sends nothing; reading the
    // selection and the request only follow once its window is active.
    f.popup.SetReadSelectionOnFocus(true);
    f.service.Enqueue(TFakeReply::Json(Sentences({QStringLiteral("Le chat dort.")})));
    const TSelectionOwner selection(QStringLiteral("primary"), "The cat sleeps.");
    f.popup.TranslateSelection();
    TfrmPopup* popup = f.popup.Popup();
    QVERIFY(popup && popup->isVisible());
    QCOMPARE(popup->labSource->text(), QStringLiteral("Reading the selection…"));
    QCOMPARE(f.service.RequestCount(), 0);
    QVERIFY(QTest::qWaitForWindowActive(popup));
    QVERIFY(f.waitForOutcome());
    QCOMPARE(popup->Translation(), QStringLiteral("Le chat dort."));
    QCOMPARE(FakeRequest::QueryValue(f.service.Requests().at(0), "text"),
             QStringLiteral("The cat sleeps."));
}

void tst_PopupTranslator::directionFollowsTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mainDirection");
    QTest::addColumn<QString>("source");
    // 1 is French to English and 0 English to French. Long texts are recognised, and their
    // language is sent; "Paris" is too short, so the window's source is used, fr for 1 and en for
    // 0.
    QTest::newRow("English, window French to English")
        << QStringLiteral("This is the house that we bought.") << 1 << QStringLiteral("en");
    QTest::newRow("French, window English to French")
        << QStringLiteral("Voici la maison que nous avons achetée.") << 0 << QStringLiteral("fr");
    QTest::newRow("too short: the window's, French to English")
        << QStringLiteral("Paris") << 1 << QStringLiteral("fr");
    QTest::newRow("too short: the window's, English to French")
        << QStringLiteral("Paris") << 0 << QStringLiteral("en");
}

void tst_PopupTranslator::directionFollowsTheText()
{
    QFETCH(QString, text);
    QFETCH(int, mainDirection);
    QFETCH(QString, source);
    const QByteArray ini = "[General]\r\nDirection=" + QByteArray::number(mainDirection) + "\r\n";
    TPopupFixture f(ini);
    // A route answers the request, so nothing needs to be queued.
    f.service.SetRoute(GoogleRoute());
    f.popup.TranslateText(text);
    QVERIFY(f.waitForOutcome());
    QCOMPARE(SourceLanguageOf(f.service.Requests().at(0)), source);
    // The main window's direction is the user's, untouched.
    QCOMPARE(Params.Direction, mainDirection);
    QCOMPARE(IniReadInteger(IniFileName, IniKeys::General, IniKeys::Direction), mainDirection);
    QCOMPARE(f.window->rbEngToChn->isChecked(), mainDirection == 0);
}

void tst_PopupTranslator::failureInFullInTheInterfaceLanguage()
{
    TPopupFixture f;
    QFile french(QStringLiteral(RAVOZUV_LANGUAGES_DIR "/French.lng"));
    QVERIFY(french.open(QIODevice::ReadOnly));
    const QByteArray frenchFile = french.readAll();
    // The French language file is copied into the test folder and chosen in the settings, then the
    // window finds and applies it; the guard clears the global file so later tests get the
    // built-in texts.
    f.dir.write(QStringLiteral("Languages/French.lng"), frenchFile);
    IniWriteString(IniFileName, IniKeys::General, IniKeys::DisplayLanguage,
                   QStringLiteral("French"));
    f.window->ResolveLanguageFile();
    f.window->ApplyLanguage();
    const auto restore = qScopeGuard([] { CurrentLangFile.clear(); });
    // The expected texts are read from the same file instead of being written out here.
    const TLangFile texts = TLangFile::Parse(frenchFile);
    // A 429 reply: the message shown must begin with the cause, end with the remedy and contain
    // the status code.
    f.service.Enqueue(TFakeReply::WithStatus(429, "Too Many Requests"));
    f.popup.TranslateText(QStringLiteral("The cat sleeps on the sofa."));
    TfrmPopup* popup = f.waitForOutcome();
    QVERIFY(popup);
    const QString shown = popup->labTranslation->text();
    const QString cause =
        texts.Read(QStringLiteral("TfrmMain"), QStringLiteral("strCauseRateLimited"));
    const QString remedy =
        texts.Read(QStringLiteral("TfrmMain"), QStringLiteral("strRemedyRateLimited"));
    QVERIFY(!cause.isEmpty() && !remedy.isEmpty());
    QVERIFY2(shown.startsWith(cause) && shown.endsWith(remedy), qPrintable(shown));
    QVERIFY(shown.contains(QStringLiteral("429")));
    // The Copy button's text shows the pop-up's own buttons follow the language too.
    QCOMPARE(popup->btnCopy->text(), QStringLiteral("Copier"));
    // Shown whole: wrapped, as tall as its text needs, inside the screen.
    QTRY_VERIFY(popup->labTranslation->height() >=
                popup->labTranslation->heightForWidth(popup->labTranslation->width()));
    // The whole pop-up lies within its screen's available area.
    QVERIFY(popup->screen()->availableGeometry().contains(popup->geometry()));
}

void tst_PopupTranslator::closingAbandonsTheRequests()
{
    TPopupFixture f;
    // A stalled reply never answers, so the request stays pending until it is abandoned.
    f.service.Enqueue(TFakeReply::Stall());
    f.popup.TranslateText(QStringLiteral("The cat sleeps on the sofa."));
    // The request must reach the service before closing, or there would be nothing to abandon.
    QTRY_COMPARE(f.service.RequestCount(), 1);
    // QPointer turns null once Escape has deleted the pop-up, where a raw pointer would dangle.
    QPointer<TfrmPopup> popup = f.popup.Popup();
    QTest::keyClick(popup.data(), Qt::Key_Escape);
    QTRY_VERIFY(popup.isNull());
    QCOMPARE(f.popup.Http().PendingCount(), 0);
    // Even 200 ms later, the abandoned request has caused no Shown.
    QTest::qWait(200);
    QCOMPARE(f.shown.count(), 0);
    // The client is free again for the next pop-up.
    f.service.Enqueue(TFakeReply::Json(Sentences({QStringLiteral("Le chat dort.")})));
    // A second request must still reach an outcome after the abandoned one.
    f.popup.TranslateText(QStringLiteral("The cat sleeps."));
    TfrmPopup* next = f.waitForOutcome();
    QVERIFY(next);
    QCOMPARE(next->Translation(), QStringLiteral("Le chat dort."));
}

void tst_PopupTranslator::longTextShowsItsProgress()
{
    TPopupFixture f;
    // Each answer comes 150 ms late, so the progress bar stays up long enough to be seen.
    f.service.SetRoute(
        [](const QByteArray& request) { return GoogleRoute()(request).WithDelay(150); });
    QStringList paragraphs;
    // Three paragraphs of 40 sentences, joined by blank lines. The bar's maximum of 3 and the
    // three requests show one step per paragraph, and 3 × 40 gives the 120 sentences counted in
    // the result.
    for (int i = 0; i < 3; ++i)
        paragraphs.append(QStringLiteral("The cat sleeps on the sofa and dreams. ").repeated(40));
    f.popup.TranslateText(paragraphs.join(QStringLiteral("\n\n")));
    QTRY_VERIFY(f.popup.Popup() && f.popup.Popup()->pbProgress->isVisible());
    QCOMPARE(f.popup.Popup()->pbProgress->maximum(), 3);
    TfrmPopup* popup = f.waitForOutcome();
    QVERIFY(popup);
    QVERIFY(popup->pbProgress->isHidden());
    QCOMPARE(f.service.RequestCount(), 3);
    QCOMPARE(popup->Translation().count(QStringLiteral("THE CAT SLEEPS")), 120);
}

void tst_PopupTranslator::openInTheMainWindow()
{
    // Direction 0 in the settings: Open must put the source and the translation into the main
    // window's panes, emit MainWindowWanted once and close the pop-up, with Params.Direction still
    // 0.
    TPopupFixture f("[General]\r\nDirection=0\r\n");
    f.service.Enqueue(TFakeReply::Json(Sentences({QStringLiteral("Le chat dort.")})));
    QSignalSpy wanted(&f.popup, &TPopupTranslator::MainWindowWanted);
    f.popup.TranslateText(QStringLiteral("The cat sleeps."));
    QPointer<TfrmPopup> popup = f.waitForOutcome();
    QVERIFY(popup);
    QTest::mouseClick(popup->btnOpen, Qt::LeftButton);
    QCOMPARE(GetPaneText(f.source()), QStringLiteral("The cat sleeps."));
    QCOMPARE(GetPaneText(f.result()), QStringLiteral("Le chat dort."));
    QCOMPARE(wanted.count(), 1);
    QTRY_VERIFY(popup.isNull());
    QCOMPARE(Params.Direction, 0);
}

void tst_PopupTranslator::listenWithSpeech()
{
    TPopupFixture f;
    QStringList spoken;
    // Speech is replaced by a recorder; Listen must pass the translation and its target language,
    // fr.
    f.popup.SetSpeech(
        [&](const QString& text, const QString& language) { spoken << text << language; });
    f.service.Enqueue(TFakeReply::Json(Sentences({QStringLiteral("Le chat dort.")})));
    f.popup.TranslateText(QStringLiteral("The cat sleeps."));
    TfrmPopup* popup = f.waitForOutcome();
    QVERIFY(popup);
    QVERIFY(popup->btnListen->isVisible());
    QTest::mouseClick(popup->btnListen, Qt::LeftButton);
    QCOMPARE(spoken, (QStringList{QStringLiteral("Le chat dort."), QStringLiteral("fr")}));
}

void tst_PopupTranslator::dictionaryEntryBelowTheTranslation_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("serviceAnswers");
    QTest::addColumn<bool>("entry");
    // A single word gets a dictionary entry even when the service answers 503; a sentence gets
    // none.
    QTest::newRow("a word") << QStringLiteral("cat") << true << true;
    QTest::newRow("a word, no service") << QStringLiteral("cat") << false << true;
    QTest::newRow("a sentence") << QStringLiteral("The cat sleeps on the sofa.") << true << false;
}

void tst_PopupTranslator::dictionaryEntryBelowTheTranslation()
{
    QFETCH(QString, text);
    QFETCH(bool, serviceAnswers);
    QFETCH(bool, entry);
    // Dictionaries are read from the test fixtures; the guard resets the folders to none
    // afterwards.
    SetDictionaryFolders({QStringLiteral(RAVOZUV_DICTIONARY_FIXTURES)});
    const auto restore = qScopeGuard([] { SetDictionaryFolders({}); });
    TPopupFixture f;
    f.service.Enqueue(serviceAnswers ? TFakeReply::Json(Sentences({QStringLiteral("chat")}))
                                     : TFakeReply::WithStatus(503, "Service Unavailable"));
    f.popup.TranslateText(text);
    TfrmPopup* popup = f.waitForOutcome();
    QVERIFY(popup);
    QCOMPARE(popup->labEntry->isVisible(), entry);
    // In the row without a service, "chat" can only come from the dictionary.
    if (entry)
        QVERIFY2(popup->labEntry->text().contains(QLatin1String("chat")),
                 qPrintable(popup->labEntry->text()));
}

int main(int argc, char** argv)
{
    // The program's application type is made before the test object, as the pop-ups and the main
    // window need an application.
    TApplication app(argc, argv);
    tst_PopupTranslator test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_popuptranslator.moc"
