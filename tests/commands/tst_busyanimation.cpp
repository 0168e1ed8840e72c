/*
 * Checks StartBusyAnimation, StopBusyAnimation and IsWellFormedBundle against real, packed,
 * folder-rich, broken and byte-patched bundles. Each test copies a bundle beside the executable
 * through a TestProgramDir, starts the animation on a QLabel, and checks the label's movie, the
 * ERavozuvError message caught by ErrorOf, and that nothing stays mapped under BusyBundleMapRoot
 * once a start returns. Patched builds damaged copies of the real bundle from the byte layout it
 * describes. Shown and ReferenceFrames let frames be compared while ignoring the colour hidden
 * under fully transparent pixels. QPointer and findChildren checks show which movies the label
 * releases and which it leaves to their owner.
 */
#include "BusyAnimation.h"
#include "Error.h"
#include "ResourceBundle.h"
#include "TestProgramDir.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QResource>
#include <QTest>
#include <functional>

namespace {

// InstallBundle copies these bundles and ReadFile reads them; only RealBundle has the layout whose
// offsets Patched and the damaged rows assume.
const QString RealBundle = QStringLiteral(RAVOZUV_BUSY_BUNDLE);
const QString NoBarBundle = QStringLiteral(RAVOZUV_NO_BAR_BUNDLE);
const QString BrokenBundle = QStringLiteral(RAVOZUV_BROKEN_BUNDLE);
const QString PackedBundle = QStringLiteral(RAVOZUV_PACKED_BUNDLE);
const QString BusyGif = QStringLiteral(RAVOZUV_BUSY_GIF);

// Puts a copy of the given bundle beside the test's executable under the bundle's name.
QString InstallBundle(const TestProgramDir& dir, const QString& source)
{
    // A missing source file aborts the whole run with qFatal rather than failing a single test.
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        qFatal("cannot read the test bundle %s", qPrintable(source));
    // Returns the written path, which keepsAnimatingAfterBundleIsGone deletes later.
    return dir.write(BusyBundleFileName(), in.readAll());
}

// The message of the ERavozuvError that `call` throws; a null text when it throws none.
QString ErrorOf(const std::function<void()>& call)
{
    // Only ERavozuvError is caught; any other exception leaves this helper and fails the test.
    // Returning a null QString, not an empty one, tells "no error" apart from an error with an
    // empty message, which nothingStaysMapped relies on through isNull.
    try {
        call();
    } catch (const ERavozuvError& error) {
        return error.Message();
    }
    return QString();
}

QByteArray ReadFile(const QString& name)
{
    QFile in(name);
    if (!in.open(QIODevice::ReadOnly))
        qFatal("cannot read the test file %s", qPrintable(name));
    return in.readAll();
}

// The real bundle with a big-endian number written over its bytes at `at`. Its layout: a
// header of 24 bytes (offsets of the tree at 8, the stored files at 12, the names at 16, the
// packing flags at 20), the stored picture at 24 (its size, then its bytes), the names at 539,
// and the tree at 563: the root, the folder GIF and the file BAR, 22 bytes each (name offset,
// flags at 4, then child count and first child at 6 and 10, or locale and data offset).
QByteArray Patched(qsizetype at, quint32 value, int width = 4)
{
    QByteArray bytes = ReadFile(RealBundle);
    // Writes the most significant byte first: width 2 with 0x0001 gives 00 01, and the default
    // width 4 with 0x10000 gives 00 01 00 00. There is no bounds check, so at + width must lie
    // inside the bundle.
    for (int i = 0; i < width; ++i)
        bytes[at + i] = char(value >> (8 * (width - 1 - i)));
    return bytes;
}

// True while a bundle is mapped where the animation maps it.
bool StillMapped()
{
    // Looks for the GIF folder under the root where the animation maps its bundle; when that path
    // is gone, the mapping has been undone.
    return QFileInfo::exists(QLatin1Char(':') + BusyBundleMapRoot() + QStringLiteral("/GIF"));
}

// The picture as shown: every fully transparent pixel is the same, whatever colour it carries.
QImage Shown(const QImage& frame)
{
    // Converting to ARGB32 makes frames of any decoded format compare alike. Every pixel with
    // alpha 0 is then zeroed, because a decoder may leave any colour under full transparency.
    QImage shown = frame.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (qAlpha(shown.pixel(x, y)) == 0)
                shown.setPixel(x, y, 0);
    return shown;
}

QList<QImage> ReferenceFrames()
{
    // Reads the GIF file itself, with the format forced to gif, until read() returns a null image
    // after the last frame. These frames are what the movie must show.
    QImageReader reader(BusyGif, "gif");
    QList<QImage> frames;
    for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read())
        frames.append(Shown(frame));
    return frames;
}

} // namespace

