// The Translate command with DeepL, a LibreTranslate server and a model server chosen in the
// settings: the translation, the cause of a refusal in the pane and the status bar, and no key
// shown anywhere.
#include "CommandsFixture.h"
#include "FakeJsonServices.h"
#include "FakeModelServer.h"

#include <QLabel>

namespace {
// Keys written into the settings. The tests check that neither appears anywhere Shown gathers.
const QByteArray DeepLKey = "0c4a-7f21-4b8e:fx";
const QByteArray ServerKey = "srv-51ab-key";
} // namespace

class tst_TranslateServices : public QObject
{
    Q_OBJECT

    // Everything the window shows of a translation.
    static QString Shown(const TCommandsFixture& f)
    {
        // The pane, the status text, its tooltip and every message are joined, so one contains()
        // check covers each place a key could appear.
        return GetPaneText(f.result()) + f.window->BarPanel->text() +
               f.window->BarPanel->toolTip() + f.messages.all().join(QString());
    }

private slots:
    void deepLFromSettings();
    void deepLQuotaUsedUp();
    void libreTranslateFromSettings();
    void libreTranslateRefusesTheKey();
    void libreTranslateWithoutAddress();
    void modelServerFromSettings();
    void modelServerNotStarted();
};

void tst_TranslateServices::deepLFromSettings()
{
    // The settings choose DeepL with an English target given as en-US. The request must send it
    // upper-cased as EN-US.
    TCommandsFixture f("[General]\nDirection=1\n[Service]\nEngine=deepl\nDeepLKey=" + DeepLKey +
                       "\nDeepLEnglish=en-US\n");
    f.service.SetRoute(DeepLRoute(DeepLKey));
    // The service URL is pointed at the fixture's fake service after construction, so the request
    // goes there.
    f.window->DeepLServiceUrl = f.service.BaseUrl();
    SetPaneText(f.source(), QStringLiteral("Bonjour\nle monde"));
    f.click(f.window->btnTranslate);
    // The \n in the source comes back as \r\n in the result pane.
    QCOMPARE(GetPaneText(f.result()), QStringLiteral("BONJOUR\r\nLE MONDE"));
    const QByteArray request = f.service.Requests().at(0);
    QVERIFY(request.startsWith("POST /v2/translate HTTP/1.1\r\n"));
    QCOMPARE(FakeRequest::JsonBody(request).value(QLatin1String("target_lang")).toString(),
             QStringLiteral("EN-US"));
}

void tst_TranslateServices::deepLQuotaUsedUp()
{
    TCommandsFixture f("[Service]\nEngine=deepl\nDeepLKey=" + DeepLKey + "\n");
    // 456 is the status the tests use for a used-up quota. Both the pane and the bar must name it.
    f.service.Enqueue(DeepLError(456, QStringLiteral("Quota exceeded")));
    f.window->DeepLServiceUrl = f.service.BaseUrl();
    SetPaneText(f.source(), QStringLiteral("Hello"));
    f.click(f.window->btnTranslate);
    QCOMPARE(GetPaneText(f.result()),
             QStringLiteral("ERROR: The DeepL key's monthly quota is used up (HTTP 456, \"Quota "
                            "exceeded\")."));
    QCOMPARE(f.window->BarPanel->text(),
             QStringLiteral("The DeepL key's monthly quota is used up (HTTP 456, \"Quota "
                            "exceeded\"). Wait for the next period or use another key."));
    QVERIFY(f.window->BarPanel->toolTip().contains(QLatin1String("quota-exceeded")));
    QVERIFY(!Shown(f).contains(QString::fromLatin1(DeepLKey)));
}

void tst_TranslateServices::libreTranslateFromSettings()
{
    // A second fake service, separate from the fixture's Google one. It is created first so its
    // address can go into the settings.
    TFakeService server;
    server.SetRoute(LibreTranslateRoute());
    TCommandsFixture f("[Service]\nEngine=libretranslate\nServerAddress=" + server.BaseUrl() +
                       "\n");
    SetPaneText(f.source(), QStringLiteral("Hello"));
    f.click(f.window->btnTranslate);
    QCOMPARE(GetPaneText(f.result()), QStringLiteral("Bonjour"));
    QCOMPARE(server.RequestCount(), 1);
    QCOMPARE(f.service.RequestCount(), 0); // Google's stand-in is not asked
}

