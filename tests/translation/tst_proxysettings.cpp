/*
 * Checks how ApplyProxySettings copies the proxy fields of a TParams into a THttpClient's Proxy
 * member. A file-local helper builds the parameters, and the data-driven slots supply port
 * strings. Each test compares the resulting Server, Port, UserName and Password. Invalid ports are
 * checked twice: once through RunReportingErrors, with a MessageRecorder catching the report, and
 * once with the thrown ERavozuvError caught directly.
 */
#include "ErrorReport.h"
#include "MessageRecorder.h"
#include "Params.h"
#include "ProxySettings.h"

#include <QTest>

namespace {

// User and password default to null strings, so callers that only need an address and a port can
// leave them out.
TParams ProxyParams(const QString& address, const QString& port, const QString& user = QString(),
                    const QString& password = QString())
{
    TParams params;
    params.ProxyAddress = address;
    params.ProxyPort = port;
    params.ProxyUserName = user;
    params.ProxyPassword = password;
    return params;
}

} // namespace

class TestProxySettings : public QObject
{
    Q_OBJECT
private slots:
    void copiesSettings_data();
    void copiesSettings();
    void noProxyClears();
    void invalidPort_data();
    void invalidPort();
};

// Ports that must convert: a leading plus, surrounding blanks, and both $ and 0x hexadecimal
// prefixes are accepted, so "$1F90" and "0x1f90" give 8080 just like "8080"; "0" is kept as port
// 0, not rejected.
void TestProxySettings::copiesSettings_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("expected");
    QTest::newRow("decimal") << QStringLiteral("8080") << 8080;
    QTest::newRow("plus sign") << QStringLiteral("+3128") << 3128;
    QTest::newRow("dollar hex") << QStringLiteral("$1F90") << 8080;
    QTest::newRow("0x hex") << QStringLiteral("0x1f90") << 8080;
    QTest::newRow("blanks around") << QStringLiteral(" 80 ") << 80;
    QTest::newRow("zero") << QStringLiteral("0") << 0;
}

void TestProxySettings::copiesSettings()
{
    QFETCH(QString, port);
    QFETCH(int, expected);
    THttpClient http;
    ApplyProxySettings(http, ProxyParams(QStringLiteral("proxy.example"), port,
                                         QStringLiteral("me"), QStringLiteral("secret")));
    QCOMPARE(http.Proxy.Server, QStringLiteral("proxy.example"));
    QCOMPARE(http.Proxy.Port, expected);
    QCOMPARE(http.Proxy.UserName, QStringLiteral("me"));
    QCOMPARE(http.Proxy.Password, QStringLiteral("secret"));
}

// Every field is filled first, so the clearing can be seen: with NoProxy set, all four fields go
// back to empty or 0, even though the new params name a server and carry an unparsable port.
void TestProxySettings::noProxyClears()
{
    THttpClient http;
    ApplyProxySettings(http, ProxyParams(QStringLiteral("proxy.example"), QStringLiteral("8080"),
                                         QStringLiteral("me"), QStringLiteral("secret")));
    TParams params = ProxyParams(QStringLiteral("proxy.example"), QStringLiteral("abc"),
                                 QStringLiteral("me"), QStringLiteral("secret"));
    params.NoProxy = true;
    ApplyProxySettings(http, params); // the bad port is not even looked at
    QVERIFY(http.Proxy.Server.isEmpty());
    QCOMPARE(http.Proxy.Port, 0);
    QVERIFY(http.Proxy.UserName.isEmpty());
    QVERIFY(http.Proxy.Password.isEmpty());
}

// Each row must make the port conversion throw: empty text, trailing letters, a fraction, a value
// beyond int range, and a bare 0x with no digits.
void TestProxySettings::invalidPort_data()
{
    QTest::addColumn<QString>("port");
    QTest::newRow("letters") << QStringLiteral("abc");
    QTest::newRow("empty") << QString();
    QTest::newRow("digits then letters") << QStringLiteral("80a");
    QTest::newRow("decimal point") << QStringLiteral("80.5");
    QTest::newRow("too large") << QStringLiteral("99999999999");
    QTest::newRow("hex prefix only") << QStringLiteral("0x");
}

void TestProxySettings::invalidPort()
{
    QFETCH(QString, port);
    THttpClient http;
    ApplyProxySettings(http, ProxyParams(QStringLiteral("old.example"), QStringLiteral("3128"),
                                         QStringLiteral("olduser"), QStringLiteral("oldpass")));

    // As the main window's handlers run it: the error ends the handling and reaches the
    // default error report.
    MessageRecorder recorder;
    bool reachedEnd = false;
    const bool ok = RunReportingErrors([&] {
        ApplyProxySettings(http, ProxyParams(QStringLiteral("new.example"), port,
                                             QStringLiteral("newuser"), QStringLiteral("newpass")));
        reachedEnd = true;
    });
    QVERIFY(!ok);
    QVERIFY(!reachedEnd);
    // The recorded message ends with a period that the ERavozuvError::Message() text checked below
    // lacks.
    QCOMPARE(recorder.errors,
             QStringList{QStringLiteral("'%1' is not a valid integer value.").arg(port)});
    // Server is already replaced, while Port, UserName and Password keep their old values, so the
    // test fixes the order inside ApplyProxySettings: the server is written before the port is
    // converted, and the failure stops the rest.
    QCOMPARE(http.Proxy.Server, QStringLiteral("new.example"));
    QCOMPARE(http.Proxy.Port, 3128);
    QCOMPARE(http.Proxy.UserName, QStringLiteral("olduser"));
    QCOMPARE(http.Proxy.Password, QStringLiteral("oldpass"));

    // Called outside RunReportingErrors, the error escapes as an ERavozuvError; reaching QFAIL
    // means nothing was thrown.
    try {
        ApplyProxySettings(http, ProxyParams(QStringLiteral("x"), port));
        QFAIL("no error raised");
    } catch (const ERavozuvError& error) {
        QCOMPARE(error.Message(), QStringLiteral("'%1' is not a valid integer value").arg(port));
    }
}

QTEST_MAIN(TestProxySettings)
#include "tst_proxysettings.moc"