class BusyAnimationTest : public QObject
{
    Q_OBJECT

private slots:
    void startShowsRunningAnimation();
    void nameIsUpperCased_data();
    void nameIsUpperCased();
    void stopLeavesImageEmpty();
    void missingResource_data();
    void missingResource();
    void bundleCheck_data();
    void bundleCheck();
    void unreadablePicture_data();
    void unreadablePicture();
    void keepsAnimatingAfterBundleIsGone();
    void nothingStaysMapped_data();
    void nothingStaysMapped();
    void onlyTheBundleBesideTheExecutableCounts();
    void repeatedStartsKeepOneMovie();
    void stopLeavesForeignMovieAlone();
};

void BusyAnimationTest::startShowsRunningAnimation()
{
    TestProgramDir dir;
    InstallBundle(dir, RealBundle);
    QLabel image;

    StartBusyAnimation(&image, QStringLiteral("bar"));

    QMovie* movie = image.movie();
    QVERIFY(movie);
    QCOMPARE(movie->state(), QMovie::Running);
    QVERIFY(movie->frameCount() > 1);
    QCOMPARE(movie->loopCount(), -1); // loops for ever
    // 16×13 is the size of the bar picture; the label's size hint has to follow the movie's frame.
    QCOMPARE(movie->frameRect().size(), QSize(16, 13));
    QCOMPARE(image.sizeHint(), QSize(16, 13));
    QVERIFY(!movie->currentImage().isNull());
    // Waits up to three seconds for the movie to pass frame 0, which proves its timer advances and
    // not just that its state says Running.
    QTRY_VERIFY_WITH_TIMEOUT(movie->currentFrameNumber() > 0, 3000);

    StopBusyAnimation(&image);
}

void BusyAnimationTest::nameIsUpperCased_data()
{
    QTest::addColumn<QString>("bundle");
    QTest::addColumn<QString>("name");
    // All three spellings find the same resource because the name is upper-cased before the
    // lookup.
    QTest::newRow("bar") << RealBundle << QStringLiteral("bar");
    QTest::newRow("Bar") << RealBundle << QStringLiteral("Bar");
    QTest::newRow("BAR") << RealBundle << QStringLiteral("BAR");
    QTest::newRow("wait in another bundle") << NoBarBundle << QStringLiteral("wait");
    QTest::newRow("packed, oldest format") << PackedBundle << QStringLiteral("bar");
}

void BusyAnimationTest::nameIsUpperCased()
{
    QFETCH(QString, bundle);
    QFETCH(QString, name);
    TestProgramDir dir;
    InstallBundle(dir, bundle);
    QLabel image;

    StartBusyAnimation(&image, name);

    QVERIFY(image.movie());
    QCOMPARE(image.movie()->state(), QMovie::Running);
    StopBusyAnimation(&image);
}

void BusyAnimationTest::stopLeavesImageEmpty()
{
    TestProgramDir dir;
    InstallBundle(dir, RealBundle);
    QLabel image;
    StartBusyAnimation(&image, QStringLiteral("bar"));
    // Held as a QPointer so the check after the stop can tell whether the movie object was
    // deleted.
    const QPointer<QMovie> movie = image.movie();
    QVERIFY(movie);

    StopBusyAnimation(&image);

    QVERIFY(!image.movie());
    QVERIFY(image.pixmap().isNull());
    QVERIFY(movie.isNull()); // released, not just detached
    // No QMovie of any kind is left as a child of the label.
    QVERIFY(image.findChildren<QMovie*>().isEmpty());

    StopBusyAnimation(&image); // a second stop changes nothing
    QVERIFY(!image.movie());
}