void tst_TranslateServices::libreTranslateRefusesTheKey()
{
    TFakeService server;
    // This server accepts only "another-key", so ServerKey from the settings is refused with 403.
    server.SetRoute(LibreTranslateRoute(TFakeLibreTranslate{"another-key"}));
    TCommandsFixture f("[Service]\nEngine=libretranslate\nServerAddress=" + server.BaseUrl() +
                       "\nServerKey=" + ServerKey + "\n");
    SetPaneText(f.source(), QStringLiteral("Hello"));
    f.click(f.window->btnTranslate);
    QCOMPARE(GetPaneText(f.result()),
             QStringLiteral("ERROR: The LibreTranslate server refused the key (HTTP 403, "
                            "\"Invalid API key\")."));
    QVERIFY(f.window->BarPanel->text().endsWith(
        QStringLiteral("Check the server key in Options \u203a Service.")));
    QVERIFY(!Shown(f).contains(QString::fromLatin1(ServerKey)));
}

void tst_TranslateServices::libreTranslateWithoutAddress()
{
    // No ServerAddress is set, so the command fails before sending anything. The reason appears in
    // the tooltip, and the source text is kept.
    TCommandsFixture f("[Service]\nEngine=libretranslate\n");
    SetPaneText(f.source(), QStringLiteral("Hello"));
    f.click(f.window->btnTranslate);
    QCOMPARE(GetPaneText(f.result()),
             QStringLiteral("ERROR: The LibreTranslate settings cannot work."));
    QVERIFY(f.window->BarPanel->toolTip().contains(QLatin1String("No server address is set.")));
    QCOMPARE(f.service.RequestCount(), 0);
    QCOMPARE(GetPaneText(f.source()), QStringLiteral("Hello"));
}

void tst_TranslateServices::modelServerFromSettings()
{
    TFakeService server;
    TFakeModelServer models;
    // The model server expects the same key the settings pass, so the request is accepted.
    models.Key = "mod3l-k3y";
    server.SetRoute(ModelServerRoute(models));
    TCommandsFixture f("[Service]\nEngine=model-server\nModelServerAddress=" + server.BaseUrl() +
                       "/v1\nModelName=mistral:7b\nModelServerKey=mod3l-k3y\n");
    // The source's \r\n line breaks must come back in the result unchanged.
    SetPaneText(f.source(), QStringLiteral("Hello\r\nworld"));
    f.click(f.window->btnTranslate);
    QCOMPARE(GetPaneText(f.result()), QStringLiteral("HELLO\r\nWORLD"));
    QCOMPARE(server.RequestCount(), 1);
    QCOMPARE(f.service.RequestCount(), 0);
}

void tst_TranslateServices::modelServerNotStarted()
{
    // An address where nothing answers, with /v1 added as a real server address would have.
    const QByteArray gone = FakeServiceGoneUrl() + "/v1";
    TCommandsFixture f("[Service]\nEngine=model-server\nModelServerAddress=" + gone +
                       "\nModelName=mistral:7b\nModelServerKey=mod3l-k3y\n");
    SetPaneText(f.source(), QStringLiteral("Hello"));
    f.click(f.window->btnTranslate);
    QCOMPARE(
        GetPaneText(f.result()),
        QStringLiteral("ERROR: No model server answers at %1.").arg(QString::fromLatin1(gone)));
    // The status bar tells the user how to start the server.
    QVERIFY(f.window->BarPanel->text().contains(QLatin1String("\"ollama serve\"")));
    QVERIFY(!Shown(f).contains(QLatin1String("mod3l-k3y")));
}

QTEST_MAIN(tst_TranslateServices)
#include "tst_translateservices.moc"
