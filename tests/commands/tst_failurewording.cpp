// The wording of a failure, for every kind, engine and shipped language: the cause, the status
// with the service's own words quoted, a full stop, then the remedy, all from the language file;
// the status bar cuts a long cause with "…", its tool-tip and its box hold the whole text.
#include "CauseLabel.h"
#include "CommandsFixture.h"
#include "EngineRegistry.h"
#include "FailureMessages.h"
#include "LangFile.h"
#include "Publisher.h"
#include "frm_Options.h"
#include "smlLangRes.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <map>

// Lets TFailureKind be a data column.
Q_DECLARE_METATYPE(TFailureKind)

namespace {

// The shipped languages; initTestCase builds windows for each, and wording_data makes rows for
// each.
const QStringList Languages{QStringLiteral("English"), QStringLiteral("French"),
                            QStringLiteral("Chinese-Simp"), QStringLiteral("Chinese-Trad")};

QByteArray ShippedFile(const QString& language)
{
    QFile file(QStringLiteral(RAVOZUV_LANGUAGES_SOURCE_DIR "/") + language +
               QStringLiteral(".lng"));
    // An unreadable file gives empty bytes, which initTestCase rejects language by language.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The key names FailureMessages gives each kind and engine.
QString KindKey(TFailureKind kind)
{
    QString name = FailureKindName(kind); // "rate-limited" → "RateLimited"
    QString key;
    // Each hyphen-separated part gets its first letter upper-cased; a name without hyphens is only
    // capitalised.
    for (const QString& part : name.split(QLatin1Char('-')))
        key += part.left(1).toUpper() + part.mid(1);
    return key;
}

QString EngineKey(const QString& engineId)
{
    // Only DeepL and LibreTranslate have their own key part. The Google engines get an empty one
    // and use the kind's texts alone.
    if (engineId == EngineIds::DeepL)
        return QStringLiteral("DeepL");
    if (engineId == EngineIds::LibreTranslate)
        return QStringLiteral("LibreTranslate");
    return QString();
}

// A failure as each kind arrives: with a status and the service's words, or without an answer.
TTranslationFailure FailureOf(TFailureKind kind)
{
    // Kinds in this map arrive with an HTTP status and the reason "Quota exceeded". Any other kind
    // keeps the default HttpStatus and no reason, like a failure that got no answer.
    static const std::map<TFailureKind, int> statuses{
        {TFailureKind::Refused, 403},       {TFailureKind::KeyRefused, 403},
        {TFailureKind::QuotaExceeded, 456}, {TFailureKind::RateLimited, 429},
        {TFailureKind::TooLong, 413},       {TFailureKind::ServerError, 503},
        {TFailureKind::BadStatus, 404}};
    TTranslationFailure failure;
    failure.Kind = kind;
    const auto status = statuses.find(kind);
    if (status != statuses.end()) {
        failure.HttpStatus = status->second;
        // The same reason for every status keeps the quoted part that wording() expects fixed.
        failure.Reason = QStringLiteral("Quota exceeded");
    }
    failure.Detail = QStringLiteral("detail of the failure");
    return failure;
}

} // namespace

class tst_FailureWording : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramDir> dir;
    // Held by pointer so the folder and the recorder last the whole test case and are torn down in
    // cleanupTestCase in a set order.
    std::unique_ptr<MessageRecorder> messages;
    // One main window and one Options window per language, keyed by the language name.
    std::map<QString, std::unique_ptr<TfrmMain>> mains;
    std::map<QString, std::unique_ptr<TfrmOptions>> options;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void wording_data();
    void wording();
    void theDesignedExample();
    void longCauseIsCutAndWholeInItsBox();
};

void tst_FailureWording::initTestCase()
{
    dir = std::make_unique<TestProgramDir>();
    messages = std::make_unique<MessageRecorder>();
    for (const QString& language : Languages) {
        const QByteArray shipped = ShippedFile(language);
        QVERIFY2(!shipped.isEmpty(), qPrintable(language));
        dir->write(QStringLiteral("Languages/") + language + QStringLiteral(".lng"), shipped);
    }
    // The ini is rewritten before each pair of windows is created, so each pair reads the display
    // language written just before it.
    for (const QString& language : Languages) {
        dir->write(QStringLiteral("Ravozuv.ini"),
                   "[General]\nDisplayLanguage=" + language.toUtf8() + "\n");
        mains[language].reset(TfrmRoot::Create<TfrmMain>());
        options[language].reset(TfrmRoot::Create<TfrmOptions>());
    }
    // Loading every language must record no message.
    QVERIFY(messages->all().isEmpty());
}

void tst_FailureWording::cleanupTestCase()
{
    // Windows are destroyed before the recorder and the folder they depend on.
    options.clear();
    mains.clear();
    messages.reset();
    dir.reset();
}

