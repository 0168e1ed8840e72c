/*
 * Checks THttpCookieJar, which takes cookie lines in the seven tab-separated fields of a Netscape
 * cookie file and builds the value of a Cookie header for one request. Store takes lines and a
 * time, and HeaderValue takes whether the request is secure, the host, the path and a time. Both
 * always get the same fixed Now, so expiry does not depend on the clock. The tests cover matching
 * by host, domain, path, secure flag and expiry, replacing and removing cookies, and the bounds on
 * how many cookies and bytes the jar keeps.
 */
#include "CookieJar.h"

#include <QTest>

namespace {
// A fixed time in seconds given to Store and HeaderValue alike. Rows put an expiry at Now - 1 or
// Now + 60, and an expiry of 0 stays valid.
constexpr qint64 Now = 1'800'000'000;
}

class TestCookieJar : public QObject
{
    Q_OBJECT
private slots:
    void matches_data();
    void matches();
    void laterCookieReplacesOrRemoves();
    void jarIsBounded();
};

void TestCookieJar::matches_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("secure");
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("expected");
    // Second field FALSE without a leading dot: the cookie goes only to this exact host.
    const QByteArray hostOnly = "translate.google.com\tFALSE\t/\tFALSE\t0\tNID\tabc";
    // A leading dot and TRUE: the cookie also goes to subdomains of google.com.
    const QByteArray domain = ".google.com\tTRUE\t/\tFALSE\t0\tNID\tabc";
    QTest::newRow("host-only, same host") << hostOnly << true << QByteArray("translate.google.com")
                                          << QByteArray("/translate_a/t") << QByteArray("NID=abc");
    QTest::newRow("host names ignore case")
        << hostOnly << true << QByteArray("Translate.Google.COM") << QByteArray("/")
        << QByteArray("NID=abc");
    QTest::newRow("host-only, other host")
        << hostOnly << true << QByteArray("www.google.com") << QByteArray("/") << QByteArray();
    QTest::newRow("domain, sub-domain") << domain << true << QByteArray("translate.google.com")
                                        << QByteArray("/") << QByteArray("NID=abc");
    // "evilgoogle.com" ends in "google.com" but not after a dot, so the domain cookie must not
    // match.
    QTest::newRow("domain, look-alike host")
        << domain << true << QByteArray("evilgoogle.com") << QByteArray("/") << QByteArray();
    QTest::newRow("secure cookie, plain request")
        << QByteArray("h\tFALSE\t/\tTRUE\t0\ta\t1") << false << QByteArray("h") << QByteArray("/")
        << QByteArray();
    QTest::newRow("secure cookie, secure request")
        << QByteArray("h\tFALSE\t/\tTRUE\t0\ta\t1") << true << QByteArray("h") << QByteArray("/")
        << QByteArray("a=1");
    QTest::newRow("path prefix on a boundary")
        << QByteArray("h\tFALSE\t/translate_a\tFALSE\t0\ta\t1") << false << QByteArray("h")
        << QByteArray("/translate_a/t") << QByteArray("a=1");
    // "/trans" is a string prefix of the request path but does not end on a '/' boundary, so the
    // cookie is left out.
    QTest::newRow("path prefix off a boundary")
        << QByteArray("h\tFALSE\t/trans\tFALSE\t0\ta\t1") << false << QByteArray("h")
        << QByteArray("/translate_a/t") << QByteArray();
    // The "#HttpOnly_" prefix would otherwise read as a comment line. The jar strips it and keeps
    // the cookie for host h.
    QTest::newRow("http-only marker")
        << QByteArray("#HttpOnly_h\tFALSE\t/\tFALSE\t0\ta\t1") << false << QByteArray("h")
        << QByteArray("/") << QByteArray("a=1");
    QTest::newRow("expired") << QByteArray("h\tFALSE\t/\tFALSE\t") + QByteArray::number(Now - 1) +
                                    "\ta\t1"
                             << false << QByteArray("h") << QByteArray("/") << QByteArray();
    QTest::newRow("not yet expired")
        << QByteArray("h\tFALSE\t/\tFALSE\t") + QByteArray::number(Now + 60) + "\ta\t1" << false
        << QByteArray("h") << QByteArray("/") << QByteArray("a=1");
    // A line of three fields is dropped, and the header comes back empty.
    QTest::newRow("malformed line")
        << QByteArray("h\tFALSE\t/") << false << QByteArray("h") << QByteArray("/") << QByteArray();
}

