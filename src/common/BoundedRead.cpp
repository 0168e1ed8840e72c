#include "BoundedRead.h"

#include <QFile>
#include <QIODevice>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A pipe's piece: as much as a pipe holds by default.
constexpr qint64 PieceSize = 64 * 1024;

} // namespace

QByteArray ReadAtMost(QIODevice& device, qint64 limit)
{
    QByteArray bytes;
    qint64 piece = device.isSequential() ? PieceSize : device.size() - device.pos() + 1;
    while (bytes.size() <= limit) {
        const qint64 asked = std::clamp<qint64>(piece, 1, limit + 1 - bytes.size());
        const QByteArray read = device.read(asked);
        bytes += read;
        // A file that gave less than asked is at its end: asking again would only reserve
        // another piece for nothing.
        if (read.isEmpty() || (!device.isSequential() && read.size() < asked))
            break;
        piece = PieceSize;
    }
    return bytes;
}

TFileRead ReadRegularFile(const QByteArray& nativeName, qint64 limit, QByteArray& bytes)
{
    bytes.clear();
    const int handle = ::open(nativeName.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (handle < 0)
        return errno == ENOENT || errno == ENOTDIR ? TFileRead::Missing : TFileRead::Unreadable;
    QFile file;
    struct stat status = {};
    if (::fstat(handle, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > limit ||
        !file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(handle);
        return TFileRead::Unreadable;
    }
    bytes = ReadAtMost(file, limit); // one byte more, in case the file has grown meanwhile
    if (file.error() == QFileDevice::NoError && bytes.size() <= limit)
        return TFileRead::Read;
    bytes.clear();
    return TFileRead::Unreadable;
}