void tst_FailureWording::wording_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("engine");
    QTest::addColumn<TFailureKind>("kind");
    for (const QString& language : Languages) {
        for (const QString& engine : {EngineIds::GoogleClassic, EngineIds::GoogleWeb,
                                      EngineIds::DeepL, EngineIds::LibreTranslate}) {
            // Walks every kind by its integer value from Unreachable to Misconfigured, so these
            // must stay the enum's first and last, with no gaps between them.
            for (int k = int(TFailureKind::Unreachable); k <= int(TFailureKind::Misconfigured);
                 ++k) {
                const auto kind = TFailureKind(k);
                QTest::addRow("%s, %s, %s", qPrintable(language), qPrintable(engine),
                              qPrintable(FailureKindName(kind)))
                    << language << engine << kind;
            }
        }
    }
}

void tst_FailureWording::wording()
{
    QFETCH(QString, language);
    QFETCH(QString, engine);
    QFETCH(TFailureKind, kind);
    const TLangFile file = TLangFile::Parse(ShippedFile(language));
    const TTranslationFailure failure = FailureOf(kind);
    const QString kindKey = KindKey(kind);
    for (const QString& section : {QStringLiteral("TfrmMain"), QStringLiteral("TfrmOptions")}) {
        // The engine's own texts where the file has them, else the kind's; both must be there.
        const QString own = kindKey + EngineKey(engine);
        // The engine-specific suffix is used only when the engine has a key and the file has a
        // strCause for it. For example, DeepL with QuotaExceeded uses QuotaExceededDeepL if
        // present, and QuotaExceeded otherwise.
        const QString suffix =
            !EngineKey(engine).isEmpty() &&
                    !file.Read(section, QStringLiteral("strCause") + own).isEmpty()
                ? own
                : kindKey;
        const QString cause = file.Read(section, QStringLiteral("strCause") + suffix);
        const QString remedy = file.Read(section, QStringLiteral("strRemedy") + suffix);
        QVERIFY2(!cause.isEmpty() && !remedy.isEmpty(), qPrintable(section + u' ' + suffix));
        // U+3002 is the ideographic full stop that the Chinese files end with.
        QVERIFY2(remedy.endsWith(QLatin1Char('.')) || remedy.endsWith(QChar(0x3002)),
                 qPrintable(remedy));
        // The cause carries no full stop of its own, because one is added after the status.
        QVERIFY(!cause.endsWith(QLatin1Char('.')));
        QString expected = cause;
        // For Refused this gives cause + ` (HTTP 403, "Quota exceeded").`; a kind without a status
        // gives just cause + ".".
        if (failure.HttpStatus > 0)
            expected += QStringLiteral(" (HTTP %1, \"Quota exceeded\")").arg(failure.HttpStatus);
        expected += QLatin1Char('.');

        // The words come from the window whose section is being checked, which initTestCase loaded
        // in this language.
        const TsmlMsgLangRes& words = section == QLatin1String("TfrmMain")
                                          ? *mains[language]->smlMsgLangRes1
                                          : *options[language]->smlMsgLangRes1;
        QCOMPARE(FailureMessages::Cause(failure, words, engine), expected);
        QCOMPARE(FailureMessages::CauseAndRemedy(failure, words, engine),
                 expected + QLatin1Char(' ') + remedy);
    }
    // The engine's own texts are the same in both windows' sections.
    for (const QString& prefix : {QStringLiteral("strCause"), QStringLiteral("strRemedy")}) {
        // For a Google engine EngineKey is empty, so this compares the kind's generic texts across
        // the two sections.
        const QString key = prefix + kindKey + EngineKey(engine);
        QCOMPARE(file.Read(QStringLiteral("TfrmOptions"), key),
                 file.Read(QStringLiteral("TfrmMain"), key));
    }
}

void tst_FailureWording::theDesignedExample()
{
    // The reason ends in a full stop, yet the expected text quotes it without one.
    TTranslationFailure failure{TFailureKind::QuotaExceeded, 456, QStringLiteral("Quota exceeded."),
                                QStringLiteral("HTTP/1.1 456 Quota Exceeded")};
    QCOMPARE(FailureMessages::CauseAndRemedy(
                 failure, *mains[QStringLiteral("English")]->smlMsgLangRes1, EngineIds::DeepL),
             QStringLiteral("The DeepL key's monthly quota is used up (HTTP 456, \"Quota "
                            "exceeded\"). Wait for the next period or use another key."));
    QCOMPARE(FailureMessages::CauseAndRemedy(
                 failure, *mains[QStringLiteral("French")]->smlMsgLangRes1, EngineIds::DeepL),
             QStringLiteral("Le quota mensuel de la cl\u00E9 DeepL est \u00E9puis\u00E9 (HTTP 456, "
                            "\"Quota exceeded\"). Attendez la p\u00E9riode suivante ou utilisez "
                            "une autre cl\u00E9."));
    // A reason that only repeats the status, and one spread over lines.
    failure.Reason = QStringLiteral("456");
    // A reason that is just the status number is left out, leaving "(HTTP 456).".
    QVERIFY(FailureMessages::Cause(failure, *mains[QStringLiteral("English")]->smlMsgLangRes1,
                                   EngineIds::DeepL)
                .endsWith(QStringLiteral("(HTTP 456).")));
    // A line break and the spaces after it collapse into one space inside the quote.
    failure.Reason = QStringLiteral("Quota\r\n  exceeded");
    QVERIFY(FailureMessages::Cause(failure, *mains[QStringLiteral("English")]->smlMsgLangRes1,
                                   EngineIds::DeepL)
                .endsWith(QStringLiteral("(HTTP 456, \"Quota exceeded\").")));
}

