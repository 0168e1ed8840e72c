// The Options dialog's Service page with DeepL, a LibreTranslate server and a model server: the
// fields of the chosen engine, the warning of an unencrypted address, the Check button, and
// what is stored.
#include "FailureMessages.h"
#include "FakeJsonServices.h"
#include "FakeModelServer.h"
#include "IniFile.h"
#include "MessageRecorder.h"
#include "Params.h"
#include "TestProgramDir.h"
#include "frm_Options.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

namespace {
// The key the fake DeepL route is built with and the one typed or preset in the dialog; tests
// check that it reaches the Authorization header and the ini file but never a tooltip.
const QByteArray DeepLKey = "7f21-4b8e-9a55:fx";
}

// Qt Test fixture for the Service page: init gives each test slot a fresh program directory,
// message recorder and fake service, and cleanup frees them in reverse order.
class TestOptionsEngines : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramDir> program;
    // Most tests end by requiring all() to be empty, so any message recorded while the dialog
    // works fails them.
    std::unique_ptr<MessageRecorder> messages;
    // Fake HTTP service that every dialog's service URLs point to; tests give it routes or a
    // default reply and read back the raw requests it received.
    std::unique_ptr<TFakeService> service;

    // Opens the dialog with both service URLs redirected to the fake before it is shown, so any
    // Check click goes there, and with the Service page current.
    std::unique_ptr<TfrmOptions> open()
    {
        std::unique_ptr<TfrmOptions> dialog(TfrmRoot::Create<TfrmOptions>());
        dialog->ServiceUrl = service->BaseUrl();
        dialog->DeepLServiceUrl = service->BaseUrl();
        dialog->show();
        // A failed wait only warns, so the test goes on and fails later at its visibility or focus
        // checks.
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            qWarning("dialog not exposed");
        // A field on a page that is not current reports isVisible() false, so the Visible() lists
        // and the warning checks need this page shown.
        dialog->PageControl1->setCurrentWidget(dialog->tsService);
        return dialog;
    }

    // A click on the radio button's circle, where a click always lands on it.
    static void Choose(QRadioButton* button)
    {
        // x = 6 keeps the click at the left edge, where the indicator is drawn, at half the
        // height; for a button 20 pixels high the click lands at (6, 10).
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

    // Reads one key of the Service section from IniFileName; tests call it after OK or
    // SaveSettings has written the file.
    static QString Stored(const QString& key)
    {
        return IniReadString(IniFileName, IniKeys::Service, key);
    }

    // Lists the page's visible fields in findChildren order, leaving out the engine group, the
    // Check button and its result label; callers compare it with an exact ordered list, so a field
    // added or moved on the page changes the expected lists.
    static QList<QWidget*> Visible(const TfrmOptions& dialog)
    {
        QList<QWidget*> shown;
        // findChildren searches the whole subtree, so the parentWidget test keeps only direct
        // children of the page; a field placed inside another container would not be listed.
        for (QWidget* field : dialog.tsService->findChildren<QWidget*>()) {
            if (field->parentWidget() == dialog.tsService && field->isVisible() &&
                field != dialog.btnCheck && field != dialog.labCheckResult &&
                field != dialog.rgEngine)
                shown.append(field);
        }
        return shown;
    }

private slots:
    // Params goes back to its defaults with no proxy before each test, so the presets a test sets
    // apply only to the dialog it opens.
    void init()
    {
        program = std::make_unique<TestProgramDir>();
        messages = std::make_unique<MessageRecorder>();
        service = std::make_unique<TFakeService>();
        Params = TParams();
        Params.NoProxy = true;
    }
    // The fake service is freed first and the program directory last, the reverse of the order
    // init creates them in.
    void cleanup()
    {
        service.reset();
        messages.reset();
        program.reset();
    }

    // With default Params the page opens on the Google client fields alone; each Choose swaps the
    // whole set, and choosing Google Web brings back the same two fields.
    void fieldsOfTheChosenEngineOnly()
    {
        const auto dialog = open();
        QCOMPARE(Visible(*dialog),
                 (QList<QWidget*>{dialog->labGoogleClient, dialog->edtGoogleClient}));
        Choose(dialog->rbDeepL);
        QCOMPARE(Visible(*dialog),
                 (QList<QWidget*>{dialog->labDeepLKey, dialog->edtDeepLKey, dialog->labDeepLEnglish,
                                  dialog->cmbDeepLEnglish, dialog->labDeepLFormality,
                                  dialog->cmbDeepLFormality}));
        // Both key fields use password echo, so a key is masked on screen.
        QCOMPARE(dialog->edtDeepLKey->echoMode(), QLineEdit::Password);
        Choose(dialog->rbLibreTranslate);
        QCOMPARE(Visible(*dialog),
                 (QList<QWidget*>{dialog->labServerAddress, dialog->edtServerAddress,
                                  dialog->labServerKey, dialog->edtServerKey}));
        QCOMPARE(dialog->edtServerKey->echoMode(), QLineEdit::Password);
        Choose(dialog->rbGoogleWeb);
        QCOMPARE(Visible(*dialog),
                 (QList<QWidget*>{dialog->labGoogleClient, dialog->edtGoogleClient}));
        // Item 1 is checked by its text; in checkWithDeepL formality index 1 is sent as
        // prefer_more, and in pageShowsTheSettingsAndStoresThem en-US maps to English index 1 and
        // less to formality index 2.
        QCOMPARE(dialog->cmbDeepLEnglish->itemText(1), QStringLiteral("American (en-US)"));
        QCOMPARE(dialog->cmbDeepLFormality->itemText(1), QStringLiteral("More formal"));
    }

    void warningForAnUnencryptedAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("warned");
        QTest::newRow("this machine") << "http://localhost:5000" << false;
        QTest::newRow("loopback") << "http://127.0.0.1:5000" << false;
        QTest::newRow("another machine over http") << "http://translate.example.org" << true;
        QTest::newRow("another machine over https") << "https://translate.example.org" << false;
        QTest::newRow("nothing yet") << "" << false;
    }
    void warningForAnUnencryptedAddress()
    {
        QFETCH(QString, address);
        QFETCH(bool, warned);
        const auto dialog = open();
        Choose(dialog->rbLibreTranslate);
        // Typed key by key, so the warning has to follow the text as a user enters it, not only a
        // value set in one call.
        QTest::keyClicks(dialog->edtServerAddress, address);
        QCOMPARE(dialog->labServerWarning->isVisible(), warned);
        QCOMPARE(dialog->labServerWarning->text(),
                 QStringLiteral("The text would travel unencrypted to another computer: prefer "
                                "an https:// address."));
        // Only with the server chosen.
        Choose(dialog->rbDeepL);
        QVERIFY(!dialog->labServerWarning->isVisible());
    }

    // Check against the fake LibreTranslate route makes a GET of /languages and then a POST of
    // /translate whose JSON field q is Hello, and the label shows the translation with the pair
    // offered.
    void checkAsksTheServerForItsLanguages()
    {
        service->SetRoute(LibreTranslateRoute());
        const auto dialog = open();
        Choose(dialog->rbLibreTranslate);
        QTest::keyClicks(dialog->edtServerAddress, QString::fromLatin1(service->BaseUrl()));
        QVERIFY(!dialog->labServerWarning->isVisible());
        QTest::mouseClick(dialog->btnCheck, Qt::LeftButton);
        QCOMPARE(dialog->labCheckResult->text(),
                 QStringLiteral("Bonjour \u2014 the server offers English\u21c4French."));
        const QList<QByteArray> requests = service->Requests();
        // Exactly two requests: the language list is asked for once, before the sample
        // translation.
        QCOMPARE(requests.size(), 2);
        QVERIFY(requests[0].startsWith("GET /languages HTTP/1.1\r\n"));
        QVERIFY(requests[1].startsWith("POST /translate HTTP/1.1\r\n"));
        QCOMPARE(FakeRequest::JsonBody(requests[1]).value(QLatin1String("q")).toString(),
                 QStringLiteral("Hello"));
        QVERIFY(messages->all().isEmpty());
    }

    // The fake offers only en and de, so Check stops after the /languages reply and reports the
    // missing English⇄French pair, without a /translate request.
    void checkSaysWhenTheServerLacksThePair()
    {
        TFakeLibreTranslate server;
        server.Languages = R"([{"code":"en","targets":["de"]},{"code":"de","targets":["en"]}])";
        service->SetRoute(LibreTranslateRoute(server));
        const auto dialog = open();
        // setChecked and setText fill the fields directly, without clicks or typed keys.
        dialog->rbLibreTranslate->setChecked(true);
        dialog->edtServerAddress->setText(QString::fromLatin1(service->BaseUrl()));
        QTest::mouseClick(dialog->btnCheck, Qt::LeftButton);
        QCOMPARE(dialog->labCheckResult->text(),
                 QStringLiteral("The server offers no English\u21c4French pair."));
        QCOMPARE(service->RequestCount(), 1); // no translation asked for
    }

    // The fake server is built with right-key; another key draws HTTP 403, whose message the label
    // quotes, while the tooltip must not carry the key typed.
    void checkShowsTheServersWords()
    {
        service->SetRoute(LibreTranslateRoute(TFakeLibreTranslate{"right-key"}));
        const auto dialog = open();
        dialog->rbLibreTranslate->setChecked(true);
        dialog->edtServerAddress->setText(QString::fromLatin1(service->BaseUrl()));
        dialog->edtServerKey->setText(QStringLiteral("wrong-key-7d1"));
        QTest::mouseClick(dialog->btnCheck, Qt::LeftButton);
        QCOMPARE(dialog->labCheckResult->text(),
                 QStringLiteral("The LibreTranslate server refused the key (HTTP 403, \"Invalid "
                                "API key\")."));
        QVERIFY(!dialog->labCheckResult->toolTip().contains(QLatin1String("wrong-key")));
        // An address that is no address: said so, and nothing sent.
        service->ClearRequests();
        // Without a scheme the address is refused before anything is sent; the requests were
        // cleared above, so a count of zero covers this second Check only.
        dialog->edtServerAddress->setText(QStringLiteral("localhost:5000"));
        QTest::mouseClick(dialog->btnCheck, Qt::LeftButton);
        QCOMPARE(dialog->labCheckResult->text(),
                 QStringLiteral("The LibreTranslate settings cannot work."));
        QCOMPARE(service->RequestCount(), 0);
    }

    // DeepL sends the key after DeepL-Auth-Key in the Authorization header and formality index 1
    // as prefer_more; the quota error is then worded in the label, with the key kept out of the
    // tooltip.
    void checkWithDeepL()
    {
        service->SetRoute(DeepLRoute(DeepLKey));
        const auto dialog = open();
        Choose(dialog->rbDeepL);
        QTest::keyClicks(dialog->edtDeepLKey, QString::fromLatin1(DeepLKey));
        dialog->cmbDeepLFormality->setCurrentIndex(1);
        QTest::mouseClick(dialog->btnCheck, Qt::LeftButton);
        QCOMPARE(dialog->labCheckResult->text(), QStringLiteral("Bonjour"));
        const QByteArray request = service->Requests().at(0);
        QCOMPARE(FakeRequest::Header(request, "Authorization"), "DeepL-Auth-Key " + DeepLKey);
        QCOMPARE(FakeRequest::JsonBody(request).value(QLatin1String("formality")).toString(),
                 QStringLiteral("prefer_more"));
        // The quota used up.
        service->SetRoute({});
        // With the route cleared, the second Check is answered by this DeepL error of status 456.
        service->SetDefaultReply(DeepLError(456, QStringLiteral("Quota exceeded")));
        QTest::mouseClick(dialog->btnCheck, Qt::LeftButton);
        QCOMPARE(dialog->labCheckResult->text(),
                 QStringLiteral("The DeepL key's monthly quota is used up (HTTP 456, \"Quota "
                                "exceeded\")."));
        QVERIFY(!dialog->labCheckResult->toolTip().contains(QString::fromLatin1(DeepLKey)));
    }

    // Each Params value appears in its field on opening; OK then stores the engine and address as
    // changed, and the DeepL values stay stored though LibreTranslate is chosen.
    void pageShowsTheSettingsAndStoresThem()
    {
        Params.ServiceEngine = QStringLiteral("deepl");
        Params.DeepLKey = QString::fromLatin1(DeepLKey);
        Params.DeepLEnglish = QStringLiteral("en-US");
        Params.DeepLFormality = QStringLiteral("less");
        Params.ServerAddress = QStringLiteral("https://translate.example.org");
        Params.ServerKey = QStringLiteral("srv-key");
        const auto dialog = open();
        QVERIFY(dialog->rbDeepL->isChecked());
        QCOMPARE(dialog->edtDeepLKey->text(), QString::fromLatin1(DeepLKey));
        QCOMPARE(dialog->cmbDeepLEnglish->currentIndex(), 1);
        QCOMPARE(dialog->cmbDeepLFormality->currentIndex(), 2);
        QCOMPARE(dialog->edtServerAddress->text(), QStringLiteral("https://translate.example.org"));
        QCOMPARE(dialog->edtServerKey->text(), QStringLiteral("srv-key"));

        dialog->rbLibreTranslate->setChecked(true);
        dialog->edtServerAddress->setText(QStringLiteral(" http://localhost:5000 "));
        QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
        QCOMPARE(Stored(IniKeys::Engine), QStringLiteral("libretranslate"));
        QCOMPARE(Stored(IniKeys::DeepLKey), QString::fromLatin1(DeepLKey));
        QCOMPARE(Stored(IniKeys::DeepLEnglish), QStringLiteral("en-US"));
        QCOMPARE(Stored(IniKeys::DeepLFormality), QStringLiteral("less"));
        QCOMPARE(Stored(IniKeys::ServerAddress), QStringLiteral("http://localhost:5000"));
        QCOMPARE(Stored(IniKeys::ServerKey), QStringLiteral("srv-key"));
        // A file holding a key is for its owner's eyes only.
        const auto permissions = QFile::permissions(IniFileName);
        // None of the group or other read and write bits may be set, since the file holds keys.
        QVERIFY(!(permissions &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther)));
        QVERIFY(messages->all().isEmpty());
    }

    // Default puts the engine back to Google classic and both DeepL combos to index 0, which are
    // stored as google-classic, en-GB and default, while the typed DeepL key stays in its hidden
    // field.
    void defaultResetsTheChoicesAndKeepsWhatWasTyped()
    {
        // The file starts with the DeepL choices, so the values read after SaveSettings must have
        // been written over them.
        for (const auto& [key, value] :
             {std::pair{IniKeys::Engine, QStringLiteral("deepl")},
              std::pair{IniKeys::DeepLEnglish, QStringLiteral("en-US")},
              std::pair{IniKeys::DeepLFormality, QStringLiteral("more")}})
            IniWriteString(IniFileName, IniKeys::Service, key, value);
        Params.ServiceEngine = QStringLiteral("deepl");
        Params.DeepLKey = QString::fromLatin1(DeepLKey);
        Params.DeepLEnglish = QStringLiteral("en-US");
        Params.DeepLFormality = QStringLiteral("more");
        const auto dialog = open();
        QTest::mouseClick(dialog->btnDefault, Qt::LeftButton);
        QVERIFY(dialog->rbGoogleClassic->isChecked());
        QCOMPARE(dialog->cmbDeepLEnglish->currentIndex(), 0);
        QCOMPARE(dialog->cmbDeepLFormality->currentIndex(), 0);
        QVERIFY(!dialog->edtDeepLKey->isVisible());
        QCOMPARE(dialog->edtDeepLKey->text(), QString::fromLatin1(DeepLKey));
        // SaveSettings is called directly instead of OK, writing what the page shows after
        // Default.
        dialog->SaveSettings();
        QCOMPARE(Stored(IniKeys::Engine), QStringLiteral("google-classic"));
        QCOMPARE(Stored(IniKeys::DeepLEnglish), QStringLiteral("en-GB"));
        QCOMPARE(Stored(IniKeys::DeepLFormality), QStringLiteral("default"));
    }

    void modelServerFields()
    {
        const auto dialog = open();
        Choose(dialog->rbModelServer);
        QCOMPARE(Visible(*dialog),
                 (QList<QWidget*>{dialog->labModelServerAddress, dialog->edtModelServerAddress,
                                  dialog->labModelServerKey, dialog->edtModelServerKey,
                                  dialog->labModelName, dialog->edtModelName}));
        QCOMPARE(dialog->edtModelServerKey->echoMode(), QLineEdit::Password);
        QCOMPARE(dialog->edtModelServerAddress->placeholderText(),
                 QStringLiteral("http://localhost:11434/v1"));
        QCOMPARE(dialog->rbModelServer->text(),
                 QStringLiteral("Model server (Ollama, or OpenAI-compatible)"));
    }

    // Check lists the server's models to choose from, then translates with the one chosen.
    void checkOffersTheServersModels()
    {
        // With no model name, Check fetches /v1/models once, fills the completer of the model
        // field with the two names and opens its popup; a second Check posts to
        // /v1/chat/completions with the model chosen.
        service->SetRoute(ModelServerRoute());
        const auto dialog = open();
        Choose(dialog->rbModelServer);
        QTest::keyClicks(dialog->edtModelServerAddress,
                         QString::fromLatin1(service->BaseUrl() + "/v1"));
        QTest::mouseClick(dialog->btnCheck, Qt::LeftButton);
        QCOMPARE(dialog->labCheckResult->text(),
                 QStringLiteral("Models on the server: 2. Choose one in the list."));
        QCOMPARE(service->RequestCount(), 1);
        QVERIFY(service->Requests().at(0).startsWith("GET /v1/models HTTP/1.1\r\n"));
        QCompleter* choices = dialog->edtModelName->completer();
        QCOMPARE(choices->model()->rowCount(), 2);
        QCOMPARE(choices->model()->index(1, 0).data().toString(), QStringLiteral("mistral:7b"));
        QVERIFY(choices->popup()->isVisible());
        // The second model chosen in the list.
        QTest::keyClick(choices->popup(), Qt::Key_Down);
        QTest::keyClick(choices->popup(), Qt::Key_Down);
        QTest::keyClick(choices->popup(), Qt::Key_Return);
        QCOMPARE(dialog->edtModelName->text(), QStringLiteral("mistral:7b"));
        QVERIFY(!choices->popup()->isVisible());
        QTest::mouseClick(dialog->btnCheck, Qt::LeftButton);
        QCOMPARE(dialog->labCheckResult->text(),
                 QStringLiteral("Bonjour \u2014 models on the server: 2."));
        // last() is the request of the second Check, made after the models request of the first.
        const QByteArray request = service->Requests().last();
        QVERIFY(request.startsWith("POST /v1/chat/completions HTTP/1.1\r\n"));
        QCOMPARE(FakeRequest::JsonBody(request).value(QLatin1String("model")).toString(),
                 QStringLiteral("mistral:7b"));
        QVERIFY(messages->all().isEmpty());
    }

    void checkSaysWhatIsWrongWithAModelServer()
    {
        // An address where no model server answers; the label names that address.
        const QByteArray gone = FakeServiceGoneUrl() + "/v1";
        service->SetRoute(ModelServerRoute());
        const auto dialog = open();
        dialog->rbModelServer->setChecked(true);
        dialog->edtModelServerAddress->setText(QString::fromLatin1(gone));
        QTest::mouseClick(dialog->btnCheck, Qt::LeftButton);
        QCOMPARE(dialog->labCheckResult->text(),
                 QStringLiteral("No model server answers at %1.").arg(QString::fromLatin1(gone)));
        // A model the server does not have, in Ollama's words.
        const QString address = QString::fromLatin1(service->BaseUrl() + "/v1");
        dialog->edtModelServerAddress->setText(address);
        dialog->edtModelName->setText(QStringLiteral("llama9"));
        QTest::mouseClick(dialog->btnCheck, Qt::LeftButton);
        // Any completer popup that this Check left open is hidden before the label is read.
        dialog->edtModelName->completer()->popup()->hide();
        QCOMPARE(dialog->labCheckResult->text(),
                 QStringLiteral("The model server at %1 does not have the model (HTTP 404, "
                                "\"model \"llama9\" not found, try pulling it first\").")
                     .arg(address));
        // A server with no model at all.
        TFakeModelServer empty;
        // With the model list emptied, Check reports that the server has no model and suggests
        // pulling one.
        empty.Models.clear();
        service->SetRoute(ModelServerRoute(empty));
        QTest::mouseClick(dialog->btnCheck, Qt::LeftButton);
        QCOMPARE(dialog->labCheckResult->text(),
                 QStringLiteral("The server has no model: download one, for example with "
                                "\"ollama pull\"."));
    }

    // The words of each failure of a model server, with the remedy the user reads in the main
    // window.
    void modelServerFailureWords_data()
    {
        // The kind travels as an int and is cast back to TFailureKind in the test.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("words");
        QTest::newRow("nothing listening")
            << int(TFailureKind::Unreachable)
            << QStringLiteral("No model server answers at http://localhost:11434/v1. Start it, for "
                              "example with \"ollama serve\", or check its address in Options "
                              "\u203a Service.");
        QTest::newRow("cut") << int(TFailureKind::Closed)
                             << QStringLiteral("The model server's answer stopped before its "
                                               "end. Translate again; if it happens again, read "
                                               "the server's log.");
        QTest::newRow("slow") << int(TFailureKind::TimedOut)
                              << QStringLiteral("The model server did not answer in time. The "
                                                "model may be too slow for this computer: choose "
                                                "a smaller one, or translate a shorter text.");
    }
    void modelServerFailureWords()
    {
        QFETCH(int, kind);
        const auto dialog = open();
        TTranslationFailure failure;
        failure.Kind = TFailureKind(kind);
        failure.ServerAddress = QStringLiteral("http://localhost:11434/v1");
        // QTEST compares the text with the words column; it is built from the failure, the
        // dialog's smlMsgLangRes1 and the model server engine id.
        QTEST(FailureMessages::CauseAndRemedy(failure, *dialog->smlMsgLangRes1,
                                              EngineIds::ModelServer),
              "words");
    }

    // A model server preset shows in its fields; on OK the cleared address is stored empty, the
    // model name trimmed and the key as typed, and ReadParams reads the same values back.
    void modelServerSettingsStored()
    {
        Params.ServiceEngine = QStringLiteral("model-server");
        Params.ModelServerAddress = QStringLiteral("http://gpu-box:8080/v1");
        Params.ModelName = QStringLiteral("mistral:7b");
        const auto dialog = open();
        QVERIFY(dialog->rbModelServer->isChecked());
        QCOMPARE(dialog->edtModelServerAddress->text(), QStringLiteral("http://gpu-box:8080/v1"));
        QCOMPARE(dialog->edtModelName->text(), QStringLiteral("mistral:7b"));
        QCOMPARE(dialog->edtModelServerKey->text(), QString());
        dialog->edtModelServerAddress->clear(); // back to the default address
        dialog->edtModelName->setText(QStringLiteral(" llama3.2:latest "));
        dialog->edtModelServerKey->setText(QStringLiteral("sk-m0del"));
        QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
        QCOMPARE(Stored(IniKeys::Engine), QStringLiteral("model-server"));
        QCOMPARE(Stored(IniKeys::ModelServerAddress), QString());
        QCOMPARE(Stored(IniKeys::ModelName), QStringLiteral("llama3.2:latest"));
        QCOMPARE(Stored(IniKeys::ModelServerKey), QStringLiteral("sk-m0del"));
        // The model server's key alone makes the file its owner's only.
        QCOMPARE(Stored(IniKeys::DeepLKey), QString());
        QCOMPARE(Stored(IniKeys::ServerKey), QString());
        const auto permissions = QFile::permissions(IniFileName);
        QVERIFY(!(permissions &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther)));
        // A fresh TParams filled from the file shows that the stored values load back.
        TParams read;
        ReadParams(read, IniFileName);
        QCOMPARE(read.ModelName, QStringLiteral("llama3.2:latest"));
        QCOMPARE(read.ModelServerKey, QStringLiteral("sk-m0del"));
        QVERIFY(messages->all().isEmpty());
    }

    void defaultChoicesAddNothingToTheFile()
    {
        const auto dialog = open();
        // Removing the file first means that whatever it holds afterwards was written by this
        // SaveSettings.
        QVERIFY(QFile::remove(IniFileName));
        dialog->SaveSettings();
        QVERIFY(!program->read(QStringLiteral("Ravozuv.ini")).contains("[Service]"));
    }
};

// Builds the application needed for widgets and runs every private slot, with init before and
// cleanup after each test.
QTEST_MAIN(TestOptionsEngines)
#include "tst_optionsengines.moc"
