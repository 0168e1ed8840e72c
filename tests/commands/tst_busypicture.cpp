/*
 * Tests the GIF encoder EncodeGif and the busy-bar picture from BusyBarAnimation by decoding the
 * output with Qt's GIF reader. Encoded turns the encoder's byte vector into a QByteArray.
 * VerifyDecodesTo compares every decoded pixel with the palette colour its index names, treating
 * the transparent index and every zero-alpha pixel as 0. Noise and Flat build animations from
 * seeded random or uniform pixels. Animations that break a rule must make EncodeGif throw
 * std::invalid_argument.
 */
#include "BusyBar.h"
#include "GifWriter.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTest>
#include <stdexcept>

// Lets whole animations travel as a data column.
Q_DECLARE_METATYPE(TGifAnimation)

namespace {

QByteArray Encoded(const TGifAnimation& animation)
{
    const std::vector<std::uint8_t> bytes = EncodeGif(animation);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// The colour a decoder must show for a pixel.
QRgb Expected(const TGifAnimation& animation, std::uint8_t index)
{
    // The transparent index maps to 0 before the palette is consulted, matching Shown, which maps
    // every zero-alpha pixel to 0.
    if (index == animation.TransparentIndex)
        return 0;
    const TGifColour& c = animation.Palette.at(index);
    return qRgb(c[0], c[1], c[2]);
}

QRgb Shown(const QImage& frame, int x, int y)
{
    const QRgb pixel = frame.pixel(x, y);
    return qAlpha(pixel) == 0 ? 0 : pixel;
}

// Decodes the file with Qt's GIF reader and compares every pixel of every frame.
void VerifyDecodesTo(const QByteArray& gif, const TGifAnimation& animation)
{
    QBuffer buffer;
    buffer.setData(gif);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    // With auto-detection off, only the GIF handler reads the bytes.
    reader.setAutoDetectImageFormat(false);
    QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
    QCOMPARE(reader.size(), QSize(animation.Width, animation.Height));
    QCOMPARE(reader.imageCount(), int(animation.Frames.size()));

    for (std::size_t f = 0; f < animation.Frames.size(); ++f) {
        const QImage frame = reader.read();
        QVERIFY2(!frame.isNull(), qPrintable(reader.errorString()));
        const std::vector<std::uint8_t>& pixels = animation.Frames[f].Pixels;
        for (int y = 0; y < animation.Height; ++y)
            for (int x = 0; x < animation.Width; ++x) {
                // Pixels are stored row by row, so pixel x,y sits at y·Width + x; in a 17×11
                // frame, pixel 3,2 is index 37.
                const std::uint8_t index = pixels[std::size_t(y * animation.Width + x)];
                if (Shown(frame, x, y) != Expected(animation, index))
                    QFAIL(
                        qPrintable(QStringLiteral("frame %1, pixel %2,%3: %4 instead of %5")
                                       .arg(f)
                                       .arg(x)
                                       .arg(y)
                                       .arg(Shown(frame, x, y), 8, 16, QLatin1Char('0'))
                                       .arg(Expected(animation, index), 8, 16, QLatin1Char('0'))));
            }
    }
    QVERIFY(reader.read().isNull()); // no frame more
}

TGifAnimation Noise(int width, int height, int colours, int frames, quint32 seed)
{
    // A fixed seed gives each row the same pixels on every run.
    QRandomGenerator random(seed);
    TGifAnimation animation;
    animation.Width = width;
    animation.Height = height;
    for (int i = 0; i < colours; ++i)
        animation.Palette.push_back(
            {std::uint8_t(i * 37 % 256), std::uint8_t(255 - i), std::uint8_t(i * 91 % 256)});
    for (int f = 0; f < frames; ++f) {
        TGifFrame frame;
        for (int i = 0; i < width * height; ++i)
            frame.Pixels.push_back(std::uint8_t(random.bounded(colours)));
        animation.Frames.push_back(frame);
    }
    return animation;
}

TGifAnimation Flat(int width, int height, int colours, std::uint8_t index)
{
    // Noise with zero frames supplies only the palette; one frame with every pixel at index is
    // added after it.
    TGifAnimation animation = Noise(1, 1, colours, 0, 1);
    animation.Width = width;
    animation.Height = height;
    animation.Frames.push_back({std::vector<std::uint8_t>(std::size_t(width * height), index), 5});
    return animation;
}

} // namespace

class BusyPictureTest : public QObject
{
    Q_OBJECT

private slots:
    void busyBarIsAnAnimatedLoop();
    void busyBarBlockMoves();
    void decodesExactly_data();
    void decodesExactly();
    void rejectsWhatCannotBeWritten_data();
    void rejectsWhatCannotBeWritten();
};

void BusyPictureTest::busyBarIsAnAnimatedLoop()
{
    const TGifAnimation animation = BusyBarAnimation();
    const QByteArray gif = Encoded(animation);
    QVERIFY(gif.startsWith("GIF89a"));
    QVERIFY(gif.contains("NETSCAPE2.0"));
    QVERIFY(gif.endsWith(';'));

    QBuffer buffer;
    buffer.setData(gif);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    QCOMPARE(reader.size(), QSize(16, 13));
    QVERIFY(reader.imageCount() > 1);
    QCOMPARE(reader.loopCount(), -1); // for ever
    // The first frame's delay, in milliseconds, is 100.
    QCOMPARE(reader.nextImageDelay(), 100);
    const QImage first = reader.read();
    QCOMPARE(qAlpha(first.pixel(0, 0)), 0); // the corner is transparent
    QVERIFY(qAlpha(first.pixel(8, 6)) == 255);

    VerifyDecodesTo(gif, animation);
}

void BusyPictureTest::busyBarBlockMoves()
{
    const TGifAnimation animation = BusyBarAnimation();
    // Every frame differs from the one before it, so the picture changes at each step.
    for (std::size_t f = 1; f < animation.Frames.size(); ++f)
        QVERIFY(animation.Frames[f].Pixels != animation.Frames[f - 1].Pixels);
    // The outline stays where it is.
    for (const TGifFrame& frame : animation.Frames)
        QCOMPARE(frame.Pixels[std::size_t(3 * BusyBarWidth + 1)],
                 animation.Frames[0].Pixels[std::size_t(3 * BusyBarWidth + 1)]);
}

void BusyPictureTest::decodesExactly_data()
{
    QTest::addColumn<TGifAnimation>("animation");
    // A single pixel showing the second of two colours.
    QTest::newRow("one pixel") << Flat(1, 1, 2, 1);
    QTest::newRow("two colours") << Noise(40, 30, 2, 2, 7);
    QTest::newRow("four colours, odd size") << Noise(17, 11, 4, 3, 8);
    // Enough codes to fill the table several times: clear codes in mid-stream.
    QTest::newRow("eight colours, noise") << Noise(100, 100, 8, 2, 9);
    // 256 colours need full 8-bit indices, the largest palette a GIF can hold.
    QTest::newRow("256 colours, noise") << Noise(128, 128, 256, 1, 10);
    // Long runs: codes for ever longer strings, up to the widest codes.
    QTest::newRow("one colour, large") << Flat(400, 300, 16, 9);
    // Index 3 is transparent, so Expected wants those pixels to decode with alpha 0.
    TGifAnimation transparent = Noise(33, 21, 16, 4, 11);
    transparent.TransparentIndex = 3;
    QTest::newRow("with transparency") << transparent;
    // Every end position of the code width, to catch a wrongly sized end code.
    for (int n = 1; n <= 70; ++n) {
        // Only the palette of 8 comes from Noise; the frame added holds n pixels 0, 1, …, 7, 0, …
        // in one row.
        TGifAnimation ramp = Noise(n, 1, 8, 0, 1);
        TGifFrame frame;
        for (int i = 0; i < n; ++i)
            frame.Pixels.push_back(std::uint8_t(i % 8));
        ramp.Frames.push_back(frame);
        QTest::addRow("ramp of %d", n) << ramp;
    }
}

void BusyPictureTest::decodesExactly()
{
    QFETCH(TGifAnimation, animation);
    VerifyDecodesTo(Encoded(animation), animation);
}

void BusyPictureTest::rejectsWhatCannotBeWritten_data()
{
    QTest::addColumn<TGifAnimation>("animation");
    // Each row below breaks a single rule of this 4×4, four-colour, one-frame animation.
    TGifAnimation good = Noise(4, 4, 4, 1, 1);
    QTest::newRow("no frames") << Noise(4, 4, 4, 0, 1);
    TGifAnimation threeColours = good;
    threeColours.Palette.pop_back();
    QTest::newRow("palette of three") << threeColours;
    TGifAnimation noPalette = good;
    noPalette.Palette.clear();
    QTest::newRow("no palette") << noPalette;
    TGifAnimation outside = good;
    // Index 4 is one past the last of the four colours.
    outside.Frames[0].Pixels[5] = 4;
    QTest::newRow("pixel outside the palette") << outside;
    TGifAnimation short_ = good;
    // 15 pixels where Width × Height asks for 16.
    short_.Frames[0].Pixels.pop_back();
    QTest::newRow("frame too short") << short_;
    TGifAnimation empty = good;
    empty.Width = 0;
    QTest::newRow("no width") << empty;
    TGifAnimation transparent = good;
    // Index 4 lies outside the four-colour palette.
    transparent.TransparentIndex = 4;
    QTest::newRow("transparent colour outside") << transparent;
}

void BusyPictureTest::rejectsWhatCannotBeWritten()
{
    QFETCH(TGifAnimation, animation);
    // Only std::invalid_argument counts; another exception type, or none, fails the row.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, EncodeGif(animation));
}

QTEST_MAIN(BusyPictureTest)
#include "tst_busypicture.moc"
