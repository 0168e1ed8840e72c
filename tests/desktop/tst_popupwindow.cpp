/*
 * Checks the translation pop-up on an 800 × 600 screen: its window flags, the ways it closes, the
 * Copy, Listen and Open buttons, failures, long translations and progress, the clipboard notice,
 * and its texts in every language file. ShownPopup builds each pop-up on the heap and shows it by
 * the pointer with a short source text. Tests keep it in a QPointer, which turns null when the
 * pop-up deletes itself after closing. Tests that don't close it delete it themselves. Tests that
 * touch CurrentLangFile clear it again, so later tests read the pop-up's built-in English texts.
 */
#include "CurrentLanguage.h"
#include "LangFile.h"
#include "TestProgramDir.h"
#include "frm_Popup.h"
#include "smlLangRes.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

namespace {

// The only screen handed to PlaceByPointer; tests check that the pop-up's geometry stays inside it
// whatever the pointer's position.
const QRect Screen(0, 0, 800, 600);

// A pop-up shown by the pointer on a screen of 800 × 600 pixels; it deletes itself on close.
TfrmPopup* ShownPopup(const QPoint& pointer = QPoint(100, 100))
{
    // Made with new, not on the stack, because closing deletes it; callers that never close it
    // must delete it.
    auto* popup = new TfrmPopup;
    popup->ShowSource(QStringLiteral("The cat sleeps."), false);
    popup->PlaceByPointer(pointer, {Screen});
    popup->show();
    return popup;
}

} // namespace

class TestPopupWindow : public QObject
{
    Q_OBJECT
private slots:
    void isAFramelessToolAboveTheOthers();
    void escapeAndCloseClose_data();
    void escapeAndCloseClose();
    void copyPutsTheTranslationOnTheClipboard_data();
    void copyPutsTheTranslationOnTheClipboard();
    void listenOnlyWithSpeech();
    void openAsksForTheMainWindow();
    void failureShownWhole();
    void longTranslationScrollsInsideTheScreen();
    void progressOfALongText();
    void saysWhenTheClipboardIsTranslated();
    void focusElsewhereCloses();
    void speaksTheInterfaceLanguage();
    void everyLanguageFileHasItsTexts_data();
    void everyLanguageFileHasItsTexts();
};

void TestPopupWindow::isAFramelessToolAboveTheOthers()
{
    TfrmPopup popup;
    const Qt::WindowFlags flags = popup.windowFlags();
    QVERIFY((flags & Qt::WindowType_Mask) == Qt::Tool);
    QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
}

void TestPopupWindow::escapeAndCloseClose_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Escape") << true;
    QTest::newRow("Close") << false;
}

void TestPopupWindow::escapeAndCloseClose()
{
    QFETCH(bool, escape);
    // A QPointer rather than a raw pointer, so the self-deletion after closing can be awaited
    // without touching freed memory.
    QPointer<TfrmPopup> popup = ShownPopup();
    QSignalSpy closed(popup.data(), &TfrmPopup::Closed);
    if (escape)
        QTest::keyClick(popup.data(), Qt::Key_Escape);
    else
        QTest::mouseClick(popup->btnClose, Qt::LeftButton);
    // Closed is counted right after the key or click, before the deferred deletion that
    // QTRY_VERIFY waits for below.
    QCOMPARE(closed.count(), 1);
    QTRY_VERIFY(popup.isNull()); // deleted once closed
}

void TestPopupWindow::copyPutsTheTranslationOnTheClipboard_data()
{
    QTest::addColumn<bool>("key");
    QTest::newRow("Copy") << false;
    QTest::newRow("Ctrl+C") << true;
}

