#include "CurrentLanguage.h"
#include "Error.h"
#include "IniFile.h"
#include "Locale.h"
#include "Params.h"
#include "TestProgramDir.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestResolveLanguage : public QObject
{
    Q_OBJECT

    static QString stored()
    {
        return IniReadString(IniFileName, IniKeys::General, IniKeys::DisplayLanguage);
    }

private slots:
    void cleanup()
    {
        SetSystemLocaleSource(nullptr);
        CurrentLangFile.clear();
    }

    // A stored name wins when its file exists. Otherwise zh_CN picks Chinese-Simp and zh_TW or
    // zh_HK pick Chinese-Trad. Any other locale, including fr_FR with French shipped, picks
    // English. So does a stored name without a file, even with no English file present. The choice
    // is stored afterwards in every row.
    void choice_data()
    {
        QTest::addColumn<QString>("storedName"); // empty: nothing stored
        QTest::addColumn<QString>("systemLocale");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("storedAfter");

        const QStringList all{QStringLiteral("English"), QStringLiteral("French"),
                              QStringLiteral("Chinese-Simp"), QStringLiteral("Chinese-Trad")};
        QTest::newRow("simplified Chinese system") << ""
                                                   << "zh_CN.UTF-8" << all << "Chinese-Simp"
                                                   << "Chinese-Simp";
        QTest::newRow("simplified Chinese, no file")
            << ""
            << "zh_CN.UTF-8" << QStringList{QStringLiteral("English")} << "English"
            << "English";
        QTest::newRow("traditional Chinese system") << ""
                                                    << "zh_TW" << all << "Chinese-Trad"
                                                    << "Chinese-Trad";
        QTest::newRow("Hong Kong") << ""
                                   << "zh_HK" << all << "Chinese-Trad"
                                   << "Chinese-Trad";
        QTest::newRow("French system still English") << ""
                                                     << "fr_FR" << all << "English"
                                                     << "English";
        QTest::newRow("unknown locale") << ""
                                        << "C" << all << "English"
                                        << "English";
        QTest::newRow("stored name with its file") << "French"
                                                   << "zh_CN" << all << "French"
                                                   << "French";
        QTest::newRow("stored name without a file") << "Klingon"
                                                    << "fr_FR" << all << "English"
                                                    << "English";
        QTest::newRow("no English file either") << "Klingon"
                                                << "fr_FR" << QStringList() << "English"
                                                << "English";
    }
    void choice()
    {
        QFETCH(QString, storedName);
        QFETCH(QString, systemLocale);
        QFETCH(QStringList, files);
        QFETCH(QString, language);
        QFETCH(QString, storedAfter);

        TestProgramDir program;
        // Only the presence of a file counts, so each one holds just a minimal "[x]" section.
        for (const QString& name : files)
            program.write(QStringLiteral("Languages/") + name + QStringLiteral(".lng"), "[x]\n");
        if (!storedName.isEmpty())
            IniWriteString(IniFileName, IniKeys::General, IniKeys::DisplayLanguage, storedName);
        SetSystemLocaleSource([systemLocale] { return systemLocale; });

        // Read ahead at start, before anything is stored: the same file as the choice.
        const QString expected = ExpectedLanguageFilePath(IniFileName);
        ResolveLanguageFile();
        // The result is a path relative to the program folder, such as "./Languages/French.lng".
        QCOMPARE(CurrentLangFile,
                 QStringLiteral("./Languages/") + language + QStringLiteral(".lng"));
        QCOMPARE(stored(), storedAfter);
        QCOMPARE(expected, LangFilePath(CurrentLangFile));
    }

    // A stored name whose file exists leaves the settings file byte for byte as it was.
    void storedNameIsKeptWhenItsFileIsThere()
    {
        TestProgramDir program;
        program.write(QStringLiteral("Languages/French.lng"), "[x]\n");
        IniWriteString(IniFileName, IniKeys::General, IniKeys::DisplayLanguage,
                       QStringLiteral("French"));
        const QByteArray before = program.read(QStringLiteral("Ravozuv.ini"));
        ResolveLanguageFile();
        QCOMPARE(program.read(QStringLiteral("Ravozuv.ini")), before); // nothing written
    }

    // The file is looked for in the program's folder, wherever the process was started.
    void currentDirectoryDoesNotMatter()
    {
        TestProgramDir program;
        program.write(QStringLiteral("Languages/French.lng"), "[x]\n");
        IniWriteString(IniFileName, IniKeys::General, IniKeys::DisplayLanguage,
                       QStringLiteral("French"));
        QTemporaryDir elsewhere;
        const QString previous = QDir::currentPath();
        // The old folder is restored before the checks, so a failed comparison does not leave the
        // process in a temporary folder that is deleted when the test ends.
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        ResolveLanguageFile();
        QDir::setCurrent(previous);
        QCOMPARE(CurrentLangFile, QStringLiteral("./Languages/French.lng"));
        QCOMPARE(stored(), QStringLiteral("French"));
    }

    // A folder named Folder.lng is not taken as a language file; the choice falls back to English,
    // and English is stored.
    void folderNamedLikeALanguageIsNoFile()
    {
        TestProgramDir program;
        QVERIFY(QDir(program.languagesDir()).mkdir(QStringLiteral("Folder.lng")));
        IniWriteString(IniFileName, IniKeys::General, IniKeys::DisplayLanguage,
                       QStringLiteral("Folder"));
        ResolveLanguageFile();
        QCOMPARE(CurrentLangFile, QStringLiteral("./Languages/English.lng"));
        QCOMPARE(stored(), QStringLiteral("English"));
    }

    void failingWriteLeavesTheBareName()
    {
        TestProgramDir program;
        // The settings path points into a folder that does not exist, so storing the chosen
        // language fails.
        IniFileName = program.file(QStringLiteral("missing-folder/Ravozuv.ini"));
        SetSystemLocaleSource([] { return QStringLiteral("zh_CN"); });
        QVERIFY_THROWS_EXCEPTION(ERavozuvError, ResolveLanguageFile());
        // After the exception, CurrentLangFile holds the bare name "Chinese-Simp" rather than a
        // "./Languages/" path.
        QCOMPARE(CurrentLangFile, QStringLiteral("Chinese-Simp"));
    }

    void failingEnglishWriteLeavesTheEnglishPath()
    {
        TestProgramDir program;
        program.write(QStringLiteral("Ravozuv.ini"), "[General]\nDisplayLanguage=Klingon\n");
        // Every write fails as soon as the file is opened, so storing English in place of the
        // missing Klingon throws.
        SetIniWriteHook([](TIniWriteStage stage) {
            if (stage == TIniWriteStage::Opened)
                throw ERavozuvError(QStringLiteral("Unable to write to the settings"));
        });
        bool raised = false;
        // A plain try/catch lets the hook be removed before any check, whichever way the call
        // ends.
        try {
            ResolveLanguageFile();
        } catch (const ERavozuvError&) {
            raised = true;
        }
        SetIniWriteHook(nullptr);
        QVERIFY(raised);
        QCOMPARE(CurrentLangFile, QStringLiteral("./Languages/English.lng"));
        // The path already names English, while the settings still hold the old "Klingon".
        QCOMPARE(stored(), QStringLiteral("Klingon"));
    }
};

QTEST_GUILESS_MAIN(TestResolveLanguage)
#include "tst_resolvelanguage.moc"
