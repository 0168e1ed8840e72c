/*
 * Writes the command's output with checks. ReserveStandardStreams must run before anything opens a
 * file: it puts /dev/null on closed descriptors 0 to 2 and records a closed stdout. WriteOutput
 * then reports a closed stdout instead of writing. Write encodes to UTF-8, writes and flushes, and
 * succeeds only when every byte went out.
 */
#include "CliOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool OutputWasClosed = false;

bool IsClosed(int fd)
{
    // EBADF from F_GETFD means nothing is open on that number.
    return ::fcntl(fd, F_GETFD) == -1 && errno == EBADF;
}

bool Write(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    errno = 0;
    const size_t written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    const bool flushed = std::fflush(stream) == 0;
    return written == size_t(bytes.size()) && flushed && !std::ferror(stream);
}

} // namespace

void ReserveStandardStreams()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (!IsClosed(fd))
            continue;
        if (fd == 1)
            OutputWasClosed = true;
        const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
}

QString WriteOutput(const QString& text)
{
    if (OutputWasClosed)
        return QStringLiteral("it is closed");
    if (Write(stdout, text))
        return QString();
    const int error = errno;
    std::clearerr(stdout);
    // A failure that left errno at 0 is reported with EIO's message.
    return QString::fromLocal8Bit(std::strerror(error != 0 ? error : EIO));
}

void WriteError(const QString& text)
{
    Write(stderr, text);
}
