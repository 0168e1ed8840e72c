// The keys of the translation services in the settings file: read into the settings record and
// the engine settings, and a file holding one readable by its owner only.
#include "EngineRegistry.h"
#include "IniFile.h"
#include "Params.h"
#include "ServiceSettings.h"
#include "TestProgramDir.h"

#include <QFile>
#include <QTest>

namespace {
const QString Service = QStringLiteral("Service");

// True when the owner may both read and write the file and nobody in the group or among others may
// read or write it. Execute bits are not looked at.
bool IsPrivate(const QString& file)
{
    const auto permissions = QFile::permissions(file);
    return (permissions & QFile::ReadOwner) && (permissions & QFile::WriteOwner) &&
           !(permissions &
             (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther));
}
} // namespace

class tst_ServiceKeys : public QObject
{
    Q_OBJECT

private slots:
    void keysAreRead();
    void modelServerSettingsAreRead();
    void keysAreAbsentByDefault();
    void fileHoldingAKeyIsPrivate_data();
    void fileHoldingAKeyIsPrivate();
    void addressWithCredentialsIsPrivate_data();
    void addressWithCredentialsIsPrivate();
};

void tst_ServiceKeys::keysAreRead()
{
    TestProgramDir dir;
    // A Service section that names every engine setting, so each one can be checked after reading.
    dir.write(QStringLiteral("Ravozuv.ini"),
              "[Service]\nEngine=deepl\nGoogleClient=at\nDeepLKey=abc-123:fx\n"
              "DeepLEnglish=en-US\nDeepLFormality=more\n"
              "ServerAddress=http://localhost:5000\nServerKey=k-9\n");
    TParams params;
    ReadParams(params, dir.iniFile());
    QCOMPARE(params.ServiceEngine, QStringLiteral("deepl"));
    QCOMPARE(params.DeepLKey, QStringLiteral("abc-123:fx"));
    QCOMPARE(params.DeepLEnglish, QStringLiteral("en-US"));
    QCOMPARE(params.DeepLFormality, QStringLiteral("more"));
    QCOMPARE(params.ServerAddress, QStringLiteral("http://localhost:5000"));
    QCOMPARE(params.ServerKey, QStringLiteral("k-9"));

    const TEngineSettings settings = EngineSettingsFromParams(params);
    QCOMPARE(settings.Id, QStringLiteral("deepl"));
    // GoogleClient reaches the engine settings even though the params record is not checked for it
    // here.
    QCOMPARE(settings.GoogleClient, QStringLiteral("at"));
    QCOMPARE(settings.DeepLKey, params.DeepLKey);
    QCOMPARE(settings.DeepLEnglish, params.DeepLEnglish);
    QCOMPARE(settings.DeepLFormality, params.DeepLFormality);
    QCOMPARE(settings.ServerAddress, params.ServerAddress);
    QCOMPARE(settings.ServerKey, params.ServerKey);
    // Both base URLs stay empty, because the file names none.
    QVERIFY(settings.BaseUrl.isEmpty());
    QVERIFY(settings.DeepLBaseUrl.isEmpty());
    // MakeEngine picks the engine from the Id: "deepl" gives DeepL.
    QCOMPARE(MakeEngine(settings)->Id(), EngineIds::DeepL);
    // Changing only the engine name in the params switches the engine that is made, here to
    // LibreTranslate.
    params.ServiceEngine = QStringLiteral("LibreTranslate");
    QCOMPARE(MakeEngine(EngineSettingsFromParams(params))->Id(), EngineIds::LibreTranslate);
}

void tst_ServiceKeys::modelServerSettingsAreRead()
{
    TestProgramDir dir;
    dir.write(QStringLiteral("Ravozuv.ini"),
              "[Service]\nEngine=model-server\nModelServerAddress=http://gpu-box:8080/v1\n"
              "ModelName=mistral:7b\nModelServerKey=sk-9\n");
    TParams params;
    ReadParams(params, dir.iniFile());
    const TEngineSettings settings = EngineSettingsFromParams(params);
    QCOMPARE(settings.ModelServerAddress, QStringLiteral("http://gpu-box:8080/v1"));
    QCOMPARE(settings.ModelName, QStringLiteral("mistral:7b"));
    QCOMPARE(settings.ModelServerKey, QStringLiteral("sk-9"));
    QCOMPARE(MakeEngine(settings)->Id(), EngineIds::ModelServer);
}

