// The fix-ups of a long translation: every escaped character is replaced, in time linear in the
// result's length (a quadratic run of this size takes many minutes and meets the time-out).
// 104,000 of them, in the answers of 26 pieces.
#include "Application.h"
#include "CommandsFixture.h"

namespace {

const char* const Escaped[] = {"\\\\u0026lt;",  "\\\\u0026gt;", "\\\\u0026quot;",
                               "\\\\u0026amp;", "\\\\u003d",    "\\\\u0026#39;"};
const char Shown[] = {'<', '>', '"', '&', '=', '\''};

} // namespace

class tst_FixUps : public QObject
{
    Q_OBJECT
private slots:
    void hundredThousandFixUps();
};

// A text in 26 chunks whose answers each hold 4,000 escaped characters, each answer within the
// bound of the piece it translates (64 KB + 32 x its size).
void tst_FixUps::hundredThousandFixUps()
{
    const int chunks = 26;
    const int perChunk = 4000;
    QStringList trans;
    QStringList expected;
    for (int i = 0; i < perChunk; ++i) {
        trans << QStringLiteral("mot%1 ").arg(i % 10) + QLatin1String(Escaped[i % 6]) +
                     QStringLiteral(" x");
        expected << QStringLiteral("mot%1 ").arg(i % 10) + QLatin1Char(Shown[i % 6]) +
                        QStringLiteral(" x");
    }
    const QString answer = trans.join(QLatin1Char(' '));
    TCommandsFixture f;
    f.service.SetRoute(
        [answer](const QByteArray&) { return TFakeReply::Json(Sentences({answer})); });
    // Paragraphs of 1,800 bytes: one classic request each.
    QStringList paragraphs;
    for (int i = 0; i < chunks; ++i)
        paragraphs << QStringLiteral("Hello ").repeated(300).trimmed();
    SetPaneText(f.source(), paragraphs.join(QLatin1Char('\n')));
    f.click(f.window->btnTranslate);
    QCOMPARE(f.service.RequestCount(), chunks);
    QStringList shown;
    for (int i = 0; i < chunks; ++i)
        shown << expected.join(QLatin1Char(' '));
    QCOMPARE(GetPaneText(f.result()), shown.join(QStringLiteral("\r\n")));
    QCOMPARE(f.messages.all(), QStringList());
}

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    tst_FixUps test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fixups.moc"