// Through the window: a refusal in French with a long message from the server.
void tst_FailureWording::longCauseIsCutAndWholeInItsBox()
{
    // Default fixture: no ini, with the busy bundle copied in.
    TCommandsFixture f;
    f.dir.write(QStringLiteral("Languages/French.lng"), ShippedFile(QStringLiteral("French")));
    f.dir.write(QStringLiteral("Ravozuv.ini"), "[General]\nDisplayLanguage=French\n");
    f.window->ResolveLanguageFile();
    f.window->ApplyLanguage();
    // One queued 429 reply makes the translation fail as rate-limited, as the tool-tip check below
    // confirms.
    f.service.Enqueue(TFakeReply::WithStatus(429, "Too Many Requests From Your Network Today"));
    SetPaneText(f.source(), QStringLiteral("Hello"));
    // click returns only once the translation has ended.
    f.click(f.window->btnTranslate);
    TCauseLabel* panel = f.window->BarPanel;
    const QString whole = QStringLiteral(
        "Le service a refus\u00E9 la demande : trop de demandes (HTTP 429, \"Too Many Requests "
        "From Your Network Today\"). Patientez un moment, ou choisissez un autre service dans "
        "Options.");
    QTRY_COMPARE(panel->text(), whole);
    // The panel is narrower than the text: it ends in "…" and keeps to the window.
    QVERIFY(panel->width() <= f.window->width());
    const QString shown = panel->ElidedText();
    QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
    // Dropping the final ellipsis leaves a prefix of the whole text.
    QVERIFY(whole.startsWith(shown.chopped(1)));
    // The elided text fits the panel's contents width in the panel's own font.
    QVERIFY(panel->fontMetrics().horizontalAdvance(shown) <= panel->contentsRect().width());
    // The tool-tip: cause, remedy and the technical detail.
    QVERIFY(panel->toolTip().contains(QStringLiteral("Patientez un moment")));
    QVERIFY(panel->toolTip().contains(QStringLiteral("rate-limited: HTTP/1.1 429")));
    // A wider window shows more of it.
    f.window->resize(1600, 600);
    // After the resize the panel elides again and shows more characters.
    QTRY_VERIFY(panel->ElidedText().size() > shown.size());

    // A click opens the box with the whole text; Copy puts it on the clipboard.
    QTest::mouseClick(panel, Qt::LeftButton);
    QDialog* box = panel->Box();
    QVERIFY(box);
    QVERIFY(box->isVisible());
    // The box is modeless, so the window stays usable while it is open.
    QVERIFY(!box->isModal());
    QCOMPARE(box->windowTitle(), QStringLiteral("Ce qui s'est pass\u00E9"));
    const QString boxText = box->findChild<QPlainTextEdit*>()->toPlainText();
    QVERIFY(boxText.startsWith(whole));
    QVERIFY(boxText.contains(QStringLiteral("rate-limited: HTTP/1.1 429")));
    auto* copy = box->findChild<QPushButton*>(QStringLiteral("CauseCopy"));
    QCOMPARE(copy->text(), QStringLiteral("&Copier"));
    // Cleared first so that old clipboard contents cannot pass the comparison.
    QApplication::clipboard()->clear();
    QTest::mouseClick(copy, Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), boxText);
    QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("CauseClose")), Qt::LeftButton);
    // QTRY_ because the box may go away only after the event loop has run.
    QTRY_VERIFY(!panel->Box());

    // The notice again: nothing to open.
    f.service.Enqueue(TFakeReply::DjAnswer({QStringLiteral("Bonjour")}));
    f.click(f.window->btnTranslate);
    // A successful translation replaces the failure with Publisher::Notice.
    QTRY_COMPARE(panel->text(), Publisher::Notice);
    QTest::mouseClick(panel, Qt::LeftButton);
    // Clicking the notice opens no box, and the notice has no tool-tip.
    QVERIFY(!panel->Box());
    QCOMPARE(panel->toolTip(), QString());
}

QTEST_MAIN(tst_FailureWording)
#include "tst_failurewording.moc"
