/*
 * Qt data-driven tests for UrlEncode and TranslationUrl. Each *_data slot fills a table of rows,
 * and the slot of the same name without the suffix runs once per row, fetching that row's columns
 * and comparing the call's result with the expected bytes. The rows expect blanks as '+', a zero
 * byte to end the input, a fixed set of letters, digits and punctuation kept as is, and every
 * other byte as '%' with two upper-case hex digits.
 */
#include "ServiceClient.h"

#include <QTest>

class TestUrlEncode : public QObject
{
    Q_OBJECT
private slots:
    void encodes_data();
    void encodes();
    void highBytesBecomeUpperCaseHex();
    void translationUrl_data();
    void translationUrl();
};

void TestUrlEncode::encodes_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("blank") << QByteArray("a b") << QByteArray("a+b");
    QTest::newRow("only blanks") << QByteArray("   ") << QByteArray("+++");
    // The explicit length keeps the bytes after the zero in the input, so the row checks that
    // encoding stops there rather than that the literal was cut short.
    QTest::newRow("zero byte ends the input") << QByteArray("ab\0cd", 5) << QByteArray("ab");
    QTest::newRow("leading zero byte") << QByteArray("\0abc", 4) << QByteArray();
    QTest::newRow("byte 1") << QByteArray("\x01") << QByteArray("%01");
    QTest::newRow("tab") << QByteArray("\t") << QByteArray("%09");
    QTest::newRow("CR LF") << QByteArray("a\r\nb") << QByteArray("a%0D%0Ab");
    // Tilde is expected escaped even though it is outside the kept set below.
    QTest::newRow("tilde 126") << QByteArray("~") << QByteArray("%7E");
    QTest::newRow("DEL 127") << QByteArray("\x7F") << QByteArray("%7F");
    QTest::newRow("byte 128") << QByteArray("\x80") << QByteArray("%80");
    QTest::newRow("byte 255") << QByteArray("\xFF") << QByteArray("%FF");
    QTest::newRow("e acute") << QByteArray("\xC3\xA9") << QByteArray("%C3%A9");
    QTest::newRow("apostrophe kept") << QByteArray("O'Neil") << QByteArray("O'Neil");
    QTest::newRow("unreserved set kept")
        << QByteArray("!$'()*-.0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz")
        << QByteArray("!$'()*-.0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz");
    QTest::newRow("other punctuation")
        << QByteArray("\"#%&+,/:;<=>?[\\]^`{|}")
        << QByteArray("%22%23%25%26%2B%2C%2F%3A%3B%3C%3D%3E%3F%5B%5C%5D%5E%60%7B%7C%7D");
    QTest::newRow("sentence") << QByteArray("Caf\xC3\xA9, s'il vous pla\xC3\xAEt!")
                              << QByteArray("Caf%C3%A9%2C+s'il+vous+pla%C3%AEt!");
}

// Fetch names and types must match the columns added in encodes_data, or the test aborts.
void TestUrlEncode::encodes()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QCOMPARE(UrlEncode(input), expected);
}

void TestUrlEncode::highBytesBecomeUpperCaseHex()
{
    // Every byte from 128 to 255 alone, and all of them in a row.
    QByteArray all;
    QByteArray allEncoded;
    const char* digits = "0123456789ABCDEF";
    for (int byte = 128; byte <= 255; ++byte) {
        // For byte 200, digits[12] is 'C' and digits[8] is '8', giving "%C8".
        const QByteArray expected = QByteArray("%") + digits[byte / 16] + digits[byte % 16];
        QCOMPARE(UrlEncode(QByteArray(1, char(byte))), expected);
        all += char(byte);
        allEncoded += expected;
    }
    QCOMPARE(UrlEncode(all), allEncoded);
    // Each of the 128 high bytes becomes three characters, so 384 in total.
    QCOMPARE(UrlEncode(all).size(), 3 * all.size());
}

void TestUrlEncode::translationUrl_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("English to French")
        << QStringLiteral("Hello world") << QStringLiteral("en") << QStringLiteral("fr")
        << QByteArray("https://x/translate_a/t?client=o&text=Hello+world&sl=en&tl=fr");
    QTest::newRow("French to English")
        << QStringLiteral("D\u00E9j\u00E0 vu") << QStringLiteral("fr") << QStringLiteral("en")
        << QByteArray("https://x/translate_a/t?client=o&text=D%C3%A9j%C3%A0+vu&sl=fr&tl=en");
    // '&', '=' and '#' in the text are expected escaped, so the text cannot add or end query
    // parameters.
    QTest::newRow("query characters in the text")
        << QStringLiteral("a&sl=de#b") << QStringLiteral("en") << QStringLiteral("fr")
        << QByteArray("https://x/translate_a/t?client=o&text=a%26sl%3Dde%23b&sl=en&tl=fr");
    // One code point outside the BMP is expected as its four UTF-8 bytes, so the text is encoded
    // as UTF-8 rather than as UTF-16 units.
    QTest::newRow("character outside the BMP")
        << QString::fromUtf8("\xF0\x9F\x98\x80") << QStringLiteral("en") << QStringLiteral("fr")
        << QByteArray("https://x/translate_a/t?client=o&text=%F0%9F%98%80&sl=en&tl=fr");
}

void TestUrlEncode::translationUrl()
{
    QFETCH(QString, text);
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QByteArray, expected);
    QCOMPARE(TranslationUrl("https://x", text, source, target), expected);
}

// Runs the tests with a non-GUI application object.
QTEST_GUILESS_MAIN(TestUrlEncode)
#include "tst_urlencode.moc"
