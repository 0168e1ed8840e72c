#include "TextTranslator.h"
#include "TranslationText.h"

#include <QTest>

class TestTranslationText : public QObject
{
    Q_OBJECT
private slots:
    void fixUps_data();
    void fixUps();
    void manyFixUps();
    void trim();
    void gapsInTheFormOfATranslation();
};

void TestTranslationText::fixUps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fixed");
    QTest::newRow("lt gt") << QStringLiteral("\\u0026lt;b\\u0026gt;") << QStringLiteral("<b>");
    QTest::newRow("quot") << QStringLiteral("say \\u0026quot;hi\\u0026quot;")
                          << QStringLiteral("say \"hi\"");
    QTest::newRow("amp") << QStringLiteral("R\\u0026amp;D") << QStringLiteral("R&D");
    QTest::newRow("equals") << QStringLiteral("x\\u003d1") << QStringLiteral("x=1");
    QTest::newRow("apostrophe") << QStringLiteral("l\\u0026#39;eau") << QStringLiteral("l'eau");
    QTest::newRow("upper case") << QStringLiteral("\\U0026AMP; \\U003D") << QStringLiteral("& =");
    QTest::newRow("side by side") << QStringLiteral("\\u003d\\u003d\\u003d")
                                  << QStringLiteral("===");
    // One pass per pattern, in order: the "&" that amp gives does not make a new "<".
    QTest::newRow("amp then lt") << QStringLiteral("\\u0026amp;lt;") << QStringLiteral("&lt;");
    QTest::newRow("nothing to fix")
        << QStringLiteral("a\\u0026b \\u00") << QStringLiteral("a\\u0026b \\u00");
    QTest::newRow("empty") << QString() << QString();
}

void TestTranslationText::fixUps()
{
    QFETCH(QString, text);
    QFETCH(QString, fixed);
    QCOMPARE(ApplyFixUps(text), fixed);
}

void TestTranslationText::manyFixUps()
{
    // 100,000 escaped characters of every kind in 2 MB: each fixed once, in place.
    QString text;
    QString expected;
    for (int i = 0; i < 100000; ++i) {
        // Cycles through the first six entries of TranslationFixUps in turn. Each pattern must be
        // replaced exactly once, even after a very large number of replacements.
        const auto& [pattern, replacement] = TranslationFixUps[size_t(i % 6)];
        text += QStringLiteral("word ") + pattern;
        expected += QStringLiteral("word ") + replacement;
    }
    QCOMPARE(ApplyFixUps(text), expected);
}

void TestTranslationText::trim()
{
    QCOMPARE(TrimControlCharacters(QStringLiteral("\t\r\n \x01 a b\x1f \n")),
             QStringLiteral("a b"));
    // The spaces around the no-break space are removed, but the no-break space itself stays.
    QCOMPARE(TrimControlCharacters(QStringLiteral(" \u00A0 ")), QStringLiteral("\u00A0"));
}

void TestTranslationText::gapsInTheFormOfATranslation()
{
    QCOMPARE(GapAsTranslation(QStringLiteral("\r\n\r\n")), QStringLiteral("<br><br>"));
    // Space and tab stay, while \n, a lone \r and U+2029 each become <br>. In the line above, a CR
    // LF pair gives a single <br>.
    QCOMPARE(GapAsTranslation(QStringLiteral(" \n\t\r\u2029")), QStringLiteral(" <br>\t<br><br>"));
    QCOMPARE(GapAsTranslation(QStringLiteral("  ")), QStringLiteral("  "));
}

QTEST_GUILESS_MAIN(TestTranslationText)
#include "tst_translationtext.moc"