void BusyAnimationTest::missingResource_data()
{
    QTest::addColumn<QString>("bundle"); // empty: none beside the executable
    QTest::addColumn<QByteArray>("bundleBytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    const QString barMissing = QStringLiteral("Resource BAR not found");
    // The "no bundle" row leaves both bundle and bundleBytes null, so missingResource writes no
    // file at all.
    QTest::newRow("no bundle") << QString() << QByteArray() << QStringLiteral("bar") << barMissing;
    QTest::newRow("file that is no bundle")
        << QString() << QByteArray("MZ\x90\0not a resource bundle", 26) << QStringLiteral("bar")
        << barMissing;
    // QByteArray("") is empty but not null, so unlike the row above, a zero-byte bundle file is
    // written.
    QTest::newRow("empty file") << QString() << QByteArray("") << QStringLiteral("bar")
                                << barMissing;
    QTest::newRow("bundle without BAR")
        << NoBarBundle << QByteArray() << QStringLiteral("bar") << barMissing;
    QTest::newRow("other name") << RealBundle << QByteArray() << QStringLiteral("spinner")
                                << QStringLiteral("Resource SPINNER not found");
    // Path steps in the name are only upper-cased and looked up as given, so the name reaches
    // nothing outside the GIF folder.
    QTest::newRow("name leaving the type folder")
        << NoBarBundle << QByteArray() << QStringLiteral("../img/bar")
        << QStringLiteral("Resource ../IMG/BAR not found");
    // With an empty name the message holds two spaces with nothing between them.
    QTest::newRow("empty name") << RealBundle << QByteArray() << QString()
                                << QStringLiteral("Resource  not found");
    // Damaged bundles, whose inner offsets would have the resource system read outside them.
    const auto damaged = [&](const char* row, const QByteArray& bytes) {
        QTest::newRow(row) << QString() << bytes << QStringLiteral("bar") << barMissing;
    };
    // The tree starts at 563 and its three nodes of 22 bytes run to 629, so cutting at 600 leaves
    // it incomplete.
    damaged("truncated", ReadFile(RealBundle).left(600));
    damaged("tree before the start", Patched(8, 0xFFFFFFF0));
    // Tree node n starts at 563 + 22·n. Offset 563 + 10 is the root's first-child field, here
    // pointed at node 7 of a three-node tree.
    damaged("child beyond the tree", Patched(563 + 10, 7));
    // 563 + 22 + 10 is the GIF folder's first-child field; setting it to 1 names the folder, node
    // 1, as its own child.
    damaged("folder holding itself", Patched(563 + 22 + 10, 1));
    // 563 + 44 is the BAR node's name offset, sent far past the 24 bytes of names.
    damaged("name beyond the end", Patched(563 + 44, 5000));
    // 539 + 12 = 551 is BAR's name entry, after the 12 bytes taken by GIF's. Its two-byte length
    // becomes 65535.
    damaged("name longer than the bundle", Patched(539 + 12, 0xFFFF, 2));
    // The size field of the stored picture at 24 now claims 2147483647 bytes.
    damaged("stored size beyond the end", Patched(24, 0x7FFFFFFF));
    damaged("data offset beyond the end", Patched(563 + 44 + 10, 0x10000));
    damaged("packed into a huge size", [] {
        // The flags field of BAR, 4 bytes into its node, is set to 1. The first four bytes of its
        // data, at 28 just after the size field, become 0x7FFFFFFF, so the packed data declares a
        // huge size.
        QByteArray bytes = Patched(563 + 44 + 4, 0x0001, 2); // BAR marked as packed
        return bytes.replace(28, 4, QByteArray("\x7f\xff\xff\xff", 4));
    }());
    damaged("packing method not taken", Patched(20, 4));
}

void BusyAnimationTest::missingResource()
{
    QFETCH(QString, bundle);
    QFETCH(QByteArray, bundleBytes);
    QFETCH(QString, name);
    QFETCH(QString, message);
    TestProgramDir dir;
    // A named bundle takes precedence over raw bytes. Only when the name is empty and the bytes
    // are null does the folder stay without a bundle file.
    if (!bundle.isEmpty())
        InstallBundle(dir, bundle);
    else if (!bundleBytes.isNull())
        dir.write(BusyBundleFileName(), bundleBytes);
    QLabel image;

    // Besides giving the message, a failed start must leave the label without a movie and without
    // any QMovie child.
    QCOMPARE(ErrorOf([&] { StartBusyAnimation(&image, name); }), message);
    QVERIFY(!image.movie());
    QVERIFY(image.findChildren<QMovie*>().isEmpty());
}

void BusyAnimationTest::bundleCheck_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");
    // The check runs on raw bytes without installing them; the three shipped bundles must pass.
    QTest::newRow("the program's bundle") << ReadFile(RealBundle) << true;
    QTest::newRow("packed, oldest format") << ReadFile(PackedBundle) << true;
    QTest::newRow("several folders") << ReadFile(NoBarBundle) << true;
    // Names that are no single step of a path would make the tree loop for whoever walks it.
    QTest::newRow("empty name") << Patched(551, 0, 2) << false;
    // 551 + 6 = 557 is the first character of BAR's name, stored in two bytes, so writing '/' with
    // width 2 turns the B into a slash.
    QTest::newRow("name with a separator") << Patched(551 + 6, '/', 2) << false;
    QTest::newRow("name \"..\"") << [] {
        // The length becomes 2, and the four bytes from 557 become two '.' characters, giving the
        // name "..".
        QByteArray bytes = Patched(551, 2, 2);
        return bytes.replace(557, 4, QByteArray("\0.\0.", 4));
    }() << false;
    // The same for ".": length 1 and a single '.' character.
    QTest::newRow("name \".\"") << Patched(551, 1, 2).replace(557, 2, QByteArray("\0.", 2))
                                << false;
}

