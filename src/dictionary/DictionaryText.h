#pragma once

#include <QByteArray>
#include <optional>

// The text of a dictionary's articles from its .dict.dz file: gzip (a dictzip file is gzip
// with an extra field, read here as plain gzip), inflated whole; a file that is not gzip is
// taken as the plain text of a .dict file. Nothing when the compressed data is damaged or
// would inflate past the limit.
std::optional<QByteArray> InflateDictionaryText(const QByteArray& file,
                                                qsizetype limit = 64 * 1024 * 1024);
