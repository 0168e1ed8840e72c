/*
 * Tests the settings-file routines: parsing whole numbers and booleans, reading names in any case,
 * quoted values and mixed encodings, and writes that change only their key's line while keeping
 * every other byte. Each test gets a fresh TestProgramDir, prepares the raw file bytes with
 * dir.write, calls the IniRead, IniWrite or ReadParams routines on dir.iniFile(), and compares
 * either the values or the bytes read back. Refused writes are caught as ERavozuvError through
 * WriteError. An interrupted write is checked by running the ini_crash_writer process, and a full
 * disk by a TFileSizeLimit scope. Private permissions and the choice of where the file lives come
 * last.
 */
#include "Error.h"
#include "FileSizeLimit.h"
#include "IniFile.h"
#include "IntegerText.h"
#include "Params.h"
#include "TestProgramDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {
const QString General = QStringLiteral("General");
const QString Connection = QStringLiteral("Connection");

// Runs the write and returns the message of the ERavozuvError it throws, or an empty string when
// it throws nothing. Other exceptions are not caught.
QString WriteError(const std::function<void()>& write)
{
    try {
        write();
    } catch (const ERavozuvError& error) {
        return error.Message();
    }
    return {};
}
} // namespace

class tst_Settings : public QObject
{
    Q_OBJECT

private slots:
    void integers_data();
    void integers();
    void booleans_data();
    void booleans();
    void longTextIsCut();
    void namesIgnoreCase();
    void writeKeepsWhatItDoesNotKnow();
    void writeCreatesFileAndSection();
    void byteOrderMarks_data();
    void byteOrderMarks();
    void everyCallSeesTheFile();
    void lineBreaksStayInsideOneValue();
    void loadDefaultsWithoutFile();
    void loadReadingRules_data();
    void loadReadingRules();
    void refusedWrites_data();
    void refusedWrites();
    void interruptedWriteKeepsAWholeFile_data();
    void interruptedWriteKeepsAWholeFile();
    void writeCutShortKeepsTheOldFile_data();
    void writeCutShortKeepsTheOldFile();
    void passwordFileIsPrivate();
    void settingsFileLocation();
    void quotedValues_data();
    void quotedValues();
    void valuesInQuotesReadBack_data();
    void valuesInQuotesReadBack();
    void directionInQuotes();
    void eightBitValues_data();
    void eightBitValues();
    void eightBitFileKeepsItsBytes_data();
    void eightBitFileKeepsItsBytes();
};

void tst_Settings::integers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("decimal") << "42" << true << 42;
    QTest::newRow("negative") << "-5" << true << -5;
    QTest::newRow("plus") << "+7" << true << 7;
    // "$", "0x" and "0X" all start a hexadecimal number, and a sign may stand before the prefix.
    QTest::newRow("dollar hex") << "$10" << true << 16;
    QTest::newRow("0x hex") << "0x1F" << true << 31;
    QTest::newRow("0X hex") << "0X1f" << true << 31;
    QTest::newRow("negative hex") << "-$10" << true << -16;
    QTest::newRow("blanks around") << " 12 " << true << 12;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    // Written as -2147483647 - 1 because 2147483648 does not fit in an int, so -2147483648 would
    // be the negation of a wider literal.
    QTest::newRow("smallest") << "-2147483648" << true << int(-2147483647 - 1);
    // Eight hex digits are taken as a 32-bit pattern, so FFFFFFFF wraps to -1. Nine digits are
    // refused.
    QTest::newRow("eight hex digits wrap") << "$FFFFFFFF" << true << -1;
    QTest::newRow("too large") << "2147483648" << false << 0;
    QTest::newRow("nine hex digits") << "$100000000" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("word") << "abc" << false << 0;
    QTest::newRow("trailing junk") << "12abc" << false << 0;
    QTest::newRow("sign only") << "-" << false << 0;
    QTest::newRow("prefix only") << "0x" << false << 0;
    QTest::newRow("inner blank") << "1 2" << false << 0;
    QTest::newRow("true") << "true" << false << 0;
    // Only ASCII digits count, so another script's digit one is refused.
    QTest::newRow("arabic-indic digit") << QString(QChar(0x0661)) << false << 0;
}