void tst_ServiceKeys::keysAreAbsentByDefault()
{
    TestProgramDir dir;
    TParams params;
    // Values left over from an earlier read must be cleared when the file holds no keys, not kept.
    params.DeepLKey = QStringLiteral("left over");
    params.ServerKey = QStringLiteral("left over");
    ReadParams(params, dir.iniFile());
    QCOMPARE(params.DeepLKey, QString());
    QCOMPARE(params.DeepLEnglish, QString());
    QCOMPARE(params.DeepLFormality, QString());
    QCOMPARE(params.ServerAddress, QString());
    QCOMPARE(params.ServerKey, QString());
    // With no Engine in the file, the engine made is GoogleClassic.
    QCOMPARE(MakeEngine(EngineSettingsFromParams(params))->Id(), EngineIds::GoogleClassic);
}

void tst_ServiceKeys::fileHoldingAKeyIsPrivate_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("DeepL key") << QStringLiteral("DeepLKey");
    QTest::newRow("server key") << QStringLiteral("ServerKey");
    QTest::newRow("model server key") << QStringLiteral("ModelServerKey");
    // A key name written in another case still counts as a key that holds a secret.
    QTest::newRow("other case") << QStringLiteral("deeplkey");
}

void tst_ServiceKeys::fileHoldingAKeyIsPrivate()
{
    QFETCH(QString, key);
    TestProgramDir dir;
    IniWriteString(dir.iniFile(), Service, QStringLiteral("ServerAddress"),
                   QStringLiteral("http://localhost:5000"));
    IniWriteString(dir.iniFile(), Service, key, QString()); // an empty key is no secret
    // Before any secret is written, others may read the file, so the check that follows shows that
    // the secret write took that right away.
    QVERIFY(QFile::permissions(dir.iniFile()) & QFile::ReadOther);
    IniWriteString(dir.iniFile(), Service, key, QStringLiteral("s3cret:fx"));
    QVERIFY(IsPrivate(dir.iniFile()));
    IniWriteString(dir.iniFile(), Service, QStringLiteral("Engine"), QStringLiteral("deepl"));
    // A later write of an unrelated key keeps the file private.
    QVERIFY(IsPrivate(dir.iniFile()));
    // The secret is still stored as plain text after the key.
    QVERIFY(dir.read(QStringLiteral("Ravozuv.ini")).contains("=s3cret:fx"));
}

void tst_ServiceKeys::addressWithCredentialsIsPrivate_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("secret");
    QTest::newRow("plain") << QStringLiteral("http://localhost:5000") << false;
    QTest::newRow("user and password") << QStringLiteral("http://alice:pw@host:5000") << true;
    QTest::newRow("user only") << QStringLiteral("https://alice@host/") << true;
    // An address with blanks, which does not parse as a URL, is still treated as one that holds
    // credentials.
    QTest::newRow("unparsed") << QStringLiteral("http://al ice:p w@host") << true;
}

// Credentials inside a server's address are a secret like its key.
void tst_ServiceKeys::addressWithCredentialsIsPrivate()
{
    QFETCH(QString, address);
    QFETCH(bool, secret);
    TestProgramDir dir;
    IniWriteString(dir.iniFile(), Service, QStringLiteral("Engine"), QStringLiteral("deepl"));
    // Others may read the file before the address is written, so the result below comes from the
    // address alone.
    QVERIFY(QFile::permissions(dir.iniFile()) & QFile::ReadOther);
    IniWriteString(dir.iniFile(), Service, QStringLiteral("ServerAddress"), address);
    QCOMPARE(IsPrivate(dir.iniFile()), secret);
}

QTEST_GUILESS_MAIN(tst_ServiceKeys)
#include "tst_servicekeys.moc"
