#include "BoundedRead.h"

#include <QIODevice>
#include <algorithm>

namespace {

// A pipe's piece: as much as a pipe holds by default.
constexpr qint64 PieceSize = 64 * 1024;

} // namespace

QByteArray ReadAtMost(QIODevice& device, qint64 limit)
{
    QByteArray bytes;
    qint64 piece = device.isSequential() ? PieceSize : device.size() - device.pos() + 1;
    while (bytes.size() <= limit) {
        const QByteArray read = device.read(std::clamp<qint64>(piece, 1, limit + 1 - bytes.size()));
        if (read.isEmpty())
            break;
        bytes += read;
        piece = PieceSize;
    }
    return bytes;
}