void BusyAnimationTest::bundleCheck()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);
    QCOMPARE(IsWellFormedBundle(bytes), accepted);
}

void BusyAnimationTest::unreadablePicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("text file") << QStringLiteral("bar")
                               << QStringLiteral("Resource BAR is not a readable GIF picture");
    QTest::newRow("GIF header only")
        << QStringLiteral("header")
        << QStringLiteral("Resource HEADER is not a readable GIF picture");
    QTest::newRow("empty") << QStringLiteral("empty")
                           << QStringLiteral("Resource EMPTY is not a readable GIF picture");
}

void BusyAnimationTest::unreadablePicture()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    TestProgramDir dir;
    InstallBundle(dir, BrokenBundle);
    QLabel image;

    QCOMPARE(ErrorOf([&] { StartBusyAnimation(&image, name); }), message);
    QVERIFY(!image.movie());
    QVERIFY(image.findChildren<QMovie*>().isEmpty());
    // A failed decode must also leave the bundle unmapped.
    QVERIFY(!StillMapped());
}

void BusyAnimationTest::keepsAnimatingAfterBundleIsGone()
{
    // The expected frames come from the GIF file itself, before any bundle is installed.
    const QList<QImage> reference = ReferenceFrames();
    QVERIFY(reference.size() > 1);
    TestProgramDir dir;
    const QString bundleFile = InstallBundle(dir, RealBundle);
    QLabel image;
    StartBusyAnimation(&image, QStringLiteral("bar"));
    QMovie* movie = image.movie();
    QVERIFY(movie);

    // The mapping is already gone once the start returns, so the movie must hold the picture's
    // bytes itself; deleting the bundle file then shows that it needs nothing on disk.
    QVERIFY(!StillMapped());
    QVERIFY(QFile::remove(bundleFile));

    // Every frame shown from now on is the picture's own, through more than one full loop.
    QList<int> seen;
    connect(movie, &QMovie::frameChanged, this, [&](int frame) {
        // A frame whose index lies inside the reference list and whose pixels match is recorded as
        // it is. Anything else is stored as -1 - frame, which is always negative: a mismatched
        // frame 0 becomes -1 and frame 3 becomes -4, so frame 0 stays distinct from a failure.
        if (frame >= 0 && frame < reference.size() &&
            Shown(movie->currentImage()) == reference.at(frame))
            seen.append(frame);
        else
            seen.append(-1 - frame); // a frame that is not the picture's
    });
    // More than reference.size() + 1 frame changes means at least one full loop plus a wrap back
    // toward the start.
    QTRY_VERIFY_WITH_TIMEOUT(seen.size() > reference.size() + 1, 5000);
    for (const int frame : seen)
        QVERIFY2(frame >= 0, qPrintable(QStringLiteral("frame %1 differs").arg(-1 - frame)));
    QCOMPARE(movie->state(), QMovie::Running);
    // Seeing both the first and the last frame shows the loop passed through its whole range.
    QVERIFY(seen.contains(0) && seen.contains(int(reference.size()) - 1));

    StopBusyAnimation(&image);
}

