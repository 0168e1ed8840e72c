/*
 * Reads the text to translate from a file or standard input, and decodes a command-line argument.
 * The result is text with "\n" line breaks, or a TCliInput whose Error names the input.
 * ReadInputFile checks the path with stat, opens it with open and hands the descriptor to a QFile.
 * ReadStandardInput wraps stdin. Both go through ReadInput, which bounds the read by MaxInputSize
 * and then calls DecodeInput.
 */
#include "CliInput.h"

#include "BoundedRead.h"
#include "CodePage.h"
#include "TextFileDecoding.h"
#include "TranslationText.h"

#include <QFile>
#include <QStringDecoder>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TCliInput Failure(const QString& message)
{
    TCliInput input;
    input.Error = message;
    return input;
}

QString TooLarge(const QString& name)
{
    // The bound in whole megabytes: 16 for MaxInputSize of 16 * 1024 * 1024.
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
    // CRLF is replaced first, so that the lone-CR pass below does not turn "\r\n" into two breaks.
    input.Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    input.Text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return input;
}

TCliInput ReadInput(QIODevice& device, const QString& name)
{
    // Pipes deliver in pieces: read until the end, one byte beyond the bound at most.
    const QByteArray bytes = ReadAtMost(device, MaxInputSize);
    // Only a file device reports read errors here; other devices are judged by size and decoding
    // alone.
    if (const auto* file = qobject_cast<QFileDevice*>(&device);
        file && file->error() != QFileDevice::NoError)
        return Failure(QStringLiteral("%1 cannot be read: %2").arg(name, file->errorString()));
    // A read of exactly MaxInputSize bytes is still accepted.
    if (bytes.size() > MaxInputSize)
        return Failure(TooLarge(name));
    return DecodeInput(bytes, name);
}

TCliInput ReadInputFile(const QString& fileName, const QByteArray& nativeName)
{
    if (fileName == u"-")
        return ReadStandardInput();
    const QString shown = WithoutControlCharacters(fileName);
    const QString name = QStringLiteral("the file \"%1\"").arg(shown);
    const QByteArray path = nativeName.isEmpty() ? QFile::encodeName(fileName) : nativeName;
    struct stat status
    {};
    // Other stat failures fall through. status stays zeroed, so neither the folder check nor the
    // size check applies, and open reports the error.
    if (::stat(path.constData(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return Failure(QStringLiteral("%1 does not exist").arg(name));
    if (S_ISDIR(status.st_mode))
        return Failure(QStringLiteral("\"%1\" is a folder, not a file").arg(shown));
    // Only regular files are sized here; pipes and devices are bounded while they are read.
    if (S_ISREG(status.st_mode) && status.st_size > MaxInputSize)
        return Failure(TooLarge(name));
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return Failure(QStringLiteral("%1 cannot be read: %2")
                           .arg(name, QString::fromLocal8Bit(std::strerror(errno))));
    QFile file;
    // After a successful open with AutoCloseHandle the QFile owns fd; when the open fails, fd is
    // closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Failure(QStringLiteral("%1 cannot be read: %2").arg(name, file.errorString()));
    }
    return ReadInput(file, name);
}

QString DecodeArgument(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    // Invalid UTF-8 falls back to the legacy code page, so an argument always yields some text.
    return utf8.hasError() ? LegacyCodePage().Decode(bytes) : text;
}

TCliInput ReadStandardInput()
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return Failure(
            QStringLiteral("standard input cannot be read: %1").arg(input.errorString()));
    return ReadInput(input, QStringLiteral("standard input"));
}
