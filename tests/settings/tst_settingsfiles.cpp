// Settings files that are not what they seem: folders, pipes, devices, files too large. Each is
// read once, without waiting or reading without end, and gives the defaults; a write to one is
// refused.
#include "Error.h"
#include "IniFile.h"
#include "Params.h"
#include "TestProgramDir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <sys/stat.h>

// Registering TIniFileState as a metatype lets it serve as a column type in the data table of
// state_data and be fetched with QTEST.
Q_DECLARE_METATYPE(TIniFileState)

class tst_SettingsFiles : public QObject
{
    Q_OBJECT

private slots:
    void state_data();
    void state();
    void unreadableFileGivesTheDefaults();
    void writeToAnUnreadableFileIsRefused();
};

namespace {

// Puts a thing of the kind at path.
void Make(const QString& kind, const QString& path)
{
    // A read that succeeds gives Direction 1 from this header, while every refused read must give
    // the default 0, so the two cases show apart in state().
    const QByteArray header = "[General]\nDirection=1\n";
    QFile file(path);
    if (kind == u"folder") {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == u"pipe") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == u"zero") {
        // The link leads to a device that yields bytes without end, so only a bounded read can
        // return from it.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (kind == u"dangling") {
        // The link points at path plus ".gone", which is never created, so the link itself exists
        // while its target does not; state_data expects Missing here, not Unreadable.
        QVERIFY(QFile::link(path + QStringLiteral(".gone"), path));
    } else if (kind != u"missing") {
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The header counts toward the size, since the padding below is size minus the header's
        // length. So "1 MB" yields a file of exactly IniMaxFileSize bytes and "large" one byte
        // more. "small" writes only the header.
        const qint64 size = kind == u"1 MB" ? IniMaxFileSize : IniMaxFileSize + 1;
        file.write(header);
        if (kind != u"small")
            file.write(QByteArray(size - header.size(), ';'));
    }
}

} // namespace

// Each row pairs the kind of thing Make puts at the settings path with the state that loading it
// must report.
void tst_SettingsFiles::state_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<TIniFileState>("state");
    QTest::newRow("small") << QStringLiteral("small") << TIniFileState::Read;
    QTest::newRow("exactly 1 MB") << QStringLiteral("1 MB") << TIniFileState::Read;
    QTest::newRow("missing") << QStringLiteral("missing") << TIniFileState::Missing;
    QTest::newRow("dangling link") << QStringLiteral("dangling") << TIniFileState::Missing;
    QTest::newRow("a byte over 1 MB") << QStringLiteral("large") << TIniFileState::Unreadable;
    QTest::newRow("folder") << QStringLiteral("folder") << TIniFileState::Unreadable;
    QTest::newRow("pipe") << QStringLiteral("pipe") << TIniFileState::Unreadable;
    QTest::newRow("link to /dev/zero") << QStringLiteral("zero") << TIniFileState::Unreadable;
}

void tst_SettingsFiles::state()
{
    QFETCH(QString, kind);
    TestProgramDir dir;
    Make(kind, dir.iniFile());
    QElapsedTimer timer;
    timer.start();
    const TIniSnapshot ini = TIniSnapshot::Load(dir.iniFile());
    QTEST(ini.State(), "state");
    // Even the large file begins with a valid header, yet it must give 0. No part of a file over
    // the bound is used.
    QCOMPARE(ini.ReadInteger(QStringLiteral("General"), QStringLiteral("Direction")),
             ini.State() == TIniFileState::Read ? 1 : 0);
    QVERIFY(timer.elapsed() < 10000); // a pipe without a writer is not waited on
}

void tst_SettingsFiles::unreadableFileGivesTheDefaults()
{
    TestProgramDir dir;
    Make(QStringLiteral("pipe"), dir.iniFile());
    TParams params;
    // A value other than the default shows that ReadParams resets the field rather than leaving it
    // as it was.
    params.Direction = 7;
    ReadParams(params, dir.iniFile());
    QCOMPARE(params.Direction, 0);
    QVERIFY(params.NoProxy);
    QCOMPARE(IniReadString(dir.iniFile(), QStringLiteral("General"), QStringLiteral("Direction")),
             QString());
}

void tst_SettingsFiles::writeToAnUnreadableFileIsRefused()
{
    // Both kinds exist but cannot be read. Writing to them would mean replacing what is there, so
    // the write has to throw ERavozuvError.
    for (const QString& kind : {QStringLiteral("large"), QStringLiteral("zero")}) {
        TestProgramDir dir;
        Make(kind, dir.iniFile());
        QVERIFY_THROWS_EXCEPTION(ERavozuvError,
                                 IniWriteInteger(dir.iniFile(), QStringLiteral("General"),
                                                 QStringLiteral("Direction"), 1));
        // After the refused write the link to the device is still a link, not replaced by a
        // regular file. The large file was never a link.
        QCOMPARE(QFileInfo(dir.iniFile()).isSymLink(), kind == u"zero");
    }
}

// Only a core application is built, as nothing here opens a window.
QTEST_GUILESS_MAIN(tst_SettingsFiles)
#include "tst_settingsfiles.moc"
