/*
 * Checks the language files shipped in the source tree against the windows that use them. Each
 * file must be UTF-8 and give non-empty text for every key that the main, Options and About
 * windows read, font keys aside. Loaded through a TestProgramDir, its captions must show on the
 * dialogs' controls as the file gives them. The files must also differ from one another and be
 * present in the built program's Languages folder, whose path comes from
 * RAVOZUV_APP_LANGUAGES_DIR.
 */
#include "CurrentLanguage.h"
#include "IniFile.h"
#include "LangFile.h"
#include "Params.h"
#include "TestProgramDir.h"
#include "WidgetTexts.h"
#include "frm_About.h"
#include "frm_Main.h"
#include "frm_Options.h"
#include "smlLangRes.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QTest>
#include <memory>

namespace {

// Compile-time path of the language files in the source tree.
const QString SourceDir = QStringLiteral(RAVOZUV_LANGUAGES_SOURCE_DIR);

QStringList ShippedNames()
{
    return {QStringLiteral("English"), QStringLiteral("French"), QStringLiteral("Chinese-Simp"),
            QStringLiteral("Chinese-Trad")};
}

// Font keys are skipped because they may be left empty; any key containing "_Font" counts.
bool IsFontKey(const QString& key)
{
    return key.contains(QLatin1String("_Font"));
}

// Gives an empty array when the file cannot be opened, which files() turns into a failure naming
// the language.
QByteArray ReadShipped(const QString& name)
{
    QFile file(SourceDir + QLatin1Char('/') + name + QStringLiteral(".lng"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestShippedLanguages : public QObject
{
    Q_OBJECT

    // Fails for each key the window reads that the file leaves empty.
    static void checkCovers(const TLangFile& file, const QStringList& keys)
    {
        // Each entry has the form "Section/Key": the first part is the section and the rest is the
        // key, even if it holds more slashes. All missing keys are reported at once.
        QStringList missing;
        for (const QString& entry : keys) {
            if (IsFontKey(entry))
                continue;
            const QString section = entry.section(QLatin1Char('/'), 0, 0);
            const QString key = entry.section(QLatin1Char('/'), 1);
            if (file.Read(section, key).isEmpty())
                missing.append(entry);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    }

private slots:
    void files_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString& name : ShippedNames())
            QTest::newRow(qPrintable(name)) << name;
    }
    void files()
    {
        // CurrentLangFile is global, so the guard clears it on every exit from the test, a failed
        // check included.
        const auto clearCurrent = qScopeGuard([] { CurrentLangFile.clear(); });
        QFETCH(QString, name);
        const QByteArray bytes = ReadShipped(name);
        QVERIFY2(!bytes.isEmpty(), qPrintable(name));
        // Only the decoder's error flag matters; the decoded text is thrown away.
        QStringDecoder utf8(QStringDecoder::Utf8);
        (void)utf8.decode(bytes);
        QVERIFY2(!utf8.hasError(), "shipped files are UTF-8");
        const TLangFile file = TLangFile::Parse(bytes);

        TestProgramDir program;
        // The file is put in a program folder and stored as the display language, so the windows
        // created next load it.
        program.write(QStringLiteral("Languages/") + name + QStringLiteral(".lng"), bytes);
        IniWriteString(IniFileName, IniKeys::General, IniKeys::DisplayLanguage, name);
        std::unique_ptr<TfrmOptions> options(TfrmRoot::Create<TfrmOptions>());
        std::unique_ptr<TfrmAbout> about(TfrmRoot::Create<TfrmAbout>());
        std::unique_ptr<TfrmMain> main(TfrmRoot::Create<TfrmMain>());

        checkCovers(file, LanguageKeysRead(main.get()));
        checkCovers(file, LanguageKeysRead(options.get()));
        checkCovers(file, LanguageKeysRead(about.get()));

        // The texts arrive on the dialogs as the file gives them.
        for (QWidget* window :
             {static_cast<QWidget*>(options.get()), static_cast<QWidget*>(about.get())}) {
            // Each dialog reads its texts from the section named after its class, for example
            // "TfrmOptions".
            const QString section = QString::fromLatin1(window->metaObject()->className());
            for (const QString& entry : LanguageKeysRead(window)) {
                const QString key = entry.section(QLatin1Char('/'), 1);
                if (!key.endsWith(QLatin1String("_Caption")))
                    continue;
                // The control's name is the key up to its first underscore, so
                // "chkAutoPaste_Caption" names chkAutoPaste. Its Caption must equal the file's
                // text with enclosing brackets stripped.
                QWidget* control = window->findChild<QWidget*>(key.section(QLatin1Char('_'), 0, 0));
                QVERIFY2(control, qPrintable(key));
                QCOMPARE(TextPropertyValue(control, QStringLiteral("Caption")),
                         StripEnclosingBrackets(file.Read(section, key)));
            }
        }
    }

    // Each file speaks its own language: no two files give the Options page the same texts.
    void filesDiffer()
    {
        QStringList generalCaptions;
        for (const QString& name : ShippedNames())
            generalCaptions.append(
                TLangFile::Parse(ReadShipped(name))
                    .Read(QStringLiteral("TfrmOptions"), QStringLiteral("chkAutoPaste_Caption")));
        generalCaptions.removeDuplicates();
        // All four chkAutoPaste captions must be distinct.
        QCOMPARE(generalCaptions.size(), ShippedNames().size());
    }

    void copiedBesideTheProgram()
    {
        const QString appLanguages = QStringLiteral(RAVOZUV_APP_LANGUAGES_DIR);
        for (const QString& name : ShippedNames())
            QVERIFY2(QFile::exists(appLanguages + QLatin1Char('/') + name + QStringLiteral(".lng")),
                     qPrintable(name));
    }
};

QTEST_MAIN(TestShippedLanguages)
#include "tst_shippedlanguages.moc"