void tst_Settings::integers()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    // Starts at a value no row expects. It is compared only when the parse succeeds.
    std::int32_t parsed = 12345;
    QCOMPARE(TryParseInteger(text, parsed), valid);
    if (valid)
        QCOMPARE(parsed, value);

    // The file reader follows the same rules and gives 0 for anything else.
    TestProgramDir dir;
    dir.write(QStringLiteral("Ravozuv.ini"), "[General]\nDirection=" + text.toUtf8() + "\n");
    // The value column is 0 for every refused row, so a refused text must read as 0 from the file
    // too.
    QCOMPARE(IniReadInteger(dir.iniFile(), General, QStringLiteral("Direction")), value);
}

void tst_Settings::booleans_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("value");
    // Any integer that is not zero reads as true, including 2, 0x1 and -1.
    QTest::newRow("1") << QByteArray("1") << true;
    QTest::newRow("2") << QByteArray("2") << true;
    QTest::newRow("0x1") << QByteArray("0x1") << true;
    QTest::newRow("-1") << QByteArray("-1") << true;
    QTest::newRow("0") << QByteArray("0") << false;
    QTest::newRow("empty") << QByteArray("") << false;
    // Words such as "true" and "yes" are not integers, so they read as false.
    QTest::newRow("true") << QByteArray("true") << false;
    QTest::newRow("yes") << QByteArray("yes") << false;
}

void tst_Settings::booleans()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, value);
    TestProgramDir dir;
    dir.write(QStringLiteral("Ravozuv.ini"), "[General]\nAutoCopy=" + stored + "\n");
    QCOMPARE(IniReadBool(dir.iniFile(), General, QStringLiteral("AutoCopy")), value);
}

void tst_Settings::longTextIsCut()
{
    TestProgramDir dir;
    const QString value = QString(3000, QLatin1Char('x'));
    IniWriteString(dir.iniFile(), Connection, QStringLiteral("Address"), value);
    // A value longer than 2047 characters reads back cut to its first 2047, so 3000 'x' come back
    // as 2047.
    QCOMPARE(IniReadString(dir.iniFile(), Connection, QStringLiteral("Address")), value.left(2047));
}

void tst_Settings::namesIgnoreCase()
{
    TestProgramDir dir;
    // The section and key match in any case, and the blanks around " 1 " are passed over.
    dir.write(QStringLiteral("Ravozuv.ini"), "[GENERAL]\nautopaste = 1 \n");
    QVERIFY(IniReadBool(dir.iniFile(), General, QStringLiteral("AutoPaste")));
    IniWriteBool(dir.iniFile(), QStringLiteral("general"), QStringLiteral("AUTOPASTE"), false);
    // The write keeps the file's own spelling of the section and key, and writes the line without
    // the blanks that were around the old value.
    QCOMPARE(dir.read(QStringLiteral("Ravozuv.ini")), QByteArray("[GENERAL]\nautopaste=0\n"));
}

void tst_Settings::writeKeepsWhatItDoesNotKnow()
{
    TestProgramDir dir;
    // The file holds comments marked by ';' and '#', CRLF line ends, blank lines, an unknown key
    // and other sections, all of which must survive.
    const QByteArray before = "; written by hand\r\n"
                              "[Window]\r\n"
                              "Left = 10\r\n"
                              "\r\n"
                              "[General]\r\n"
                              "# a note\r\n"
                              "Custom=keep me\r\n"
                              "Direction=0\r\n"
                              "\r\n"
                              "[Other]\r\n"
                              "x=y\r\n";
    dir.write(QStringLiteral("Ravozuv.ini"), before);
    IniWriteInteger(dir.iniFile(), General, QStringLiteral("Direction"), 1);
    IniWriteString(dir.iniFile(), General, QStringLiteral("DisplayLanguage"),
                   QStringLiteral("French"));
    QByteArray expected = before;
    // The changed key is rewritten where it stands. The new key goes right after the section's
    // last key, before the blank line, with the same CRLF end.
    expected.replace("Direction=0\r\n", "Direction=1\r\nDisplayLanguage=French\r\n");
    QCOMPARE(dir.read(QStringLiteral("Ravozuv.ini")), expected);
}

