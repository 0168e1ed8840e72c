/*
 * Loads a named GIF from a resource bundle mapped beside the executable, checks that its first
 * picture decodes, and plays it on a label as a QMovie the label owns. StartBusyAnimation keeps
 * the bundle mapped only while ReadResource copies the bytes out, so the check and the movie use
 * memory that outlives the mapping. The movie carries an object name and the label as parent, and
 * StopBusyAnimation deletes only a movie with both marks.
 */
#include "BusyAnimation.h"

#include "AppPaths.h"
#include "Error.h"
#include "ResourceBundle.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMovie>
#include <memory>

namespace {

// Marks the movies this module gave an image, so only those are released by it.
const char* const OwnMovieName = "BusyAnimation";

bool IsPlainName(const QString& name)
{
    // A name is rejected if it is empty, holds a separator or is a dot entry, so it cannot leave
    // the GIF folder; "../X" fails here before any path is built.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

// The bytes of the resource, owned by the returned array: the bundle's memory goes away when
// it is unmapped.
QByteArray ReadResource(const QString& upperName)
{
    if (!IsPlainName(upperName))
        throw ERavozuvError(QStringLiteral("Resource %1 not found").arg(upperName));
    // The leading colon makes QFile look in the Qt resource tree, where the bundle's contents sit
    // under the map root while it is mapped.
    const QString path =
        QLatin1Char(':') + BusyBundleMapRoot() + QStringLiteral("/GIF/") + upperName;
    QFile resource(path);
    if (!QFileInfo(path).isFile() || !resource.open(QIODevice::ReadOnly))
        throw ERavozuvError(QStringLiteral("Resource %1 not found").arg(upperName));
    const QByteArray data = resource.readAll();
    return QByteArray(data.constData(), data.size());
}

// Throws unless the bytes are a GIF whose first picture decodes.
void CheckGif(const QByteArray& bytes, const QString& upperName)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    // With format detection off, only the GIF decoder is tried, so bytes in another image format
    // are refused.
    reader.setAutoDetectImageFormat(false);
    const QImage first = reader.canRead() ? reader.read() : QImage();
    if (first.isNull())
        throw ERavozuvError(
            QStringLiteral("Resource %1 is not a readable GIF picture").arg(upperName));
}

} // namespace

QString BusyBundleFileName()
{
    return QStringLiteral("DovaraSys.DLL");
}

QString BusyBundleMapRoot()
{
    return QStringLiteral("/ravozuv-busy-bundle");
}

void StartBusyAnimation(QLabel* image, const QString& name)
{
    const QString upperName = name.toUpper();
    QByteArray bytes;
    {
        // The mapping lives only in this block, and its destructor runs even when ReadResource
        // throws.
        const TBundleMapping bundle(ExecutableDir() + BusyBundleFileName(), BusyBundleMapRoot());
        bytes = ReadResource(upperName);
    }
    CheckGif(bytes, upperName);
    // A null label still gets the load and check, so a missing or broken resource throws either
    // way.
    if (!image)
        return;

    auto movie = std::make_unique<QMovie>();
    movie->setObjectName(QLatin1String(OwnMovieName));
    auto* buffer = new QBuffer(movie.get());
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    movie->setFormat("gif");
    movie->setDevice(buffer);
    if (!movie->isValid())
        throw ERavozuvError(
            QStringLiteral("Resource %1 is not a readable GIF picture").arg(upperName));

    // The old animation is released only after the new one proved valid, so a throw leaves the
    // label as it was.
    StopBusyAnimation(image);
    movie->setParent(image);
    image->setMovie(movie.get());
    // The label owns the movie through its parent; until here the unique_ptr deletes it on any
    // throw.
    movie.release()->start();
}

void StopBusyAnimation(QLabel* image)
{
    if (!image)
        return;
    QMovie* movie = image->movie();
    image->clear();
    // A movie set by other code is taken off the label but not deleted.
    if (movie && movie->parent() == image && movie->objectName() == QLatin1String(OwnMovieName)) {
        movie->stop();
        delete movie;
    }
}
