// Reading a file or a pipe up to a bound: one byte beyond the bound tells "too long", and the
// memory taken follows what was read, never the bound.
#include "BoundedRead.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <thread>
#include <unistd.h>

class tst_BoundedRead : public QObject
{
    Q_OBJECT

private slots:
    void file_data();
    void file();
    void aFileWithoutASizeIsReadToItsEnd();
    void aFileIsNotAskedBeyondItsEnd();
    void pipeInPieces();
};

namespace {

// A file in memory that notes how much each read asks for.
class TNotingBuffer : public QBuffer
{
public:
    using QBuffer::QBuffer;
    QList<qint64> Asked;

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        Asked.append(maxSize);
        return QBuffer::readData(data, maxSize);
    }
};

} // namespace

void tst_BoundedRead::file_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("empty") << qint64(0) << qint64(100) << qint64(0);
    QTest::newRow("small") << qint64(10) << qint64(100) << qint64(10);
    QTest::newRow("exactly the bound") << qint64(100) << qint64(100) << qint64(100);
    QTest::newRow("a byte over") << qint64(101) << qint64(100) << qint64(101);
    QTest::newRow("far over") << qint64(300000) << qint64(100) << qint64(101);
    QTest::newRow("small, bound of 16 MB") << qint64(5000) << qint64(16 << 20) << qint64(5000);
}

void tst_BoundedRead::file()
{
    QFETCH(qint64, size);
    QFETCH(qint64, limit);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("f")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QByteArray content(size, 'x');
    for (qint64 i = 0; i < size; i += 7)
        content[i] = char('a' + i % 26);
    file.write(content);
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = ReadAtMost(file, limit);
    QTEST(qint64(bytes.size()), "expected");
    QCOMPARE(bytes, content.left(bytes.size()));
    // A small file under a large bound takes about its own size, not the bound's.
    QVERIFY2(bytes.capacity() <= std::max<qint64>(bytes.size(), 64 * 1024) + 1,
             qPrintable(QString::number(bytes.capacity())));
}

void tst_BoundedRead::aFileWithoutASizeIsReadToItsEnd()
{
    // The system's files say they are empty and hold text all the same.
    QFile file(QStringLiteral("/proc/self/status"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = ReadAtMost(file, 1 << 20);
    QVERIFY(bytes.startsWith("Name:"));
    QVERIFY(bytes.contains("\nPid:"));
}

void tst_BoundedRead::aFileIsNotAskedBeyondItsEnd()
{
    // Each read reserves what it asks for: a second one past the end would reserve a whole
    // piece for a file of a few bytes.
    QByteArray content("key=value\n");
    TNotingBuffer file(&content);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    QCOMPARE(ReadAtMost(file, 1 << 20), content);
    QCOMPARE(file.Asked, QList<qint64>{content.size() + 1});
}

void tst_BoundedRead::pipeInPieces()
{
    int ends[2];
    QCOMPARE(::pipe(ends), 0);
    const QByteArray content(200000, 'p'); // more than a pipe holds at once
    std::thread writer([&] {
        for (qsizetype at = 0; at < content.size(); at += 1000)
            if (::write(ends[1], content.constData() + at, 1000) != 1000)
                break;
        ::close(ends[1]);
    });
    QFile pipe;
    QVERIFY(pipe.open(ends[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    const QByteArray whole = ReadAtMost(pipe, 1 << 20);
    writer.join();
    QCOMPARE(whole.size(), content.size());
    QCOMPARE(whole, content);
}

QTEST_GUILESS_MAIN(tst_BoundedRead)
#include "tst_boundedread.moc"