void tst_Settings::writeCreatesFileAndSection()
{
    TestProgramDir dir;
    QVERIFY(!QFile::exists(dir.iniFile()));
    IniWriteInteger(dir.iniFile(), General, QStringLiteral("Translator"), 0);
    IniWriteString(dir.iniFile(), Connection, QStringLiteral("Address"), QStringLiteral("proxy"));
    // A new file is written with LF line ends and a blank line between sections.
    QCOMPARE(dir.read(QStringLiteral("Ravozuv.ini")),
             QByteArray("[General]\nTranslator=0\n\n[Connection]\nAddress=proxy\n"));
}

void tst_Settings::byteOrderMarks_data()
{
    QTest::addColumn<QByteArray>("before");
    const QByteArray mark = "\xEF\xBB\xBF";
    const QByteArray text = "[General]\nDisplayLanguage=ish\n";
    QTest::newRow("one mark") << mark + text;
    QTest::newRow("two marks") << mark + mark + text;
    // Three marks followed by a byte that is not valid UTF-8, so passing over the marks must not
    // depend on how the rest decodes.
    QTest::newRow("three marks, then 8-bit text") << mark + mark + mark + text + "X=\xE9\n";
}

// Byte-order marks at the start of the file are all passed over, whatever the rest holds, and
// one is written back: every reading, before and after a write, sees the same sections.
void tst_Settings::byteOrderMarks()
{
    QFETCH(QByteArray, before);
    TestProgramDir dir;
    dir.write(QStringLiteral("Ravozuv.ini"), before);
    const QString key = QStringLiteral("DisplayLanguage");
    QCOMPARE(IniReadString(dir.iniFile(), General, key), QStringLiteral("ish"));
    IniWriteString(dir.iniFile(), General, key, QStringLiteral("French"));
    QCOMPARE(IniReadString(dir.iniFile(), General, key), QStringLiteral("French"));
    const QByteArray after = dir.read(QStringLiteral("Ravozuv.ini"));
    // Checks only the start of the file, because in the third row the 8-bit line follows.
    QVERIFY(after.startsWith("\xEF\xBB\xBF[General]\nDisplayLanguage=French\n"));
}

void tst_Settings::everyCallSeesTheFile()
{
    TestProgramDir dir;
    IniWriteString(dir.iniFile(), General, QStringLiteral("DisplayLanguage"),
                   QStringLiteral("English"));
    QCOMPARE(dir.read(QStringLiteral("Ravozuv.ini")),
             QByteArray("[General]\nDisplayLanguage=English\n"));
    // The file is replaced behind the routines' back, and the next read must give the new value,
    // so nothing is kept between calls.
    dir.write(QStringLiteral("Ravozuv.ini"), "[General]\nDisplayLanguage=French\n");
    QCOMPARE(IniReadString(dir.iniFile(), General, QStringLiteral("DisplayLanguage")),
             QStringLiteral("French"));
}

void tst_Settings::lineBreaksStayInsideOneValue()
{
    TestProgramDir dir;
    // The value holds CR, LF and text shaped like a section header and a key.
    IniWriteString(dir.iniFile(), Connection, QStringLiteral("UserName"),
                   QStringLiteral("a\r\n[General]\nDirection=1"));
    // Each line break, "\r\n" as well as "\n", is stored as one space, so the value stays on one
    // line.
    QCOMPARE(IniReadString(dir.iniFile(), Connection, QStringLiteral("UserName")),
             QStringLiteral("a [General] Direction=1"));
    // Because of that, no General section with a Direction key ever appears.
    QCOMPARE(IniReadString(dir.iniFile(), General, QStringLiteral("Direction")), QString());
}

void tst_Settings::loadDefaultsWithoutFile()
{
    TestProgramDir dir;
    TParams params;
    // Non-default values are set first, so every check below shows ReadParams resetting them when
    // there is no file.
    params.Direction = 9;
    params.AutoCopy = true;
    params.ProxyAddress = QStringLiteral("old");
    ReadParams(params, dir.iniFile());
    QCOMPARE(params.Engine, 0);
    QCOMPARE(params.Direction, 0);
    QCOMPARE(params.AutoPaste, false);
    QCOMPARE(params.AutoCopy, false);
    QCOMPARE(params.DisplayLanguage, QString());
    QCOMPARE(params.NoProxy, true);
    QCOMPARE(params.ProxyAddress, QString());
    QCOMPARE(params.ProxyPort, QString());
    QCOMPARE(params.ProxyUserName, QString());
    QCOMPARE(params.ProxyPassword, QString());
}

