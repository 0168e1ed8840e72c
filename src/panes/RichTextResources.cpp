#include "RichTextResources.h"

#include "BoundedRead.h"

#include <QBuffer>
#include <QCache>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTextDocument>

namespace {

// Decoded pictures may take at most this much memory each.
constexpr int MaxPictureMegabytes = 64;

const QImage& NoPicture()
{
    static const QImage picture = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        return image;
    }();
    return picture;
}

QImage DecodePicture(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(MaxPictureMegabytes);
    return reader.read();
}

// Pictures already read, by file, size and time of change: a document asks again at every
// repaint. At most 32 MB of them are kept.
QCache<QString, QImage>& Pictures()
{
    static QCache<QString, QImage> pictures(32 * 1024); // cost in KB
    return pictures;
}

} // namespace

QString RichTextResourceFile(const QUrl& address)
{
    if (!address.isValid() || !address.host().isEmpty())
        return {}; // a file on another machine is on the network
    QString path;
    if (address.isLocalFile())
        path = address.toLocalFile();
    else if (address.scheme().isEmpty())
        path = address.path();
#ifdef Q_OS_WIN
    else if (address.scheme().size() == 1) // a drive letter
        path = address.toString();
#endif
    path = QDir::fromNativeSeparators(path);
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || path.startsWith(QLatin1String("//")))
        return {}; // a relative name no document folder resolved, or a network share
    return path;
}

QVariant LoadRichTextResource(int type, const QUrl& address)
{
    if (type != QTextDocument::ImageResource)
        return QStringLiteral(" "); // no style sheet or other resource is read
    const QString path = RichTextResourceFile(address);
    if (path.isEmpty())
        return NoPicture();
    const QFileInfo info(path);
    const QString key = QStringLiteral("%1|%2|%3")
                            .arg(path)
                            .arg(info.size())
                            .arg(info.lastModified().toMSecsSinceEpoch());
    if (const QImage* known = Pictures().object(key))
        return *known;
    QByteArray bytes;
    if (ReadRegularFile(QFile::encodeName(path), MaxRichTextResourceSize, bytes) != TFileRead::Read)
        return NoPicture();
    QImage picture = DecodePicture(bytes);
    if (picture.isNull())
        picture = NoPicture();
    Pictures().insert(key, new QImage(picture), int(picture.sizeInBytes() / 1024) + 1);
    return picture;
}