void BusyAnimationTest::nothingStaysMapped_data()
{
    QTest::addColumn<QString>("bundle");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fails");
    // Each row starts the same label three times, so a repeated start, whether it succeeds or
    // fails, must also leave nothing mapped.
    QTest::newRow("success") << RealBundle << QStringLiteral("bar") << false;
    QTest::newRow("resource missing") << NoBarBundle << QStringLiteral("bar") << true;
    QTest::newRow("not a GIF") << BrokenBundle << QStringLiteral("bar") << true;
}

void BusyAnimationTest::nothingStaysMapped()
{
    QFETCH(QString, bundle);
    QFETCH(QString, name);
    QFETCH(bool, fails);
    TestProgramDir dir;
    InstallBundle(dir, bundle);
    QLabel image;

    for (int i = 0; i < 3; ++i) {
        const QString error = ErrorOf([&] { StartBusyAnimation(&image, name); });
        QCOMPARE(error.isNull(), !fails);
        QVERIFY(!StillMapped());
        // Nothing may appear at the plain resource root either.
        QVERIFY(!QFile::exists(QStringLiteral(":/GIF/BAR")));
    }
    StopBusyAnimation(&image);
}

void BusyAnimationTest::onlyTheBundleBesideTheExecutableCounts()
{
    // A GIF/BAR elsewhere in the program's resources is not the bundle's.
    QVERIFY(QResource::registerResource(RealBundle));
    // With the real bundle registered at the root, :/GIF/BAR exists, yet with no bundle file in
    // the program folder the start must still report BAR as missing.
    QVERIFY(QFile::exists(QStringLiteral(":/GIF/BAR")));
    TestProgramDir dir;
    QLabel image;

    const QString error = ErrorOf([&] { StartBusyAnimation(&image, QStringLiteral("bar")); });

    // Unregistered before the comparison, so a failing QCOMPARE cannot leave the resource
    // registered for the tests after it.
    QVERIFY(QResource::unregisterResource(RealBundle));
    QCOMPARE(error, QStringLiteral("Resource BAR not found"));
    QVERIFY(!image.movie());
}

void BusyAnimationTest::repeatedStartsKeepOneMovie()
{
    TestProgramDir dir;
    InstallBundle(dir, RealBundle);
    QLabel image;

    // Becomes null once the first movie is deleted.
    QPointer<QMovie> first;
    for (int i = 0; i < 20; ++i) {
        StartBusyAnimation(&image, QStringLiteral("bar"));
        if (i == 0)
            first = image.movie();
    }

    QVERIFY(first.isNull()); // replaced and released
    // Twenty starts leave exactly one QMovie child, so each start releases the movie it replaces.
    QCOMPARE(image.findChildren<QMovie*>().size(), 1);
    QCOMPARE(image.movie()->state(), QMovie::Running);
    QVERIFY(!StillMapped());
    StopBusyAnimation(&image);
    QVERIFY(image.findChildren<QMovie*>().isEmpty());
}

void BusyAnimationTest::stopLeavesForeignMovieAlone()
{
    QLabel image;
    // A movie the label does not own, living on the stack. The stop must detach it without
    // deleting it, or the object would be destroyed twice.
    QMovie own(BusyGif);
    image.setMovie(&own);

    StopBusyAnimation(&image);

    QVERIFY(!image.movie());
    QVERIFY(own.isValid()); // still there, owned by whoever made it
}

QTEST_MAIN(BusyAnimationTest)
#include "tst_busyanimation.moc"