void tst_Settings::loadReadingRules_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("noProxy");
    QTest::addColumn<QString>("port");
    // An empty NoProxy reads like a missing one, giving true. Any other text is read as a boolean,
    // so "0" and "yes" give false and "1" gives true.
    QTest::newRow("NoProxy empty") << QByteArray("[Connection]\nNoProxy=\n") << 0 << true << "";
    QTest::newRow("NoProxy 0") << QByteArray("[Connection]\nNoProxy=0\n") << 0 << false << "";
    QTest::newRow("NoProxy yes") << QByteArray("[Connection]\nNoProxy=yes\n") << 0 << false << "";
    QTest::newRow("NoProxy 1") << QByteArray("[Connection]\nNoProxy=1\n") << 0 << true << "";
    QTest::newRow("Direction $10") << QByteArray("[General]\nDirection=$10\n") << 16 << true << "";
    // A Translator key does not set Engine, which stays 0.
    QTest::newRow("Translator ignored")
        << QByteArray("[General]\nTranslator=1\nDirection=1\n") << 1 << true << "";
    // The port is kept as raw text and not parsed, so "abc" survives.
    QTest::newRow("Port abc kept")
        << QByteArray("[Connection]\nNoProxy=0\nPort=abc\n") << 0 << false << "abc";
}

void tst_Settings::loadReadingRules()
{
    QFETCH(QByteArray, file);
    QFETCH(int, direction);
    QFETCH(bool, noProxy);
    QFETCH(QString, port);
    TestProgramDir dir;
    dir.write(QStringLiteral("Ravozuv.ini"), file);
    TParams params;
    // Engine is set to 3 first, so the check below shows that ReadParams sets it to 0 whatever the
    // file holds.
    params.Engine = 3;
    ReadParams(params, dir.iniFile());
    QCOMPARE(params.Engine, 0);
    QCOMPARE(params.Direction, direction);
    QCOMPARE(params.NoProxy, noProxy);
    QCOMPARE(params.ProxyPort, port);
}

namespace {
// What keeps a write from reaching the settings file.
enum class TBlock
{
    ReadOnlyFile,
    ReadOnlyFolder,
    ReadOnlyFolderWithoutFile,
    FileWhereTheFolderShouldBe,
    FolderWhereTheFileShouldBe,
};

// Gives the folder its owner's write permission back when the test ends, however it ends.
struct TFolderPermissions
{
    QString Path;
    // Restores the owner's write permission on any exit, including an early return from a failed
    // QVERIFY or QCOMPARE.
    ~TFolderPermissions()
    {
        // An empty path means that no folder was made read-only.
        if (!Path.isEmpty())
            QFile::setPermissions(Path, QFile::permissions(Path) | QFile::WriteOwner);
    }
};
} // namespace

void tst_Settings::refusedWrites_data()
{
    QTest::addColumn<int>("block");
    // Read-only marks are refused even where the system would let an administrator write.
    QTest::newRow("file without write permission") << int(TBlock::ReadOnlyFile);
    QTest::newRow("folder without write permission") << int(TBlock::ReadOnlyFolder);
    QTest::newRow("folder without write permission, no file yet")
        << int(TBlock::ReadOnlyFolderWithoutFile);
    QTest::newRow("a file where the folder should be") << int(TBlock::FileWhereTheFolderShouldBe);
    QTest::newRow("a folder where the file should be") << int(TBlock::FolderWhereTheFileShouldBe);
}

