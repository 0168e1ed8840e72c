#include "ResourceBundle.h"

#include "BoundedRead.h"

#include <QFile>
#include <QList>
#include <QResource>
#include <QtEndian>

namespace {

// Flags of a node in the bundle's tree. Files packed with zstd (0x04) are not taken: the size
// they unpack to cannot be checked here.
constexpr quint16 CompressedZlib = 0x01;
constexpr quint16 Directory = 0x02;

class TBundleReader
{
public:
    explicit TBundleReader(QByteArrayView bytes) : FBytes(bytes) {}

    bool Check()
    {
        // "qres", version, offsets of the tree, the stored files and the names; from version 3
        // on, the flags of the compression methods in use.
        if (FBytes.size() < 20 || !FBytes.startsWith("qres"))
            return false;
        const qint64 version = Int32(4);
        if (version < 1 || version > 3 || (version == 3 && FBytes.size() < 24))
            return false;
        FTree = Int32(8);
        FData = Int32(12);
        FNames = Int32(16);
        if (version == 3 && (Int32(20) & ~qint64(CompressedZlib)) != 0)
            return false; // compressed with a method we do not accept
        if (!Inside(FTree, 0) || !Inside(FData, 0) || !Inside(FNames, 0))
            return false;
        FNodeSize = version >= 2 ? 22 : 14;
        FNodeCount = (FBytes.size() - FTree) / FNodeSize;
        if (FNodeCount < 1 || !(Flags(0) & Directory))
            return false;
        // Every node is reached once, from the root down; a node met twice would make the
        // tree a loop.
        FSeen.fill(false, FNodeCount);
        FSeen[0] = true;
        return CheckChildren(0, 0);
    }

private:
    QByteArrayView FBytes;
    qint64 FTree = 0;
    qint64 FData = 0;
    qint64 FNames = 0;
    qint64 FNodeSize = 0;
    qint64 FNodeCount = 0;
    QList<bool> FSeen;

    // Whether `count` bytes from `at` lie inside the bundle.
    bool Inside(qint64 at, qint64 count) const
    {
        return at >= 0 && count >= 0 && at <= FBytes.size() && count <= FBytes.size() - at;
    }
    qint64 Int32(qint64 at) const { return qFromBigEndian<qint32>(FBytes.data() + at); }
    quint32 UInt32(qint64 at) const { return qFromBigEndian<quint32>(FBytes.data() + at); }
    quint16 UInt16(qint64 at) const { return qFromBigEndian<quint16>(FBytes.data() + at); }
    qint64 NodeAt(qint64 node) const { return FTree + node * FNodeSize; }
    quint16 Flags(qint64 node) const { return UInt16(NodeAt(node) + 4); }

    bool CheckName(qint64 node) const
    {
        // Length in UTF-16 units, a hash, then the characters. A name is one step of a path:
        // not empty, no separator, not "." or ".." (which would make the tree loop for whoever
        // walks it by path).
        const qint64 at = FNames + Int32(NodeAt(node));
        if (!Inside(at, 6))
            return false;
        const qint64 length = UInt16(at);
        if (length == 0 || !Inside(at + 6, 2 * length))
            return false;
        bool dotsOnly = length <= 2;
        for (qint64 i = 0; i < length; ++i) {
            const quint16 c = UInt16(at + 6 + 2 * i);
            if (c == u'/')
                return false;
            dotsOnly = dotsOnly && c == u'.';
        }
        return !dotsOnly;
    }

    bool CheckFile(qint64 node) const
    {
        const quint16 flags = Flags(node);
        if (flags & ~CompressedZlib)
            return false;
        const qint64 at = FData + Int32(NodeAt(node) + 10);
        if (!Inside(at, 4))
            return false;
        const qint64 size = UInt32(at);
        if (!Inside(at + 4, size))
            return false;
        // Packed data starts with the size it unpacks to.
        if (flags & CompressedZlib)
            return size >= 4 && UInt32(at + 4) <= MaxBundleEntrySize;
        return size <= MaxBundleEntrySize;
    }

    bool CheckChildren(qint64 node, int depth)
    {
        if (depth > 64)
            return false;
        const qint64 count = Int32(NodeAt(node) + 6);
        const qint64 first = Int32(NodeAt(node) + 10);
        if (count < 0 || first < 1 || first > FNodeCount || count > FNodeCount - first)
            return false;
        for (qint64 child = first; child < first + count; ++child) {
            if (FSeen[child])
                return false;
            FSeen[child] = true;
            if (!CheckName(child))
                return false;
            const bool ok = Flags(child) & Directory
                                ? Flags(child) == Directory && CheckChildren(child, depth + 1)
                                : CheckFile(child);
            if (!ok)
                return false;
        }
        return true;
    }
};

} // namespace

bool IsWellFormedBundle(QByteArrayView bytes)
{
    return TBundleReader(bytes).Check();
}

TBundleMapping::TBundleMapping(const QString& fileName, const QString& mapRoot) : FMapRoot(mapRoot)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxBundleFileSize)
        return;
    FBytes = ReadAtMost(file, MaxBundleFileSize);
    if (file.error() != QFileDevice::NoError || FBytes.size() > MaxBundleFileSize ||
        !IsWellFormedBundle(FBytes)) {
        FBytes.clear();
        return;
    }
    FMapped =
        QResource::registerResource(reinterpret_cast<const uchar*>(FBytes.constData()), FMapRoot);
}

TBundleMapping::~TBundleMapping()
{
    if (FMapped)
        QResource::unregisterResource(reinterpret_cast<const uchar*>(FBytes.constData()), FMapRoot);
}
