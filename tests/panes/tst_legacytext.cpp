// Text files in a legacy 8-bit encoding: read in the legacy code page, which is Windows-1252
// where the system itself uses UTF-8.
#include "CodePage.h"
#include "MessageRecorder.h"
#include "PaneOperations.h"
#include "TestProgramDir.h"
#include "TextFileDecoding.h"

#include <QTest>

namespace {

// An 8-bit code page of its own, to tell which code page was used.
class TUpperLatin1 final : public TCodePage
{
public:
    QString Name() const override { return QStringLiteral("upper"); }
    bool Represents(char32_t codePoint) const override { return codePoint < 256; }
    QByteArray Encode(const QString& text) const override { return text.toLatin1(); }
    // Decoding returns the Latin-1 reading in upper case, so text decoded through this code page
    // can be told apart from Windows-1252 output.
    QString Decode(const QByteArray& bytes) const override
    {
        return QString::fromLatin1(bytes).toUpper();
    }
};

} // namespace

class TestLegacyText : public QObject
{
    Q_OBJECT
private slots:
    // The current code page is shared state set by several tests. Clearing it after every test
    // function keeps one test's choice out of the next.
    void cleanup() { SetCurrentCodePage(nullptr); }
    void legacyCodePage();
    void decodes_data();
    void decodes();
    void paneOpensLatin1File();
};

void TestLegacyText::legacyCodePage()
{
    // With UTF-8 current, and with Windows-1252 itself current, the legacy code page is the shared
    // Windows-1252 object. Any other 8-bit code page is its own legacy page. All three cases are
    // compared by address, not by name.
    SetCurrentCodePage(Utf8CodePage());
    QCOMPARE(&LegacyCodePage(), Windows1252CodePage().get());
    SetCurrentCodePage(Windows1252CodePage());
    QCOMPARE(&LegacyCodePage(), Windows1252CodePage().get());
    const auto own = std::make_shared<TUpperLatin1>();
    SetCurrentCodePage(own);
    QCOMPARE(&LegacyCodePage(), own.get());
}

void TestLegacyText::decodes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("Latin-1") << QByteArray("Caf\xE9 cr\xE8me")
                             << QStringLiteral("Caf\u00E9 cr\u00E8me");
    QTest::newRow("Windows-1252 only")
        << QByteArray("\x80 \x93x\x94 \x9C") << QStringLiteral("\u20AC \u201Cx\u201D \u0153");
    QTest::newRow("valid UTF-8 stays UTF-8")
        << QByteArray("Caf\xC3\xA9") << QStringLiteral("Caf\u00E9");
    // One byte that cannot be UTF-8 makes the whole file 8-bit. So even the valid pair at its
    // start comes back as two characters, not as "é".
    QTest::newRow("one bad byte in UTF-8: all 8-bit")
        << QByteArray("\xC3\xA9 \xE9") << QStringLiteral("\u00C3\u00A9 \u00E9");
    QTest::newRow("mark wins") << QByteArray("\xEF\xBB\xBF\xC3\xA9") << QStringLiteral("\u00E9");
}

void TestLegacyText::decodes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
#ifndef Q_OS_WIN // there the system's own ANSI code page is the legacy one
    SetCurrentCodePage(nullptr);
#else
    SetCurrentCodePage(Utf8CodePage());
#endif
    QString decoded;
    QCOMPARE(DecodeTextFile(bytes, decoded), TTextDecoding::Ok);
    QCOMPARE(decoded, text);
}

void TestLegacyText::paneOpensLatin1File()
{
#ifdef Q_OS_WIN
    SetCurrentCodePage(Utf8CodePage()); // a system set to UTF-8
#endif
    TestProgramDir dir;
    MessageRecorder messages;
    THtmlPane pane;
    const QString file =
        dir.write(QStringLiteral("latin1.txt"), "Caf\xE9 cr\xE8me\r\n\xC0 bient\xF4t");
    // The file holds bare 8-bit accented letters and a CR LF pair. It must load with the same
    // letters and line end, and with no message shown.
    QVERIFY(LoadPaneFile(&pane, file));
    QCOMPARE(GetPaneText(&pane), QStringLiteral("Caf\u00E9 cr\u00E8me\r\n\u00C0 bient\u00F4t"));
    QCOMPARE(messages.all(), QStringList());
}

QTEST_MAIN(TestLegacyText)
#include "tst_legacytext.moc"
