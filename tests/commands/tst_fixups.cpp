// The fix-ups of a long translation: every escaped character is replaced, in time linear in the
// result's length (a quadratic run of this size takes many minutes and meets the time-out).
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

void tst_FixUps::hundredThousandFixUps()
{
    const int count = 100000;
    QString trans;
    QString expected;
    for (int i = 0; i < count; ++i) {
        trans += QStringLiteral("mot%1 ").arg(i % 10) + QLatin1String(Escaped[i % 6]) +
                 QStringLiteral(" x ");
        expected += QStringLiteral("mot%1 ").arg(i % 10) + QLatin1Char(Shown[i % 6]) +
                    QStringLiteral(" x ");
    }
    TCommandsFixture f;
    f.service.Enqueue(TFakeReply::Json(Sentences({trans})));
    SetPaneText(f.source(), QStringLiteral("Hello"));
    f.click(f.window->btnTranslate);
    QCOMPARE(GetPaneText(f.result()), expected);
    QCOMPARE(f.messages.all(), QStringList());
}

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    tst_FixUps test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fixups.moc"
