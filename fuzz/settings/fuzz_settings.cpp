// Any bytes as a settings file: reading never fails, a write keeps a file that reads back the
// value written, and integers parse without overflow.
#include "IniFile.h"
#include "IntegerText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    std::int32_t value = 0;
    TryParseInteger(QString::fromUtf8(bytes.left(64)), value);

    const QString file = dir.filePath(QStringLiteral("Ravozuv.ini"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    out.write(bytes);
    out.close();
    const QString section = QStringLiteral("General");
    IniReadString(file, section, QStringLiteral("DisplayLanguage"));
    IniReadInteger(file, section, QStringLiteral("Direction"));
    IniWriteString(file, section, QStringLiteral("DisplayLanguage"), QStringLiteral("French"));
    if (IniReadString(file, section, QStringLiteral("DisplayLanguage")) != QStringLiteral("French"))
        std::abort();
    return 0;
}