void tst_Settings::refusedWrites()
{
    QFETCH(int, block);
    TestProgramDir dir;
    // Declared after dir, so it is destroyed first and the folder is writable again before dir
    // goes.
    TFolderPermissions restore;
    const QByteArray before = "[General]\nDirection=0\n";
    QString target = dir.iniFile();
    // Only the no-file case starts without a settings file.
    if (TBlock(block) != TBlock::ReadOnlyFolderWithoutFile)
        dir.write(QStringLiteral("Ravozuv.ini"), before);
    // Read and execute stay for everyone, so the folder can still be listed and entered, only not
    // written.
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    switch (TBlock(block)) {
    case TBlock::ReadOnlyFile:
        // The file loses every write bit and keeps its read bits.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        break;
    case TBlock::ReadOnlyFolder:
    case TBlock::ReadOnlyFolderWithoutFile:
        restore.Path = dir.path();
        QVERIFY(QFile::setPermissions(dir.path(), readOnly));
        break;
    case TBlock::FileWhereTheFolderShouldBe:
        // The target lies under a regular file, so its folder cannot exist.
        target = dir.write(QStringLiteral("blocker"), "a file, not a folder") +
                 QStringLiteral("/Ravozuv.ini");
        break;
    case TBlock::FolderWhereTheFileShouldBe:
        // A folder takes the name the file should have.
        QDir(dir.path()).mkdir(QStringLiteral("Folder.ini"));
        target = dir.file(QStringLiteral("Folder.ini"));
        break;
    }
    // The folder listing from before the writes, compared at the end to show that no temporary or
    // new entry is left.
    const QStringList entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden);

    // Each of the three kinds of write must throw with "Unable to write to " followed by the
    // target path.
    QCOMPARE(WriteError([&] { IniWriteInteger(target, General, QStringLiteral("Direction"), 1); }),
             QStringLiteral("Unable to write to ") + target);
    QCOMPARE(WriteError([&] { IniWriteBool(target, General, QStringLiteral("AutoCopy"), true); }),
             QStringLiteral("Unable to write to ") + target);
    QCOMPARE(WriteError([&] { IniWriteString(target, General, QStringLiteral("X"), {}); }),
             QStringLiteral("Unable to write to ") + target);
    // The expected bytes are empty in the no-file case and the original content otherwise: a
    // refused write changes nothing.
    QCOMPARE(dir.read(QStringLiteral("Ravozuv.ini")),
             TBlock(block) == TBlock::ReadOnlyFolderWithoutFile ? QByteArray() : before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden), entries);
}

void tst_Settings::interruptedWriteKeepsAWholeFile_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray before = "[General]\nDirection=0\nDisplayLanguage=English\n";
    const QByteArray after = "[General]\nDirection=1\nDisplayLanguage=English\n";
    // Only a process ended after the Committed stage leaves the new content. At every earlier
    // stage the old file must still be whole.
    QTest::newRow("opened") << int(TIniWriteStage::Opened) << before;
    QTest::newRow("half written") << int(TIniWriteStage::HalfWritten) << before;
    QTest::newRow("written, not renamed") << int(TIniWriteStage::Written) << before;
    QTest::newRow("renamed") << int(TIniWriteStage::Committed) << after;
}

void tst_Settings::interruptedWriteKeepsAWholeFile()
{
    QFETCH(int, stage);
    QFETCH(QByteArray, expected);
    TestProgramDir dir;
    dir.write(QStringLiteral("Ravozuv.ini"), "[General]\nDirection=0\nDisplayLanguage=English\n");
    QProcess writer;
    // Runs the helper program named by the INI_CRASH_WRITER macro on this file. It ends itself
    // with exit code 7 when the write reaches the given stage.
    writer.start(QStringLiteral(INI_CRASH_WRITER), {dir.iniFile(), QString::number(stage)});
    // Waits up to 20 seconds for the helper to end.
    QVERIFY(writer.waitForFinished(20000));
    QCOMPARE(writer.exitCode(), 7); // it died where it was told to
    QCOMPARE(dir.read(QStringLiteral("Ravozuv.ini")), expected);
}

void tst_Settings::writeCutShortKeepsTheOldFile_data()
{
    // The new file is 47 bytes long and goes out in two writes of 23 and 24 bytes.
    QTest::addColumn<int>("room"); // bytes a file may hold, as on a disk that fills up
    QTest::newRow("no room at all") << 0;
    QTest::newRow("room for part of the first write") << 10;
    QTest::newRow("room for part of the second write") << 30;
}

