#pragma once

#include <QByteArray>

class QIODevice;

// Reads a device to its end, or to one byte beyond the limit, whichever comes first: a result
// longer than the limit means the data is too long. A file is read in one piece of the size it
// has (plus one byte, in case it has grown meanwhile), a pipe in pieces as they come, so the
// memory taken follows what is read, never the limit.
QByteArray ReadAtMost(QIODevice& device, qint64 limit);
