// The command line of `ravozuv`: one request at most, and clear refusals.
#include "ProgramOptions.h"

#include <QTest>

class tst_ProgramOptions : public QObject
{
    Q_OBJECT

private slots:
    void requests_data();
    void requests();
    void refusals_data();
    void refusals();
    void helpAndVersion();
};

void tst_ProgramOptions::requests_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    // The kind is stored as an int, so the column needs no metatype registered for
    // TProgramRequestKind.
    const auto row = [](const char* name, QStringList arguments, TProgramRequestKind kind,
                        const QString& text = QString()) {
        QTest::newRow(name) << arguments << int(kind) << text;
    };
    row("none", {}, TProgramRequestKind::None);
    row("show", {QStringLiteral("--show")}, TProgramRequestKind::Show);
    row("selection", {QStringLiteral("--translate-selection")},
        TProgramRequestKind::TranslateSelection);
    row("clipboard", {QStringLiteral("--translate-clipboard")},
        TProgramRequestKind::TranslateClipboard);
    row("text", {QStringLiteral("--translate"), QStringLiteral("Bonjour à tous")},
        TProgramRequestKind::TranslateText, QStringLiteral("Bonjour à tous"));
    // After "=", the rest is the text even when it looks like an option: "--translate=--show"
    // translates the text "--show".
    row("text with =", {QStringLiteral("--translate=--show")}, TProgramRequestKind::TranslateText,
        QStringLiteral("--show"));
}

void tst_ProgramOptions::requests()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, kind);
    QFETCH(QString, text);
    const TProgramOptions options =
        ParseProgramOptions(QStringList{QStringLiteral("ravozuv")} + arguments);
    // A parse that wants to exit shows its Output as the failure message.
    QVERIFY2(!options.ExitNow, qPrintable(options.Output));
    QCOMPARE(int(options.Request.Kind), kind);
    QCOMPARE(options.Request.Text, text);
}

void tst_ProgramOptions::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // Each refusal row pairs arguments with a fragment its message must contain.
    QTest::newRow("two requests") << QStringList{QStringLiteral("--show"),
                                                 QStringLiteral("--translate-clipboard")}
                                  << "at most one";
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate")} << "frobnicate";
    QTest::newRow("a stray argument") << QStringList{QStringLiteral("file.txt")} << "file.txt";
    // "--translate" with no text after it is refused, and the message names the option.
    QTest::newRow("text missing") << QStringList{QStringLiteral("--translate")} << "translate";
}

void tst_ProgramOptions::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const TProgramOptions options =
        ParseProgramOptions(QStringList{QStringLiteral("ravozuv")} + arguments);
    QVERIFY(options.ExitNow);
    // All four refusals share UsageExitCode and mark their output as an error.
    QCOMPARE(options.ExitCode, UsageExitCode);
    QVERIFY(options.OutputIsError);
    QVERIFY2(options.Output.contains(message), qPrintable(options.Output));
    QVERIFY(options.Output.contains(QLatin1String("--translate-selection"))); // the usage follows
}

void tst_ProgramOptions::helpAndVersion()
{
    const TProgramOptions help =
        ParseProgramOptions({QStringLiteral("ravozuv"), QStringLiteral("--help")});
    QVERIFY(help.ExitNow);
    // Help is no error: exit code 0 and output not marked as an error, listing each request
    // option.
    QCOMPARE(help.ExitCode, 0);
    QVERIFY(!help.OutputIsError);
    for (const char* option : {"--show", "--translate-selection", "--translate-clipboard"})
        QVERIFY2(help.Output.contains(QLatin1String(option)), option);
    const TProgramOptions version =
        ParseProgramOptions({QStringLiteral("ravozuv"), QStringLiteral("--version")});
    QVERIFY(version.ExitNow);
    // Only the start of the version line is fixed, so any 1.x version passes.
    QVERIFY(version.Output.startsWith(QLatin1String("ravozuv 1.")));
}

QTEST_GUILESS_MAIN(tst_ProgramOptions)
#include "tst_programoptions.moc"
