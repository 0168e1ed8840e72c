// The Options dialog's Service page with DeepL and a LibreTranslate server: the fields of the
// chosen engine, the warning of an unencrypted address, the Check button, and what is stored.
#include "FakeJsonServices.h"
#include "IniFile.h"
#include "MessageRecorder.h"
#include "Params.h"
#include "TestProgramDir.h"
#include "frm_Options.h"

#include <QComboBox>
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
const QByteArray DeepLKey = "7f21-4b8e-9a55:fx";
}

class TestOptionsEngines : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramDir> program;
    std::unique_ptr<MessageRecorder> messages;
    std::unique_ptr<TFakeService> service;

    std::unique_ptr<TfrmOptions> open()
    {
        std::unique_ptr<TfrmOptions> dialog(TfrmRoot::Create<TfrmOptions>());
        dialog->ServiceUrl = service->BaseUrl();
        dialog->DeepLServiceUrl = service->BaseUrl();
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            qWarning("dialog not exposed");
        dialog->PageControl1->setCurrentWidget(dialog->tsService);
        return dialog;
    }

    // A click on the radio button's circle, where a click always lands on it.
    static void Choose(QRadioButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

    static QString Stored(const QString& key)
    {
        return IniReadString(IniFileName, IniKeys::Service, key);
    }

    static QList<QWidget*> Visible(const TfrmOptions& dialog)
    {
        QList<QWidget*> shown;
        for (QWidget* field : dialog.tsService->findChildren<QWidget*>()) {
            if (field->parentWidget() == dialog.tsService && field->isVisible() &&
                field != dialog.btnCheck && field != dialog.labCheckResult &&
                field != dialog.rgEngine)
                shown.append(field);
        }
        return shown;
    }

private slots:
    void init()
    {
        program = std::make_unique<TestProgramDir>();
        messages = std::make_unique<MessageRecorder>();
        service = std::make_unique<TFakeService>();
        Params = TParams();
        Params.NoProxy = true;
    }
    void cleanup()
    {
        service.reset();
        messages.reset();
        program.reset();
    }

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
        QCOMPARE(dialog->edtDeepLKey->echoMode(), QLineEdit::Password);
        Choose(dialog->rbLibreTranslate);
        QCOMPARE(Visible(*dialog),
                 (QList<QWidget*>{dialog->labServerAddress, dialog->edtServerAddress,
                                  dialog->labServerKey, dialog->edtServerKey}));
        QCOMPARE(dialog->edtServerKey->echoMode(), QLineEdit::Password);
        Choose(dialog->rbGoogleWeb);
        QCOMPARE(Visible(*dialog),
                 (QList<QWidget*>{dialog->labGoogleClient, dialog->edtGoogleClient}));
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
        QTest::keyClicks(dialog->edtServerAddress, address);
        QCOMPARE(dialog->labServerWarning->isVisible(), warned);
        QCOMPARE(dialog->labServerWarning->text(),
                 QStringLiteral("The text would travel unencrypted to another computer: prefer "
                                "an https:// address."));
        // Only with the server chosen.
        Choose(dialog->rbDeepL);
        QVERIFY(!dialog->labServerWarning->isVisible());
    }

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
        QCOMPARE(requests.size(), 2);
        QVERIFY(requests[0].startsWith("GET /languages HTTP/1.1\r\n"));
        QVERIFY(requests[1].startsWith("POST /translate HTTP/1.1\r\n"));
        QCOMPARE(FakeRequest::JsonBody(requests[1]).value(QLatin1String("q")).toString(),
                 QStringLiteral("Hello"));
        QVERIFY(messages->all().isEmpty());
    }

    void checkSaysWhenTheServerLacksThePair()
    {
        TFakeLibreTranslate server;
        server.Languages = R"([{"code":"en","targets":["de"]},{"code":"de","targets":["en"]}])";
        service->SetRoute(LibreTranslateRoute(server));
        const auto dialog = open();
        dialog->rbLibreTranslate->setChecked(true);
        dialog->edtServerAddress->setText(QString::fromLatin1(service->BaseUrl()));
        QTest::mouseClick(dialog->btnCheck, Qt::LeftButton);
        QCOMPARE(dialog->labCheckResult->text(),
                 QStringLiteral("The server offers no English\u21c4French pair."));
        QCOMPARE(service->RequestCount(), 1); // no translation asked for
    }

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
        dialog->edtServerAddress->setText(QStringLiteral("localhost:5000"));
        QTest::mouseClick(dialog->btnCheck, Qt::LeftButton);
        QCOMPARE(dialog->labCheckResult->text(),
                 QStringLiteral("The LibreTranslate settings cannot work."));
        QCOMPARE(service->RequestCount(), 0);
    }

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
        service->SetDefaultReply(DeepLError(456, QStringLiteral("Quota exceeded")));
        QTest::mouseClick(dialog->btnCheck, Qt::LeftButton);
        QCOMPARE(dialog->labCheckResult->text(),
                 QStringLiteral("The DeepL key's monthly quota is used up (HTTP 456, \"Quota "
                                "exceeded\")."));
        QVERIFY(!dialog->labCheckResult->toolTip().contains(QString::fromLatin1(DeepLKey)));
    }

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
        QVERIFY(!(permissions &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther)));
        QVERIFY(messages->all().isEmpty());
    }

    void defaultResetsTheChoicesAndKeepsWhatWasTyped()
    {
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
        dialog->SaveSettings();
        QCOMPARE(Stored(IniKeys::Engine), QStringLiteral("google-classic"));
        QCOMPARE(Stored(IniKeys::DeepLEnglish), QStringLiteral("en-GB"));
        QCOMPARE(Stored(IniKeys::DeepLFormality), QStringLiteral("default"));
    }

    void defaultChoicesAddNothingToTheFile()
    {
        const auto dialog = open();
        QVERIFY(QFile::remove(IniFileName));
        dialog->SaveSettings();
        QVERIFY(!program->read(QStringLiteral("Ravozuv.ini")).contains("[Service]"));
    }
};

QTEST_MAIN(TestOptionsEngines)
#include "tst_optionsengines.moc"