void TestPopupWindow::copyPutsTheTranslationOnTheClipboard()
{
    QFETCH(bool, key);
    // The clipboard starts with a different text, so the final comparison can only pass if the
    // copy really wrote the translation.
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    QPointer<TfrmPopup> popup = ShownPopup();
    QVERIFY(!popup->btnCopy->isEnabled()); // nothing to copy yet
    // The test expects a shown translation to fill the engine label and to enable Copy, which was
    // disabled while only the source was shown.
    popup->ShowTranslation(QStringLiteral("Le chat dort."), QStringLiteral("Google"));
    QCOMPARE(popup->labEngine->text(), QStringLiteral("Google"));
    if (key)
        QTest::keyClick(popup.data(), Qt::Key_C, Qt::ControlModifier);
    else
        QTest::mouseClick(popup->btnCopy, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Le chat dort."));
    delete popup;
}

void TestPopupWindow::listenOnlyWithSpeech()
{
    QPointer<TfrmPopup> popup = ShownPopup();
    // Listen stays hidden until speech is reported as available.
    QVERIFY(popup->btnListen->isHidden());
    // Availability is set before the translation is shown, and the button is expected visible only
    // once both are done.
    popup->SetListenAvailable(true);
    popup->ShowTranslation(QStringLiteral("Le chat dort."), QStringLiteral("Google"));
    QVERIFY(popup->btnListen->isVisible());
    QSignalSpy listen(popup.data(), &TfrmPopup::ListenClicked);
    QTest::mouseClick(popup->btnListen, Qt::LeftButton);
    QCOMPARE(listen.count(), 1);
    delete popup;
}

void TestPopupWindow::openAsksForTheMainWindow()
{
    QPointer<TfrmPopup> popup = ShownPopup();
    QSignalSpy open(popup.data(), &TfrmPopup::OpenClicked);
    QTest::mouseClick(popup->btnOpen, Qt::LeftButton);
    QCOMPARE(open.count(), 1);
    delete popup;
}

void TestPopupWindow::failureShownWhole()
{
    const QString message = QStringLiteral(
        "The LibreTranslate server could not be reached (HTTP 502). Check that the server runs, "
        "its address in Options › Service and the proxy settings, then translate again; the "
        "server may also refuse connections from this computer.");
    QPointer<TfrmPopup> popup = ShownPopup(QPoint(790, 590)); // bottom right: grows upwards
    popup->ShowFailure(message, QStringLiteral("unreachable: detail"), QStringLiteral("Server"));
    QCOMPARE(popup->labTranslation->text(), message);
    QVERIFY(popup->labTranslation->wordWrap());
    // QTRY_VERIFY because the word-wrapped label may only reach its final height after the layout
    // settles; heightForWidth is the height the whole message needs at the label's present width.
    QTRY_VERIFY(popup->labTranslation->height() >=
                popup->labTranslation->heightForWidth(popup->labTranslation->width()));
    QVERIFY(Screen.contains(popup->geometry()));
    // The short message goes in the label, the detail only in its tooltip.
    QCOMPARE(popup->labTranslation->toolTip(), QStringLiteral("unreachable: detail"));
    // A failure leaves nothing to copy, so Copy stays disabled.
    QVERIFY(!popup->btnCopy->isEnabled());
    delete popup;
}

void TestPopupWindow::longTranslationScrollsInsideTheScreen()
{
    QString text;
    // 200 copies of a 56-character sentence give 11,200 characters, far more than fits on the
    // 600-pixel screen.
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("Une phrase assez longue pour remplir une ligne entière. ");
    QPointer<TfrmPopup> popup = ShownPopup(QPoint(400, 300));
    popup->ShowTranslation(text, QStringLiteral("Google"));
    QVERIFY(Screen.contains(popup->geometry()));
    // The scroll area may exceed MaxTranslationHeight by at most one pixel.
    QVERIFY(popup->sbTranslation->height() <= TfrmPopup::MaxTranslationHeight + 1);
    // The label keeps the whole text; the length is handled by scrolling, not by cutting the text.
    QCOMPARE(popup->labTranslation->text(), text);
    delete popup;
}

void TestPopupWindow::progressOfALongText()
{
    QPointer<TfrmPopup> popup = ShownPopup();
    popup->ShowProgress(0, 1);
    QVERIFY(popup->pbProgress->isHidden()); // one request: nothing to follow
    // ShowProgress(done, total) becomes the bar's value and maximum, here 1 of 3.
    popup->ShowProgress(1, 3);
    QVERIFY(popup->pbProgress->isVisible());
    QCOMPARE(popup->pbProgress->value(), 1);
    QCOMPARE(popup->pbProgress->maximum(), 3);
    popup->ShowTranslation(QStringLiteral("fini"), QStringLiteral("Google"));
    // A finished translation hides the bar again.
    QVERIFY(popup->pbProgress->isHidden());
    delete popup;
}

void TestPopupWindow::saysWhenTheClipboardIsTranslated()
{
    QPointer<TfrmPopup> popup = ShownPopup();
    QVERIFY(popup->labNotice->isHidden());
    // The second argument marks the text as taken from the clipboard, which shows the notice.
    popup->ShowSource(QStringLiteral("line 1\nline 2\nline 3\nline 4"), true);
    QVERIFY(popup->labNotice->isVisible());
    QCOMPARE(popup->labNotice->text(),
             QStringLiteral("Nothing was selected: this is the clipboard's text."));
    // The four-line source is shown as its first three lines followed by an ellipsis (U+2026).
    QCOMPARE(popup->labSource->text(), QStringLiteral("line 1\nline 2\nline 3") + QChar(0x2026));
    delete popup;
}

void TestPopupWindow::focusElsewhereCloses()
{
    // A second window that can take the activation from the pop-up.
    QWidget other;
    other.setGeometry(500, 400, 100, 100);
    other.show();
    QPointer<TfrmPopup> popup = ShownPopup();
    QSignalSpy activated(popup.data(), &TfrmPopup::Activated);
    popup->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(popup.data()));
    QCOMPARE(activated.count(), 1);
    // Activating the other window makes the pop-up lose focus; it is then expected to close and
    // delete itself, which QTRY_VERIFY waits for.
    other.activateWindow();
    QTRY_VERIFY(popup.isNull());
}

