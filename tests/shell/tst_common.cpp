/*
 * Tests the program's shared shell pieces. It checks how error text is finished with a stop and
 * stripped of control characters, how errors thrown in handlers, form events and the event loop
 * are caught and reported, how panels get their backgrounds, and how the system locale is found
 * and turned into abbreviations. A MessageRecorder collects errors and messages in lists, so each
 * test compares the exact reported strings. The locale tests replace the locale source with
 * SetSystemLocaleSource and set it back to nullptr afterwards.
 */
#include "Application.h"
#include "ErrorReport.h"
#include "Locale.h"
#include "MessageRecorder.h"
#include "TestProgramDir.h"
#include "frm_Root.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

class tst_Common : public QObject
{
    Q_OBJECT

private slots:
    void controlCharactersNeverReachABox();
    void finalStop_data();
    void finalStop();
    void errorsEndTheHandlerAndAreReported();
    void errorsInEventsDoNotStopTheProgram();
    void creationAndShowingGoOnAfterAnError();
    void panelBackgrounds();
    void localeAbbreviations_data();
    void localeAbbreviations();
    void localeTypes();
    void systemLocaleComesFromTheSystemFiles();
};

void tst_Common::finalStop_data()
{
    // Text ending in a letter, digit or question mark gets a full stop. A stop, exclamation mark,
    // closing parenthesis, trailing blank or empty text is left as it is.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Unable to write to /x/Ravozuv.ini"
                            << "Unable to write to /x/Ravozuv.ini.";
    QTest::newRow("digit") << "Error 7"
                           << "Error 7.";
    QTest::newRow("question mark") << "Why?"
                                   << "Why?.";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("exclamation") << "Stop!"
                                 << "Stop!";
    QTest::newRow("parenthesis") << "(see above)"
                                 << "(see above)";
    QTest::newRow("blank") << "trailing "
                           << "trailing ";
    QTest::newRow("empty") << ""
                           << "";
    // Only the last character decides: the quote at the front does not stop the stop after
    // "value".
    QTest::newRow("quote after letter") << "'abc' is not a valid integer value"
                                        << "'abc' is not a valid integer value.";
}

void tst_Common::finalStop()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    // The same rule must hold both for the bare function and for the report shown to the user.
    QCOMPARE(WithFinalStop(text), shown);
    MessageRecorder recorder;
    ShowErrorReport(text);
    QCOMPARE(recorder.errors, QStringList{shown});
}

// A file name or a server's words with terminal escapes or other controls: shown without them.
void tst_Common::controlCharactersNeverReachABox()
{
    MessageRecorder recorder;
    // The literal is split after \x07 so the hex escape does not swallow the following "b".
    // Escape, bell and the single-character control U+009B are dropped. The printable text around
    // them remains, and the stop goes after "c".
    ShowErrorReport(QStringLiteral("Unable to write to /x/\x1b]0;a\x07"
                                   "b\u009bc"));
    ShowPlainMessage(QStringLiteral("plain\x1b[2J text"));
    QCOMPARE(recorder.errors, QStringList{QStringLiteral("Unable to write to /x/]0;abc.")});
    // Plain messages are stripped the same way but get no final stop.
    QCOMPARE(recorder.messages, QStringList{QStringLiteral("plain[2J text")});
}

void tst_Common::errorsEndTheHandlerAndAreReported()
{
    MessageRecorder recorder;
    bool after = false;
    // RunReportingErrors returns false when the call throws, and true when it returns normally.
    QVERIFY(!RunReportingErrors([&] {
        throw ERavozuvError(QStringLiteral("Resource BAR not found"));
        after = true;
    }));
    // The throw ends the handler at once, so the line after it never runs.
    QVERIFY(!after);
    // An error not of the program's own type is reported too, by its text, with the stop added.
    QVERIFY(!RunReportingErrors([] { throw std::runtime_error("plain failure"); }));
    QVERIFY(RunReportingErrors([] {}));
    // The call that succeeded added nothing, so exactly two reports are present.
    QCOMPARE(recorder.errors, (QStringList{QStringLiteral("Resource BAR not found."),
                                           QStringLiteral("plain failure.")}));
}

namespace {
class TThrowingForm : public TfrmRoot
{
public:
    QPushButton* button = new QPushButton(this);
    int created = 0;
    int shown = 0;
    int clicks = 0;
    // The click reaches ButtonClick through Bind, the path whose thrown errors the click test
    // expects to be reported.
    TThrowingForm() { Bind(button, &QPushButton::clicked, &TThrowingForm::ButtonClick); }
    void FormCreate() override
    {
        ++created;
        throw ERavozuvError(QStringLiteral("creation failed"));
    }
    void ButtonClick()
    {
        ++clicks;
        throw ERavozuvError(QStringLiteral("click failed"));
    }

protected:
    void FormShow() override
    {
        ++shown;
        throw ERavozuvError(QStringLiteral("showing failed"));
    }
};
} // namespace

