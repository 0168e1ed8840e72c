// The Options dialog's Service page: the engine, the Google client and the Check button.
#include "FailureMessages.h"
#include "FakeService.h"
#include "IniFile.h"
#include "MessageRecorder.h"
#include "Params.h"
#include "TestProgramDir.h"
#include "frm_Options.h"
#include "smlLangRes.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

// Each test gets a fresh program folder, message recorder and fake service from init, and cleanup
// drops them in reverse order, so no test sees another's settings file, messages or requests.
class TestOptionsService : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramDir> program;
    // Collects the messages the dialog raises; tests expect it to stay empty when a Check answers
    // inside the dialog.
    std::unique_ptr<MessageRecorder> messages;
    // Local fake server that answers the dialog's Check requests; it keeps every raw request so
    // tests can read back the method, path, query and form.
    std::unique_ptr<TFakeService> service;

    // The caller owns the dialog. ServiceUrl is set before show, so every Check goes to the fake
    // service; the Service tab is made current so its controls are visible to clicks and to
    // isVisible checks.
    std::unique_ptr<TfrmOptions> open()
    {
        std::unique_ptr<TfrmOptions> dialog(TfrmRoot::Create<TfrmOptions>());
        dialog->ServiceUrl = service->BaseUrl();
        dialog->show();
        // A window that never gets exposed only raises a warning here; the test goes on, and its
        // own checks decide whether it passes.
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            qWarning("dialog not exposed");
        dialog->PageControl1->setCurrentWidget(dialog->tsService);
        return dialog;
    }

    // Reads one key from the Service section of the settings file; the tests expect an empty
    // string when the key was never written.
    static QString Stored(const QString& key)
    {
        return IniReadString(IniFileName, IniKeys::Service, key);
    }

