/*
 * Checks SplitText, which cuts a text into chunks that each fit a cost budget and keeps everything
 * between and around the chunks as gaps, so joining the chunks with their gaps gives back the
 * text. The table in cuts_data pins where cuts fall: at paragraph breaks, then sentence ends, then
 * blanks, and inside a word only when nothing else fits. costsOfUtf8 checks a byte cost.
 * randomTextsRejoin and longTextStaysLinear run larger inputs through VerifyWhole, which holds the
 * rules every split must keep under both cost models.
 */
#include "TextSplitter.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

QStringList L(std::initializer_list<const char*> items)
{
    QStringList list;
    for (const char* item : items)
        list.append(QString::fromUtf8(item));
    return list;
}

// One unit per code point, as the current web request counts.
TChunkLimit Characters(qsizetype budget)
{
    TChunkLimit limit;
    limit.Budget = budget;
    // Every code point costs 1, so a surrogate pair counts once: in the surrogate row, a budget of
    // 2 takes two emoji, which are four UTF-16 units.
    limit.CostOf = [](char32_t) -> qsizetype { return 1; };
    return limit;
}

// The bytes of UTF-8, as a URL or a body counts them.
TChunkLimit Utf8Bytes(qsizetype budget)
{
    TChunkLimit limit;
    limit.Budget = budget;
    limit.CostOf = [](char32_t c) -> qsizetype {
        // The UTF-8 length of the code point: U+00E9 is below 0x800 and costs 2, and U+1F600 is at
        // or above 0x10000 and costs 4.
        return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    };
    return limit;
}

// Checks the rules every split must keep, whatever the text and the cost model.
void VerifyWhole(const QString& text, const TTextSplit& split, const TChunkLimit& limit)
{
    // There is one gap before each chunk and one after the last, so an empty or all-blank text
    // still has exactly one gap.
    QCOMPARE(split.Gaps.size(), split.Chunks.size() + 1);
    // Join must rebuild the text exactly from the split's own chunks, so no character is dropped,
    // doubled or moved across a cut.
    QCOMPARE(split.Join(split.Chunks), text);
    for (const QString& chunk : split.Chunks) {
        // An empty chunk would be a cut with nothing in it, so every chunk must hold at least one
        // character.
        QVERIFY2(!chunk.isEmpty(), qPrintable(text));
        // A chunk over the limit is a single character that costs more than the budget.
        QVERIFY2(limit.Fits(chunk) || chunk.toUcs4().size() == 1, qPrintable(chunk));
        // The first character must not be a low surrogate and the last must not be a high
        // surrogate, so no cut falls between the two halves of a pair.
        QVERIFY(!chunk.front().isLowSurrogate());
        QVERIFY(!chunk.back().isHighSurrogate());
    }
}

} // namespace

class TestTextSplitter : public QObject
{
    Q_OBJECT
private slots:
    void cuts_data();
    void cuts();
    void costsOfUtf8();
    void randomTextsRejoin();
    void longTextStaysLinear();
};

// Columns are the text, a budget counted in code points, and the chunks and gaps expected back.
void TestTextSplitter::cuts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("budget");
    QTest::addColumn<QStringList>("chunks");
    QTest::addColumn<QStringList>("gaps");
    QTest::newRow("within the limit: one chunk as it stands")
        << QStringLiteral(" Hello.\n\nWorld ") << 20 << L({" Hello.\n\nWorld "}) << L({"", ""});
    QTest::newRow("exactly at the limit")
        << QStringLiteral("abcde") << 5 << L({"abcde"}) << L({"", ""});
    // The text is 20 characters. The cut falls at the later line break, not after "One.", so a
    // paragraph break wins over an earlier sentence end.
    QTest::newRow("paragraph break before a sentence end")
        << QStringLiteral("One. Two\r\nThree four") << 14 << L({"One. Two", "Three four"})
        << L({"", "\r\n", ""});
    QTest::newRow("empty lines kept in the gap") << QStringLiteral("aaa bbb\n\n\nccc") << 8
                                                 << L({"aaa bbb", "ccc"}) << L({"", "\n\n\n", ""});
    // "Yes! Maybe not" is exactly 14 characters and would fit, yet the cut falls after "Yes!", so
    // a sentence end wins over a later blank.
    QTest::newRow("sentence end before a later blank")
        << QStringLiteral("Yes! Maybe not so") << 14 << L({"Yes!", "Maybe not so"})
        << L({"", " ", ""});
    // "Who? Me…" is 8 characters and fits the budget of 9, so the ellipsis serves as the sentence
    // end. "Sure thing" is 10 characters and must then split at its blank.
    QTest::newRow("question mark and ellipsis")
        << QStringLiteral("Who? Me\u2026 Sure thing") << 9 << L({"Who? Me\u2026", "Sure", "thing"})
        << L({"", " ", " ", ""});
    QTest::newRow("blank when no sentence ends") << QStringLiteral("alpha beta gamma") << 11
                                                 << L({"alpha beta", "gamma"}) << L({"", " ", ""});
    // Every blank and tab between the two words goes into one gap, and neither chunk keeps any of
    // them.
    QTest::newRow("several blanks and a tab in one gap")
        << QStringLiteral("alpha  \t beta") << 6 << L({"alpha", "beta"}) << L({"", "  \t ", ""});
    QTest::newRow("no-break space holds words together")
        << QStringLiteral("ab\u00A0cd ef") << 6 << L({"ab\u00A0cd", "ef"}) << L({"", " ", ""});
    // The 16-character word has no place to cut, so it is cut every 6 characters with empty gaps
    // between the pieces.
    QTest::newRow("a word longer than the limit is cut inside")
        << QStringLiteral("Donaudampfschiff ok") << 6 << L({"Donaud", "ampfsc", "hiff", "ok"})
        << L({"", "", "", " ", ""});
    QTest::newRow("leading and trailing blanks are gaps")
        << QStringLiteral("\n  one two  \n") << 4 << L({"one", "two"}) << L({"\n  ", " ", "  \n"});
    // Cuts stay on whole code points, and the gap between the two emoji chunks is empty.
    QTest::newRow("surrogate pairs stay whole")
        << QStringLiteral("\U0001F600\U0001F600\U0001F600") << 2
        << L({"\U0001F600\U0001F600", "\U0001F600"}) << L({"", "", ""});
    // U+2029 is treated like a line break and ends up as the gap.
    QTest::newRow("paragraph separator of rich text")
        << QStringLiteral("one two\u2029three") << 7 << L({"one two", "three"})
        << L({"", "\u2029", ""});
    // An empty text gives no chunks and a single empty gap.
    QTest::newRow("empty: no chunk") << QString() << 5 << QStringList() << L({""});
    QTest::newRow("blanks only") << QStringLiteral("      ") << 2 << QStringList() << L({"      "});
}