void tst_Common::errorsInEventsDoNotStopTheProgram()
{
    MessageRecorder recorder;
    // Create runs FormCreate, which throws, and showing throws as well. Both reports are cleared
    // below, so only click reports are counted.
    std::unique_ptr<TThrowingForm> form(TfrmRoot::Create<TThrowingForm>());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    recorder.clear();
    // A real click, twice: each ends in the report and the window keeps working.
    QTest::mouseClick(form->button, Qt::LeftButton);
    QTest::mouseClick(form->button, Qt::LeftButton);
    // The second click still reaches the handler after the first one threw.
    QCOMPARE(form->clicks, 2);
    QCOMPARE(recorder.errors, QStringList(2, QStringLiteral("click failed.")));

    // An error that reaches the event loop itself is reported there, and the loop goes on.
    recorder.clear();
    bool later = false;
    // The first timer throws straight into the event loop. The second is set only if the loop
    // keeps running, and QTRY_VERIFY spins the loop until it is.
    QTimer::singleShot(0, [] { throw ERavozuvError(QStringLiteral("timer failed")); });
    QTimer::singleShot(5, [&] { later = true; });
    QTRY_VERIFY(later);
    QCOMPARE(recorder.errors, QStringList{QStringLiteral("timer failed.")});
}

void tst_Common::creationAndShowingGoOnAfterAnError()
{
    MessageRecorder recorder;
    std::unique_ptr<TThrowingForm> form(TfrmRoot::Create<TThrowingForm>());
    // Create still hands back the form after FormCreate threw, having run it exactly once.
    QCOMPARE(form->created, 1);
    QCOMPARE(recorder.errors, QStringList{QStringLiteral("creation failed.")});
    form->show();
    QVERIFY(form->isVisible());
    QCOMPARE(form->shown, 1);
    // The creation report comes first, so the showing report is the last one.
    QCOMPARE(recorder.errors.last(), QStringLiteral("showing failed."));
}

void tst_Common::panelBackgrounds()
{
    TfrmRoot form;
    auto* plain = new TPanel(&form);
    auto* coloured = new TPanel(&form);
    coloured->SetColor(QColor(0xff, 0xee, 0xcc));
    auto* lookalike = new TPanel(&form);
    // The value equals the form's default button colour, yet the panel is still set to fill its
    // background.
    lookalike->SetColor(form.palette().color(QPalette::Button));
    // The panel sits under a plain widget inside another panel, so FormCreate must reach panels at
    // any depth.
    auto* nested = new TPanel(new QWidget(coloured));
    // A system colour is given as a palette role. The panel's Window colour then equals its Base
    // colour.
    nested->SetSystemColor(QPalette::Base);
    form.FormCreate();
    // A panel without a colour of its own does not fill, so the form's background shows through.
    QVERIFY(!plain->autoFillBackground());
    QVERIFY(coloured->autoFillBackground());
    QCOMPARE(coloured->palette().color(QPalette::Window), QColor(0xff, 0xee, 0xcc));
    // The colour value counts, not how it looks.
    QVERIFY(lookalike->autoFillBackground());
    QVERIFY(nested->autoFillBackground());
    QCOMPARE(nested->palette().color(QPalette::Window), nested->palette().color(QPalette::Base));

    // A window without panels is left as it was.
    TfrmRoot empty;
    auto* child = new QWidget(&empty);
    empty.FormCreate();
    QVERIFY(!child->autoFillBackground());
}