private slots:
    // The dialog reads Params when it is created, so Params is reset to its defaults before any
    // dialog opens; a value set by an earlier test therefore never carries over.
    void init()
    {
        program = std::make_unique<TestProgramDir>();
        messages = std::make_unique<MessageRecorder>();
        service = std::make_unique<TFakeService>();
        // The Google route lets the fake service answer a Check of "Hello" with "Bonjour", which
        // most tests expect.
        service->SetRoute(GoogleRoute());
        Params = TParams();
        Params.NoProxy = true;
    }
    void cleanup()
    {
        service.reset();
        messages.reset();
        program.reset();
    }

    // The Service page is the third tab, index 2. The test also checks that no control on it is
    // clipped and that the classic Google engine is chosen by default.
    void pageFitsTheDialog()
    {
        const auto dialog = open();
        QCOMPARE(dialog->PageControl1->tabText(2), QStringLiteral("Service"));
        QCOMPARE(dialog->PageControl1->size(), QSize(438, 226));
        for (QWidget* control : dialog->tsService->findChildren<QWidget*>()) {
            // mapTo gives a nested control's position relative to the page, so the bounds are in
            // the same coordinates as tsService->rect(); a failure names the control that sticks
            // out.
            const QRect bounds(control->mapTo(dialog->tsService, QPoint(0, 0)), control->size());
            QVERIFY2(dialog->tsService->rect().contains(bounds), qPrintable(control->objectName()));
        }
        QVERIFY(dialog->rbGoogleClassic->isChecked());
        QCOMPARE(dialog->rbGoogleWeb->text(), QStringLiteral("Google (current web request)"));
    }

    // Checking with the web engine sends one POST to /translate_a/single with dj=1, client=at and
    // the form field q=Hello, and shows the answer in labCheckResult.
    void checkTranslatesHelloWithThePage()
    {
        const auto dialog = open();
        QTest::mouseClick(dialog->rbGoogleWeb, Qt::LeftButton);
        QTest::mouseClick(dialog->btnCheck, Qt::LeftButton);
        QCOMPARE(dialog->labCheckResult->text(), QStringLiteral("Bonjour"));
        QCOMPARE(service->RequestCount(), 1);
        const QByteArray request = service->Requests().at(0);
        QCOMPARE(FakeRequest::Method(request), QByteArray("POST"));
        QCOMPARE(FakeRequest::Path(request), QByteArray("/translate_a/single"));
        QCOMPARE(FakeRequest::QueryValue(request, "dj"), QStringLiteral("1"));
        QCOMPARE(FakeRequest::QueryValue(request, "client"), QStringLiteral("at"));
        QCOMPARE(FakeRequest::FormValue(request, "q"), QStringLiteral("Hello"));
        QVERIFY(dialog->isVisible()); // the answer shows inside the dialog
        // Checking writes nothing; closing does.
        QCOMPARE(Stored(IniKeys::Engine), QString());
        // Nothing goes to the message recorder; the Check reports only through the label.
        QVERIFY(messages->all().isEmpty());
    }

    // The Check takes the client typed on the page without saving it first.
    void checkUsesTheClientOnThePage()
    {
        const auto dialog = open();
        dialog->rbGoogleWeb->setChecked(true);
        dialog->edtGoogleClient->setText(QStringLiteral("dict-chrome-ex"));
        QTest::mouseClick(dialog->btnCheck, Qt::LeftButton);
        QCOMPARE(FakeRequest::QueryValue(service->Requests().at(0), "client"),
                 QStringLiteral("dict-chrome-ex"));
        // The classic engine: the designed request.
        dialog->rbGoogleClassic->setChecked(true);
        QTest::mouseClick(dialog->btnCheck, Qt::LeftButton);
        // The classic engine sends a GET with client=o and the fixed text Hello from en to fr; the
        // request's first line must match exactly.
        QVERIFY(service->Requests().at(1).startsWith(
            "GET /translate_a/t?client=o&text=Hello&sl=en&tl=fr HTTP/1.1\r\n"));
        QCOMPARE(dialog->labCheckResult->text(), QStringLiteral("Bonjour"));
    }

    // With no route set, every request gets the UnusualTraffic reply. The label shows the cause
    // with its status, HTTP 429, and the tooltip carries the technical detail.
    void checkShowsTheCause()
    {
        service->SetRoute({});
        service->SetDefaultReply(TFakeReply::UnusualTraffic());
        const auto dialog = open();
        QTest::mouseClick(dialog->btnCheck, Qt::LeftButton);
        QCOMPARE(dialog->labCheckResult->text(),
                 QStringLiteral("The service refused the request: too many requests (HTTP 429, "
                                "\"Too Many Requests\")."));
        QVERIFY(dialog->labCheckResult->toolTip().contains(QStringLiteral("rate-limited")));
        // A proxy port that is no number: the settings cannot work, and nothing is sent.
        service->ClearRequests();
        dialog->rbManuallyProxy->setChecked(true);
        dialog->edtAddress->setText(QStringLiteral("127.0.0.1"));
        dialog->edtPort->setText(QStringLiteral("80a"));
        QTest::mouseClick(dialog->btnCheck, Qt::LeftButton);
        QCOMPARE(dialog->labCheckResult->text(),
                 QStringLiteral("The connection settings cannot work."));
        // Zero requests: the unusable port "80a" is caught before anything is sent.
        QCOMPARE(service->RequestCount(), 0);
    }

    // OK stores the engine and the trimmed client, so " gtx " is stored as "gtx". ReadParams reads
    // both back, while Engine and General/Translator stay 0: the service settings leave the other
    // translator settings as they were.
    void closeStoresTheServiceAfterTheOthers()
    {
        const auto dialog = open();
        dialog->rbGoogleWeb->setChecked(true);
        dialog->edtGoogleClient->setText(QStringLiteral(" gtx "));
        QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
        QCOMPARE(Stored(IniKeys::Engine), QStringLiteral("google-web"));
        QCOMPARE(Stored(IniKeys::GoogleClient), QStringLiteral("gtx"));
        TParams read;
        ReadParams(read, IniFileName);
        QCOMPARE(read.ServiceEngine, QStringLiteral("google-web"));
        QCOMPARE(read.GoogleClient, QStringLiteral("gtx"));
        QCOMPARE(read.Engine, 0);
        QCOMPARE(IniReadInteger(IniFileName, IniKeys::General, IniKeys::Translator), 0);
    }

    void serviceWritesFollowTheNine()
    {
        const auto dialog = open();
        // The file is removed after the dialog has opened, so the save starts from a settings file
        // without a Service section.
        QVERIFY(QFile::remove(IniFileName));
        // The default choice on a file without the section writes nothing of it.
        QList<QByteArray> snapshots;
        // Takes a copy of the settings file after each committed write, so the order of the writes
        // can be read from the list. The lambda refers to the local list, so the hook is removed
        // again once the saves of interest are done.
        SetIniWriteHook([&](TIniWriteStage stage) {
            if (stage == TIniWriteStage::Committed)
                snapshots.append(program->read(QStringLiteral("Ravozuv.ini")));
        });
        dialog->SaveSettings();
        // With the default engine the save makes 9 commits, and none of them adds a Service
        // section.
        QCOMPARE(snapshots.size(), 9);
        QVERIFY(!snapshots.last().contains("[Service]"));
        snapshots.clear();
        dialog->rbGoogleWeb->setChecked(true);
        dialog->edtGoogleClient->setText(QStringLiteral("at"));
        dialog->SaveSettings();
        SetIniWriteHook(nullptr);
        // The web choice adds two commits to the nine: index 8 is still the last of the other
        // settings, index 9 adds Engine and index 10 adds GoogleClient. The service section is
        // written last, one key per commit, engine first.
        QCOMPARE(snapshots.size(), 11);
        QVERIFY(!snapshots[8].contains("[Service]"));
        QVERIFY(snapshots[9].endsWith("[Service]\nEngine=google-web\n"));
        QVERIFY(snapshots[10].endsWith("[Service]\nEngine=google-web\nGoogleClient=at\n"));
        // Back to the default: written, since the file holds another choice.
        snapshots.clear();
        QTest::mouseClick(dialog->btnDefault, Qt::LeftButton);
        dialog->SaveSettings();
        // The default engine is written as google-classic because the file already holds
        // google-web; the default client is read back as empty.
        QCOMPARE(Stored(IniKeys::Engine), QStringLiteral("google-classic"));
        QCOMPARE(Stored(IniKeys::GoogleClient), QString());
    }

    // Every kind of failure has words of its own, a cause and a remedy; the status is named.
    void everyKindHasItsCause()
    {
        // The language resource is parented to a local widget, and its MsgList is set to the
        // built-in defaults, so each text checked below is a built-in one.
        QWidget owner;
        TsmlMsgLangRes texts(&owner);
        texts.MsgList = FailureMessages::Defaults();
        QStringList causes;
        // Walks every kind from Unreachable through Misconfigured. Each cause must end with a
        // period, and cause plus remedy must be more than 5 characters longer than the cause
        // alone.
        for (int kind = int(TFailureKind::Unreachable); kind <= int(TFailureKind::Misconfigured);
             ++kind) {
            TTranslationFailure failure;
            failure.Kind = TFailureKind(kind);
            const QString cause = FailureMessages::Cause(failure, texts);
            QVERIFY2(cause.endsWith(QLatin1Char('.')), qPrintable(cause));
            QVERIFY(FailureMessages::CauseAndRemedy(failure, texts).size() > cause.size() + 5);
            causes.append(cause);
        }
        causes.removeDuplicates();
        // After removing duplicates the count must still be Misconfigured + 1, one distinct cause
        // per kind; this holds only if the loop began at 0.
        QCOMPARE(causes.size(), int(TFailureKind::Misconfigured) + 1);
        // A failure with a status names that status in its cause; Technical gives the kind's tag,
        // "too-long: ", followed by the raw Detail.
        TTranslationFailure tooLong;
        tooLong.Kind = TFailureKind::TooLong;
        tooLong.HttpStatus = 414;
        tooLong.Detail = QStringLiteral("HTTP/1.1 414 URI Too Long");
        QCOMPARE(FailureMessages::Cause(tooLong, texts),
                 QStringLiteral("The service refused the text as too long (HTTP 414)."));
        QCOMPARE(FailureMessages::Technical(tooLong),
                 QStringLiteral("too-long: HTTP/1.1 414 URI Too Long"));
    }

    // A result describes the settings it was made with: a change to the engine, any of its
    // fields or the proxy clears it at once.
    void checkResultClearsOnAnyChange_data()
    {
        // One row per control, named after the object the test looks up with findChild.
        QTest::addColumn<QString>("control");
        for (const char* name :
             {"rbGoogleClassic", "rbDeepL", "rbLibreTranslate", "edtGoogleClient", "edtDeepLKey",
              "cmbDeepLEnglish", "cmbDeepLFormality", "edtServerAddress", "edtServerKey",
              "rbManuallyProxy", "edtAddress", "edtPort", "edtUserName", "edtPassword"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    // Starts from a Check that showed "Bonjour" with the web engine, changes one control from the
    // keyboard, and expects both the label's text and its tooltip to be cleared.
    void checkResultClearsOnAnyChange()
    {
        QFETCH(QString, control);
        Params.ServiceEngine = QStringLiteral("google-web");
        const auto dialog = open();
        QTest::mouseClick(dialog->btnCheck, Qt::LeftButton);
        QCOMPARE(dialog->labCheckResult->text(), QStringLiteral("Bonjour"));
        auto* widget = dialog->findChild<QWidget*>(control);
        QVERIFY(widget);
        // The fields of an engine show with it; the proxy's on their own page.
        if (control.contains(QLatin1String("DeepL")))
            dialog->rbDeepL->setChecked(true);
        else if (control.startsWith(QLatin1String("edtServer")))
            dialog->rbLibreTranslate->setChecked(true);
        else if (dialog->tsConnection->isAncestorOf(widget))
            dialog->PageControl1->setCurrentWidget(dialog->tsConnection);
        // Choosing the engine or the page above may already have cleared the result, so for fields
        // and for rbManuallyProxy the label is set again; only the field's own change is then
        // tested.
        if (!control.startsWith(QLatin1String("rb")) ||
            control == QLatin1String("rbManuallyProxy")) {
            // Shown again with the engine's fields: only the field's own change counts.
            dialog->labCheckResult->setText(QStringLiteral("Bonjour"));
        }
        // These fields are changed with the manual proxy chosen. Choosing it clears the result, so
        // the label is set once more.
        if (control == QLatin1String("edtAddress") || control == QLatin1String("edtPort") ||
            control == QLatin1String("edtUserName") || control == QLatin1String("edtPassword")) {
            dialog->rbManuallyProxy->setChecked(true);
            dialog->labCheckResult->setText(QStringLiteral("Bonjour"));
        }
        QVERIFY(widget->isVisible());
        widget->setFocus();
        // Line edits get a typed character, combo boxes move down one item, and radio buttons get
        // Space.
        if (qobject_cast<QLineEdit*>(widget))
            QTest::keyClicks(widget, QStringLiteral("x"));
        else if (qobject_cast<QComboBox*>(widget))
            QTest::keyClick(widget, Qt::Key_Down);
        else
            QTest::keyClick(widget, Qt::Key_Space); // a radio button, checked from the keyboard
        // A radio button must end up checked, which shows that Space really chose it.
        QVERIFY(!qobject_cast<QRadioButton*>(widget) ||
                qobject_cast<QRadioButton*>(widget)->isChecked());
        QCOMPARE(dialog->labCheckResult->text(), QString());
        QCOMPARE(dialog->labCheckResult->toolTip(), QString());
    }

    // The stored engine "GOOGLE-WEB" still selects rbGoogleWeb, so the match ignores case. Default
    // then brings back the classic engine and an empty client, and clears the result left by the
    // Check.
    void pageShowsAndDefaultResetsTheSettings()
    {
        Params.ServiceEngine = QStringLiteral("GOOGLE-WEB");
        Params.GoogleClient = QStringLiteral("gtx");
        const auto dialog = open();
        QVERIFY(dialog->rbGoogleWeb->isChecked());
        QCOMPARE(dialog->edtGoogleClient->text(), QStringLiteral("gtx"));
        QTest::mouseClick(dialog->btnCheck, Qt::LeftButton);
        QTest::mouseClick(dialog->btnDefault, Qt::LeftButton);
        QVERIFY(dialog->rbGoogleClassic->isChecked());
        QCOMPARE(dialog->edtGoogleClient->text(), QString());
        QCOMPARE(dialog->labCheckResult->text(), QString());
    }
};

QTEST_MAIN(TestOptionsService)
#include "tst_optionsservice.moc"
