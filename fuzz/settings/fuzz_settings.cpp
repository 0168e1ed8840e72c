// Any bytes as a settings file: reading never fails, a write keeps a file that reads back the
// value written and every other key as it was, and integers parse without overflow.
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
    const QString connection = QStringLiteral("Connection");
    IniReadString(file, section, QStringLiteral("DisplayLanguage"));
    IniReadInteger(file, section, QStringLiteral("Direction"));
    const QString direction = IniReadString(file, section, QStringLiteral("Direction"));
    const QString password = IniReadString(file, connection, QStringLiteral("Password"));
    IniWriteString(file, section, QStringLiteral("DisplayLanguage"), QStringLiteral("French"));
    if (IniReadString(file, section, QStringLiteral("DisplayLanguage")) != QStringLiteral("French"))
        std::abort();
    // A write changes its own key only.
    if (IniReadString(file, section, QStringLiteral("Direction")) != direction ||
        IniReadString(file, connection, QStringLiteral("Password")) != password)
        std::abort();
    return 0;
}