void tst_Common::localeAbbreviations_data()
{
    // Codeset and modifier suffixes are ignored. An unknown territory falls back to the language's
    // usual abbreviation, as de_BE gives DEU. C, POSIX, empty text and unknown languages give an
    // empty answer.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("abbreviation");
    QTest::newRow("zh_CN") << "zh_CN.UTF-8"
                           << "CHS";
    QTest::newRow("zh_SG") << "zh_SG"
                           << "CHS";
    QTest::newRow("zh_TW") << "zh_TW.Big5"
                           << "CHT";
    QTest::newRow("zh_HK") << "zh_HK"
                           << "CHT";
    QTest::newRow("zh_MO") << "zh_MO"
                           << "CHT";
    QTest::newRow("zh-Hant-TW") << "zh-Hant-TW"
                                << "CHT";
    QTest::newRow("en_US") << "en_US.UTF-8"
                           << "ENU";
    QTest::newRow("en_GB") << "en_GB"
                           << "ENG";
    QTest::newRow("fr_FR") << "fr_FR.UTF-8@euro"
                           << "FRA";
    QTest::newRow("fr_CA") << "fr_CA"
                           << "FRC";
    QTest::newRow("de_DE") << "de_DE"
                           << "DEU";
    QTest::newRow("es_ES") << "es_ES"
                           << "ESN";
    QTest::newRow("ja_JP") << "ja_JP.eucJP"
                           << "JPN";
    QTest::newRow("language only") << "fr"
                                   << "FRA";
    QTest::newRow("unknown territory") << "de_BE"
                                       << "DEU";
    QTest::newRow("C") << "C"
                       << "";
    QTest::newRow("POSIX") << "POSIX"
                           << "";
    QTest::newRow("C.UTF-8") << "C.UTF-8"
                             << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("unknown language") << "xx_YY"
                                      << "";
}

void tst_Common::localeAbbreviations()
{
    QFETCH(QString, locale);
    QFETCH(QString, abbreviation);
    // The lambda captures the locale by value, so the function it returns does not refer to the
    // local variable.
    SetSystemLocaleSource([locale] { return locale; });
    QCOMPARE(GetSystemLocaleInfo(LOCALE_SABBREVLANGNAME), abbreviation);
    SetSystemLocaleSource(nullptr);
}

void tst_Common::localeTypes()
{
    SetSystemLocaleSource([] { return QStringLiteral("fr_CA.UTF-8"); });
    // From fr_CA the language type gives the part before the underscore, and the country type
    // gives the part after it.
    QCOMPARE(GetSystemLocaleInfo(LOCALE_SISO639LANGNAME), QStringLiteral("fr"));
    QCOMPARE(GetSystemLocaleInfo(LOCALE_SISO3166CTRYNAME), QStringLiteral("CA"));
    QCOMPARE(GetSystemLocaleInfo(0x7777), QString()); // a type nobody knows
    SetSystemLocaleSource([] { return QString(); });  // the locale cannot be read
    // When no locale name can be read, the abbreviation is empty rather than a default.
    QCOMPARE(GetSystemLocaleInfo(LOCALE_SABBREVLANGNAME), QString());
    SetSystemLocaleSource(nullptr);
}

void tst_Common::systemLocaleComesFromTheSystemFiles()
{
    TestProgramDir dir;
    const QString missing = dir.file(QStringLiteral("missing"));
    const QString debian =
        dir.write(QStringLiteral("default-locale"), "#  File generated by update-locale\n"
                                                    "LANGUAGE=en_US:en\n"
                                                    "LANG=\"zh_CN.UTF-8\"\n");
    const QString systemd = dir.write(QStringLiteral("locale.conf"), "export LANG=fr_FR.UTF-8\n");
    const QString noLang = dir.write(QStringLiteral("no-lang"), "LC_ALL=de_DE\n");
    // Files are tried in order and missing ones are skipped. In the Debian file the LANGUAGE and
    // comment lines are passed over, and the quotes around the LANG value are removed.
    QCOMPARE(LocaleNameFromFiles({missing, debian, systemd}), QStringLiteral("zh_CN.UTF-8"));
    // A file without a LANG line is skipped. An "export " prefix is not part of the value.
    QCOMPARE(LocaleNameFromFiles({noLang, systemd}), QStringLiteral("fr_FR.UTF-8"));
    // When no file names a locale, the answer is empty.
    QCOMPARE(LocaleNameFromFiles({missing, noLang}), QString());
    // The user's own LANG is not the system's: the answer does not follow it.
    const QByteArray oldLang = qgetenv("LANG");
    qputenv("LANG", "zh_TW.UTF-8");
    const QString withUserLang = GetSystemLocaleInfo(LOCALE_SABBREVLANGNAME);
    qputenv("LANG", "de_DE.UTF-8");
    const QString withOtherUserLang = GetSystemLocaleInfo(LOCALE_SABBREVLANGNAME);
    qputenv("LANG", oldLang);
    // The two answers are compared only when this machine's own locale files name a locale, giving
    // the lookup a system source to follow.
    if (!LocaleNameFromFiles(
             {QStringLiteral("/etc/default/locale"), QStringLiteral("/etc/locale.conf")})
             .isEmpty())
        QCOMPARE(withUserLang, withOtherUserLang);
}

int main(int argc, char** argv)
{
    // The program's own TApplication is built instead of a QTEST main macro, so the tests run
    // under it.
    TApplication app(argc, argv);
    tst_Common test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_common.moc"