void TestCookieJar::matches()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, secure);
    QFETCH(QByteArray, host);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, expected);
    THttpCookieJar jar;
    jar.Store({line}, Now);
    QCOMPARE(jar.HeaderValue(secure, host, path, Now), expected);
}

void TestCookieJar::laterCookieReplacesOrRemoves()
{
    THttpCookieJar jar;
    jar.Store({"h\tFALSE\t/\tFALSE\t0\tNID\t1", "h\tFALSE\t/t\tFALSE\t0\tdeep\tx"}, Now);
    // The cookie with the longer path, "/t", comes before the one with "/".
    QCOMPARE(jar.HeaderValue(false, "h", "/t", Now), QByteArray("deep=x; NID=1"));
    // The same host, path and name replaces the stored value instead of adding a second NID.
    jar.Store({"h\tFALSE\t/\tFALSE\t0\tNID\t2"}, Now);
    QCOMPARE(jar.HeaderValue(false, "h", "/t", Now), QByteArray("deep=x; NID=2"));
    // Storing the same cookie with an expiry already past removes it.
    jar.Store({"h\tFALSE\t/t\tFALSE\t" + QByteArray::number(Now - 10) + "\tdeep\tx"}, Now);
    QCOMPARE(jar.HeaderValue(false, "h", "/t", Now), QByteArray("NID=2"));
}

// 50 cookies per host, the oldest go first; none over 4 KB; a Cookie line under 8 KB that
// leaves the oldest out.
void TestCookieJar::jarIsBounded()
{
    // Makes a cookie line named "c<i>" whose value is `size` letters 'v'. Its name and value
    // together are size + 2 or more bytes.
    const auto cookie = [](const QByteArray& host, int i, qsizetype size) {
        return host + "\tFALSE\t/\tFALSE\t0\tc" + QByteArray::number(i) + '\t' +
               QByteArray(size, 'v');
    };
    THttpCookieJar jar;
    QList<QByteArray> lines;
    for (int i = 0; i < 60; ++i)
        lines << cookie("h", i, 10);
    lines << cookie("other", 0, 10);
    jar.Store(lines, Now);
    // Host h keeps MaxPerHost of its 60 cookies and host other keeps its one, so the bound is per
    // host.
    QCOMPARE(jar.Count(), THttpCookieJar::MaxPerHost + 1);
    const QByteArray kept = jar.HeaderValue(false, "h", "/", Now);
    // c0 to c9 were the oldest ten and were dropped. c10 to c59 remain, which is 50.
    QVERIFY(!kept.contains("c9=") && kept.contains("c10=") && kept.contains("c59="));
    QCOMPARE(jar.HeaderValue(false, "other", "/", Now), "c0=" + QByteArray(10, 'v'));

    THttpCookieJar large;
    large.Store({cookie("h", 1, 4094), cookie("h", 2, 4095)}, Now); // name and value: 4096, 4097
    // c1, with 4096 bytes of name and value, is kept. c2, at 4097, is refused.
    QCOMPARE(large.Count(), 1);
    // Seven more cookies of about 3 KB each come to over 20 KB, far more than one header line
    // holds.
    for (int i = 3; i < 10; ++i)
        large.Store({cookie("h", i, 3000)}, Now);
    const QByteArray line = large.HeaderValue(false, "h", "/", Now);
    // The whole header line, "Cookie: " and CRLF included, must stay under MaxLineBytes.
    QVERIFY(QByteArray("Cookie: " + line + "\r\n").size() < THttpCookieJar::MaxLineBytes);
    // The newest cookies, c9 and c8, are in the line, and the oldest, c1, is what gets left out to
    // fit.
    QVERIFY(line.contains("c9=") && line.contains("c8=") && !line.contains("c1="));
}

QTEST_GUILESS_MAIN(TestCookieJar)
#include "tst_cookiejar.moc"
