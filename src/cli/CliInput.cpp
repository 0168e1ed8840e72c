#include "CliInput.h"

#include "TextFileDecoding.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

TCliInput Failure(const QString& message)
{
    TCliInput input;
    input.Error = message;
    return input;
}

QString TooLarge(const QString& name)
{
    return QStringLiteral("%1 is too large (more than %2 MB)")
        .arg(name)
        .arg(MaxInputSize / (1024 * 1024));
}

} // namespace

TCliInput DecodeInput(const QByteArray& bytes, const QString& name)
{
    TCliInput input;
    if (DecodeTextFile(bytes, input.Text) != TTextDecoding::Ok)
        return Failure(QStringLiteral("%1 is not text (binary data or damaged UTF-16)").arg(name));
    input.Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    input.Text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return input;
}

TCliInput ReadInput(QIODevice& device, const QString& name)
{
    QByteArray bytes;
    // Pipes deliver in pieces: read until the end, one byte beyond the bound at most.
    while (bytes.size() <= MaxInputSize) {
        const QByteArray piece = device.read(MaxInputSize + 1 - bytes.size());
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (const auto* file = qobject_cast<QFileDevice*>(&device);
        file && file->error() != QFileDevice::NoError)
        return Failure(QStringLiteral("%1 cannot be read: %2").arg(name, file->errorString()));
    if (bytes.size() > MaxInputSize)
        return Failure(TooLarge(name));
    return DecodeInput(bytes, name);
}

TCliInput ReadInputFile(const QString& fileName)
{
    if (fileName == u"-")
        return ReadStandardInput();
    const QString name = QStringLiteral("the file \"%1\"").arg(fileName);
    const QFileInfo info(fileName);
    if (!info.exists())
        return Failure(QStringLiteral("%1 does not exist").arg(name));
    if (info.isDir())
        return Failure(QStringLiteral("\"%1\" is a folder, not a file").arg(fileName));
    if (info.isFile() && info.size() > MaxInputSize)
        return Failure(TooLarge(name));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Failure(QStringLiteral("%1 cannot be read: %2").arg(name, file.errorString()));
    return ReadInput(file, name);
}

TCliInput ReadStandardInput()
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return Failure(
            QStringLiteral("standard input cannot be read: %1").arg(input.errorString()));
    return ReadInput(input, QStringLiteral("standard input"));
}