void TestPopupWindow::speaksTheInterfaceLanguage()
{
    TestProgramDir program;
    QFile french(QStringLiteral(RAVOZUV_LANGUAGES_DIR "/French.lng"));
    QVERIFY(french.open(QIODevice::ReadOnly));
    // The French file is copied into the Languages folder of the test's program folder, which the
    // relative path below names.
    program.write(QStringLiteral("Languages/French.lng"), french.readAll());
    CurrentLangFile = QStringLiteral("./Languages/French.lng");
    // The guard clears CurrentLangFile even when a QCOMPARE fails and returns early, so later
    // tests don't run in French.
    const auto restore = qScopeGuard([] { CurrentLangFile.clear(); });
    TfrmPopup popup;
    // Texts are checked after ApplyLanguage, which reads them from the current language file.
    popup.ApplyLanguage();
    QCOMPARE(popup.btnCopy->text(), QStringLiteral("Copier"));
    QCOMPARE(popup.btnClose->text(), QStringLiteral("Fermer"));
    // The clipboard notice is also read from the language file, not only the button captions.
    popup.ShowSource(QStringLiteral("x"), true);
    QCOMPARE(popup.labNotice->text(),
             QStringLiteral("Rien n'était sélectionné : voici le texte du presse-papiers."));
}

void TestPopupWindow::everyLanguageFileHasItsTexts_data()
{
    QTest::addColumn<QString>("name");
    // One row per language file in the languages folder of the sources.
    for (const char* name : {"English", "French", "Chinese-Simp", "Chinese-Trad"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestPopupWindow::everyLanguageFileHasItsTexts()
{
    QFETCH(QString, name);
    const TLangFile file =
        TLangFile::Load(QStringLiteral(RAVOZUV_LANGUAGES_DIR "/") + name + QStringLiteral(".lng"));
    TfrmPopup popup;
    // The keys the pop-up reads, as "Section/Key"; the two checks make sure the notice and the
    // Open caption are among them.
    const QStringList keys = LanguageKeysRead(&popup);
    QVERIFY(keys.contains(QStringLiteral("TfrmPopup/strFromClipboard")));
    QVERIFY(keys.contains(QStringLiteral("TfrmPopup/btnOpen_Caption")));
    QStringList missing;
    for (const QString& entry : keys) {
        // section(u'/', 1) keeps everything after the first slash: "TfrmPopup/btnOpen_Caption"
        // gives section "TfrmPopup" and key "btnOpen_Caption".
        const QString key = entry.section(u'/', 1);
        // Keys containing "_Font" are skipped; every other key must have non-empty text in the
        // file.
        if (!key.contains(QLatin1String("_Font")) &&
            file.Read(entry.section(u'/', 0, 0), key).isEmpty())
            missing.append(key);
    }
    // On failure the message names every key still missing, joined by commas.
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
}

QTEST_MAIN(TestPopupWindow)
#include "tst_popupwindow.moc"
