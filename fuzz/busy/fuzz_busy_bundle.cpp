// Any bytes as the resource bundle: a bundle that passes the check is mapped and every entry
// in it listed, looked up by name and read whole, as the busy animation would, without reading
// outside the bundle (the sanitizers watch every access).
#include "ResourceBundle.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QResource>
#include <cstdint>
#include <cstdlib>

namespace {

const QString Root = QStringLiteral("/fuzz-bundle");

void ReadEverything()
{
    QDirIterator it(QLatin1Char(':') + Root, QDir::AllEntries | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        (void)info.lastModified();
        if (!info.isFile())
            continue;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.readAll().size() > MaxBundleEntrySize)
            std::abort();
    }
    // The lookup the busy animation makes.
    QFile bar(QLatin1Char(':') + Root + QStringLiteral("/GIF/BAR"));
    if (bar.open(QIODevice::ReadOnly))
        (void)bar.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The fuzzer's own buffer has exactly the input's size, so any read past its end is caught.
    if (!IsWellFormedBundle(QByteArrayView(data, qsizetype(size))))
        return 0;
    const auto* rcc = reinterpret_cast<const uchar*>(data);
    if (!QResource::registerResource(rcc, Root))
        return 0;
    ReadEverything();
    QResource::unregisterResource(rcc, Root);
    return 0;
}