void tst_Settings::writeCutShortKeepsTheOldFile()
{
    QFETCH(int, room);
    TestProgramDir dir;
    const QByteArray before = "[General]\nDirection=0\nDisplayLanguage=English\n";
    dir.write(QStringLiteral("Ravozuv.ini"), before);
    QString error;
    {
        // Limits the size a file may reach to room bytes while this block runs. The braces end the
        // limit before the file is checked and written again.
        const TFileSizeLimit full{rlim_t(room)};
        // Checks that the limit took effect, since without it the write would simply succeed.
        QVERIFY(full.active());
        error = WriteError(
            [&] { IniWriteInteger(dir.iniFile(), General, QStringLiteral("Direction"), 1); });
    }
    QCOMPARE(error, QStringLiteral("Unable to write to ") + dir.iniFile());
    QCOMPARE(dir.read(QStringLiteral("Ravozuv.ini")), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Ravozuv.ini")}); // no temporary file left behind
    // With room again the same write goes through.
    IniWriteInteger(dir.iniFile(), General, QStringLiteral("Direction"), 1);
    QCOMPARE(dir.read(QStringLiteral("Ravozuv.ini")),
             QByteArray("[General]\nDirection=1\nDisplayLanguage=English\n"));
}

void tst_Settings::passwordFileIsPrivate()
{
    TestProgramDir dir;
    IniWriteString(dir.iniFile(), Connection, QStringLiteral("Address"), QStringLiteral("proxy"));
    // A first write without a secret leaves the file readable by others, so the checks below show
    // the password write narrowing it.
    QVERIFY(QFile::permissions(dir.iniFile()) & QFile::ReadOther);
    IniWriteString(dir.iniFile(), Connection, QStringLiteral("Password"), QStringLiteral("s3cret"));
    const auto permissions = QFile::permissions(dir.iniFile());
    QVERIFY(permissions & QFile::ReadOwner);
    QVERIFY(permissions & QFile::WriteOwner);
    QVERIFY(!(permissions &
              (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther)));
    // Plain text, so files of earlier versions keep working.
    QVERIFY(dir.read(QStringLiteral("Ravozuv.ini")).contains("Password=s3cret"));
    // Later writes keep the file private.
    IniWriteInteger(dir.iniFile(), General, QStringLiteral("Direction"), 1);
    // The Direction write is unrelated to the password, yet others still may not read the file.
    QVERIFY(!(QFile::permissions(dir.iniFile()) & QFile::ReadOther));
}

void tst_Settings::settingsFileLocation()
{
    TestProgramDir dir;
    const QString config = dir.file(QStringLiteral("config/Ravozuv"));
    // A writable program folder keeps the settings beside the executable.
    QCOMPARE(ResolveIniFileName(dir.path(), config), dir.iniFile());
    // A folder that cannot take files sends them to the user's configuration folder.
    const QString blocked = dir.write(QStringLiteral("blocker"), "x") + QLatin1Char('/');
    QCOMPARE(ResolveIniFileName(blocked, config), config + QStringLiteral("/Ravozuv.ini"));
    // The configuration folder is created when it is chosen.
    QVERIFY(QFileInfo(config).isDir());
    // So does a folder marked read-only, where every write would be refused.
    QDir(dir.path()).mkdir(QStringLiteral("installed"));
    const QString installed = dir.file(QStringLiteral("installed/"));
    // Registers the installed folder, so its write permission comes back however the test ends.
    TFolderPermissions restore{installed};
    QVERIFY(QFile::setPermissions(installed, QFile::ReadOwner | QFile::ExeOwner));
    QCOMPARE(ResolveIniFileName(installed, config), config + QStringLiteral("/Ravozuv.ini"));
    // A settings file that is there already stays where it is.
    QVERIFY(
        QFile::setPermissions(installed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    dir.write(QStringLiteral("installed/Ravozuv.ini"), "[General]\n");
    QVERIFY(QFile::setPermissions(installed, QFile::ReadOwner | QFile::ExeOwner));
    // The file already there is used even though its folder is read-only.
    QCOMPARE(ResolveIniFileName(installed, config), installed + QStringLiteral("Ravozuv.ini"));
}

void tst_Settings::quotedValues_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("value");
    QTest::newRow("double quotes") << QByteArray("\"a b\"") << "a b";
    QTest::newRow("single quotes") << QByteArray("'a b'") << "a b";
    // Blanks outside the quotes are removed before the quotes, while blanks inside them stay.
    QTest::newRow("blanks outside the quotes") << QByteArray("  \" a \"  ") << " a ";
    // Only one outer pair is removed, so the inner quotes stay.
    QTest::newRow("one pair only") << QByteArray("\"\"a\"\"") << "\"a\"";
    QTest::newRow("empty quotes") << QByteArray("\"\"") << "";
    // A quote is removed only as part of a matching pair at both ends. A single or mismatched
    // quote stays as it is.
    QTest::newRow("opening quote only") << QByteArray("\"a") << "\"a";
    QTest::newRow("closing quote only") << QByteArray("a'") << "a'";
    QTest::newRow("quotes that do not match") << QByteArray("'a\"") << "'a\"";
    QTest::newRow("a lone quote") << QByteArray("\"") << "\"";
    QTest::newRow("quotes inside") << QByteArray("a \"b\" c") << "a \"b\" c";
    // The no-break space is not a blank, so it is not trimmed away.
    QTest::newRow("no-break space is no blank") << QByteArray("\xC2\xA0"
                                                              "a")
                                                << "\u00A0a";
}

// Values read as the Windows profile functions read them, so files written by hand or by other
// Windows tools read the same here.
void tst_Settings::quotedValues()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, value);
    TestProgramDir dir;
    dir.write(QStringLiteral("Ravozuv.ini"), "[Connection]\nPassword=" + stored + "\n");
    QCOMPARE(IniReadString(dir.iniFile(), Connection, QStringLiteral("Password")), value);
}

