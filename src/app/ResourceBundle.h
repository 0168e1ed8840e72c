#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// A resource bundle file (the binary format of Qt's resource compiler), checked before Qt's
// resource system is given it. Qt trusts a bundle's inner offsets, so a damaged file could
// make it read outside the bundle; a bundle that passes IsWellFormedBundle has every node,
// name and stored file inside its bytes, and no entry that would unpack into more than
// MaxBundleEntrySize bytes.

inline constexpr qsizetype MaxBundleFileSize = 16 * 1024 * 1024;
inline constexpr qsizetype MaxBundleEntrySize = 16 * 1024 * 1024;

bool IsWellFormedBundle(QByteArrayView bytes);

// The bundle's bytes, mapped in the resource tree under `mapRoot` for as long as the object
// lives. A bundle that is missing, unreadable, larger than MaxBundleFileSize or not well formed
// is not mapped: looking a resource up under `mapRoot` then finds nothing.
class TBundleMapping
{
public:
    TBundleMapping(const QString& fileName, const QString& mapRoot);
    ~TBundleMapping();
    TBundleMapping(const TBundleMapping&) = delete;
    TBundleMapping& operator=(const TBundleMapping&) = delete;

    bool IsMapped() const { return FMapped; }

private:
    QString FMapRoot;
    QByteArray FBytes; // what Qt reads while the bundle is mapped
    bool FMapped = false;
};
