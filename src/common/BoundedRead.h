#pragma once

#include <QByteArray>

class QIODevice;

// Reads a device to its end, or to one byte beyond the limit, whichever comes first: a result
// longer than the limit means the data is too long. A file is read in one piece of the size it
// has (plus one byte, in case it has grown meanwhile), a pipe in pieces as they come, so the
// memory taken follows what is read, never the limit.
QByteArray ReadAtMost(QIODevice& device, qint64 limit);

enum class TFileRead
{
    Read,
    Missing,   // nothing has the name
    Unreadable // not a regular file, larger than the limit, or not readable
};

// Reads a regular file of at most limit bytes, named as the system names it. The file is opened
// without waiting (a pipe would block its reader) and checked on the open handle, so it cannot
// be swapped for something else between the check and the read. bytes is empty unless Read.
TFileRead ReadRegularFile(const QByteArray& nativeName, qint64 limit, QByteArray& bytes);