void tst_Settings::valuesInQuotesReadBack_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("line");
    // A value that begins and ends with the same quote character gets one more pair of double
    // quotes, so "quoted" is stored inside a further pair and reads back whole.
    QTest::newRow("double quotes") << "\"quoted\"" << QByteArray("Password=\"\"quoted\"\"");
    QTest::newRow("single quotes") << "'x'" << QByteArray("Password=\"'x'\"");
    QTest::newRow("two quotes") << "\"\"" << QByteArray("Password=\"\"\"\"");
    // A single quote character is not taken as a pair, so it is stored bare.
    QTest::newRow("a lone quote") << "\"" << QByteArray("Password=\"");
    QTest::newRow("quotes that do not match") << "\"x'" << QByteArray("Password=\"x'");
    QTest::newRow("quote at one end") << "x\"" << QByteArray("Password=x\"");
    QTest::newRow("no quotes") << "s3cret" << QByteArray("Password=s3cret");
}

// A value that begins and ends with the same quote character is stored inside one more pair, so
// everything written reads back unchanged; any other value is stored as it is.
void tst_Settings::valuesInQuotesReadBack()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, line);
    TestProgramDir dir;
    IniWriteString(dir.iniFile(), Connection, QStringLiteral("Password"), value);
    QCOMPARE(dir.read(QStringLiteral("Ravozuv.ini")), "[Connection]\n" + line + "\n");
    QCOMPARE(IniReadString(dir.iniFile(), Connection, QStringLiteral("Password")), value);
}

void tst_Settings::directionInQuotes()
{
    TestProgramDir dir;
    // The quotes around '1' are removed before the number is parsed, giving 1.
    dir.write(QStringLiteral("Ravozuv.ini"), "[General]\nDirection='1'\n");
    TParams params;
    ReadParams(params, dir.iniFile());
    QCOMPARE(params.Direction, 1);
    IniWriteInteger(dir.iniFile(), General, QStringLiteral("Direction"), params.Direction);
    // Writing the value back stores it without the quotes.
    QCOMPARE(dir.read(QStringLiteral("Ravozuv.ini")), QByteArray("[General]\nDirection=1\n"));
}