void TestTextSplitter::cuts()
{
    QFETCH(QString, text);
    QFETCH(int, budget);
    QFETCH(QStringList, chunks);
    QFETCH(QStringList, gaps);
    // Character costs keep the budgets of the table in code points.
    const TChunkLimit limit = Characters(budget);
    const TTextSplit split = SplitText(text, limit);
    QCOMPARE(split.Chunks, chunks);
    QCOMPARE(split.Gaps, gaps);
    VerifyWhole(text, split, limit);
}

void TestTextSplitter::costsOfUtf8()
{
    // "é" is two bytes: five of them fill ten bytes, the sixth goes on.
    const QString text = QStringLiteral("\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9");
    // Six "é" would cost 12 bytes against a budget of 11, so the chunk stops at five, 10 bytes.
    // The one byte left over cannot hold another.
    const TTextSplit split = SplitText(text, Utf8Bytes(11));
    QCOMPARE(split.Chunks, (QStringList{QStringLiteral("\u00E9\u00E9\u00E9\u00E9\u00E9"),
                                        QStringLiteral("\u00E9")}));
    // A character that alone is over the budget goes alone rather than being lost or split.
    const TTextSplit tiny = SplitText(QStringLiteral("a\U0001F600b"), Utf8Bytes(3));
    QCOMPARE(tiny.Chunks,
             (QStringList{QStringLiteral("a"), QStringLiteral("\U0001F600"), QStringLiteral("b")}));
    // The 4-byte emoji on its own is over the budget of 3. It passes VerifyWhole only through the
    // rule that lets a chunk of a single code point go over.
    VerifyWhole(QStringLiteral("a\U0001F600b"), tiny, Utf8Bytes(3));
}

void TestTextSplitter::randomTextsRejoin()
{
    // Texts of words, blanks, line breaks, sentence ends and characters outside the BMP.
    const QStringList pieces = L({"a", "word", " ", "  ", "\n", "\r\n", "\n\n", ". ", "? ",
                                  "\u00E9", "\U0001F600", "\u2026 ", "x\u00A0y", "\t"});
    // A fixed seed makes every run produce the same texts, so a failure can be repeated.
    QRandomGenerator random(20261212);
    for (int round = 0; round < 2000; ++round) {
        QString text;
        // bounded(1, 60) gives 1 to 59 pieces; its upper bound is exclusive.
        const int count = random.bounded(1, 60);
        for (int i = 0; i < count; ++i)
            text += pieces[random.bounded(int(pieces.size()))];
        // Budgets from 1 to 29 are low enough that in the byte model a single emoji is over budget
        // and words must be cut inside.
        const int budget = random.bounded(1, 30);
        for (const TChunkLimit& limit : {Characters(budget), Utf8Bytes(budget)}) {
            const TTextSplit split = SplitText(text, limit);
            VerifyWhole(text, split, limit);
            // A failed QVERIFY inside VerifyWhole returns only from VerifyWhole, so the test
            // checks here and stops at the first bad round with the text and budget printed.
            if (QTest::currentTestFailed()) {
                qWarning() << "text" << text << "budget" << budget;
                return;
            }
        }
    }
}

void TestTextSplitter::longTextStaysLinear()
{
    // 2 MB of paragraphs: every chunk holds whole paragraphs and the pieces rejoin.
    QString text;
    // Each paragraph is 46 characters, so about 45,600 of them fill 2 MiB.
    while (text.size() < 2 * 1024 * 1024)
        text += QStringLiteral("A sentence of a paragraph. Another one here.\n\n");
    const TChunkLimit limit = Characters(5000);
    const TTextSplit split = SplitText(text, limit);
    // No chunk may pass 5000 characters, so 2,097,152 characters need at least 420 chunks.
    QVERIFY(split.Chunks.size() > 400);
    // Every gap except the first and the last must be one paragraph break, so each cut fell
    // between paragraphs and none inside one.
    for (qsizetype i = 1; i + 1 < split.Gaps.size(); ++i)
        QCOMPARE(split.Gaps[i], QStringLiteral("\n\n"));
    VerifyWhole(text, split, limit);
}

QTEST_GUILESS_MAIN(TestTextSplitter)
#include "tst_TextSplitter.moc"