void tst_Settings::eightBitValues_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("value");
    QTest::newRow("Windows-1252") << QByteArray("p\xE4ss") << QStringLiteral("p\u00E4ss");
    // These bytes read as the Windows-1252 characters the expected column gives.
    QTest::newRow("Windows-1252 in 0x80-0x9F")
        << QByteArray("\x80\x8A\x9F") << QStringLiteral("\u20AC\u0160\u0178");
    QTest::newRow("bytes Windows-1252 leaves unused")
        << QByteArray("\x81\x8D\x8F\x90\x9D") << QStringLiteral("\u0081\u008D\u008F\u0090\u009D");
    QTest::newRow("UTF-8") << QByteArray("p\xC3\xA4ss") << QStringLiteral("p\u00E4ss");
    // "p\xC3" ends in a cut UTF-8 sequence, so it is not valid UTF-8 and reads as Windows-1252,
    // giving U+00C3.
    QTest::newRow("cut UTF-8") << QByteArray("p\xC3") << QStringLiteral("p\u00C3");
}

// A value that is not valid UTF-8 reads as Windows programs wrote it, in Windows-1252; each line
// is read on its own, so UTF-8 lines that the program wrote beside it read as UTF-8.
void tst_Settings::eightBitValues()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, value);
    TestProgramDir dir;
    // The comment line holds an 8-bit byte while UserName is valid UTF-8, so each line must be
    // decoded on its own.
    dir.write(QStringLiteral("Ravozuv.ini"), "; r\xE9glages\n[Connection]\nUserName=Andr\xC3\xA9\n"
                                             "Password=" +
                                                 stored + "\n");
    QCOMPARE(IniReadString(dir.iniFile(), Connection, QStringLiteral("Password")), value);
    QCOMPARE(IniReadString(dir.iniFile(), Connection, QStringLiteral("UserName")),
             QStringLiteral("Andr\u00E9"));
}

void tst_Settings::eightBitFileKeepsItsBytes_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // As a Windows program writes it: ANSI bytes, CRLF line ends.
    const QByteArray windows = "; r\xE9glages de l'utilisateur\r\n"
                               "[General]\r\n"
                               "Direction=0\r\n"
                               "DisplayLanguage=Fran\xE7"
                               "ais\r\n"
                               "\r\n"
                               "[Connection]\r\n"
                               "NoProxy=0\r\n"
                               "Address = proxy.example \r\n"
                               "UserName=Jos\xE9\r\n"
                               "Password=p\xE4ss\r\n"
                               "\r\n"
                               "[Fen\xEAtre]\r\n"
                               "Titre=\x93\xE9t\xE9\x94\r";
    // Only the Direction line changes. The last line, which ends with a lone '\r', stays byte for
    // byte.
    QByteArray changed = windows;
    changed.replace("Direction=0\r\n", "Direction=1\r\n");
    QTest::newRow("Windows-1252, CRLF") << windows << changed;
    // Mixes LF and CRLF lines, blanks around the key, invalid UTF-8 bytes and a last line with no
    // line end.
    QByteArray mixed =
        "[General]\nx=\xFF\xFE\r\n  Direction = 0  \n# \xC0 la main\n\n[Other]\ny=\x80";
    QByteArray mixedAfter = mixed;
    // The rewritten line drops the blanks around the key and value and keeps that line's own LF
    // end.
    mixedAfter.replace("  Direction = 0  \n", "Direction=1\n");
    QTest::newRow("mixed line ends, no final line end") << mixed << mixedAfter;
    // When the last line has no line end, adding a key first ends that line with CRLF, then writes
    // the new line ending in CRLF too.
    QByteArray added = "[General]\r\nDisplayLanguage=Fran\xE7"
                       "ais";
    QTest::newRow("key added after a last line without line end")
        << added << added + "\r\nDirection=1\r\n";
}

// A write changes only the line of its key: every other line, in whatever encoding, is written
// back byte for byte, so a proxy password in the Windows code page survives the direction write
// at every start.
void tst_Settings::eightBitFileKeepsItsBytes()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    TestProgramDir dir;
    dir.write(QStringLiteral("Ravozuv.ini"), before);
    IniWriteInteger(dir.iniFile(), General, QStringLiteral("Direction"), 1);
    QCOMPARE(dir.read(QStringLiteral("Ravozuv.ini")), after);
    // The rewritten file still reads back Direction as 1.
    QCOMPARE(IniReadInteger(dir.iniFile(), General, QStringLiteral("Direction")), 1);
}

QTEST_GUILESS_MAIN(tst_Settings)
#include "tst_settings.moc"
