/*
 * Turns a dictionary's text file into its uncompressed bytes. Gzip data is inflated with zlib,
 * member after member, into a buffer grown in steps and capped one byte above the limit. Any other
 * data is passed through unchanged if it is within the limit.
 */
#include "DictionaryText.h"

#define ZLIB_CONST
#include <zlib.h>

namespace {

bool IsGzip(const QByteArray& file)
{
    // Tests for the two gzip magic bytes.
    return file.size() >= 2 && uchar(file[0]) == 0x1f && uchar(file[1]) == 0x8b;
}

// Inflates every gzip member of the file, one after the other, into text (its size then is
// what was inflated).
bool InflateMembers(z_stream& stream, QByteArray& text, qsizetype limit)
{
    constexpr qsizetype Step = 256 * 1024;
    qsizetype produced = 0;
    for (;;) {
        // The buffer grows by 256 KiB at a time, up to limit + 1 bytes; filling that extra byte is
        // how output past the limit is detected. Example: with a 64 MiB limit, the buffer stops at
        // 64 MiB + 1.
        if (text.size() - produced < Step)
            text.resize(qMin(limit + 1, produced + Step));
        if (produced >= text.size())
            return false; // past the limit
        stream.next_out = reinterpret_cast<Bytef*>(text.data()) + produced;
        stream.avail_out = uInt(text.size() - produced);
        const uInt before = stream.avail_out;
        const int status = inflate(&stream, Z_NO_FLUSH);
        produced += qsizetype(before - stream.avail_out);
        if (status == Z_STREAM_END) {
            // All input is used, so the file ended with this member.
            if (stream.avail_in == 0) {
                text.resize(produced);
                return produced <= limit;
            }
            if (inflateReset(&stream) != Z_OK) // another member follows
                return false;
        } else if (status != Z_OK || (stream.avail_in == 0 && stream.avail_out != 0)) {
            return false; // damaged, or cut short
        }
    }
}

} // namespace

std::optional<QByteArray> InflateDictionaryText(const QByteArray& file, qsizetype limit)
{
    if (!IsGzip(file)) {
        if (file.size() > limit)
            return std::nullopt;
        return file;
    }
    z_stream stream{};
    // 16 + MAX_WBITS makes zlib expect a gzip header and trailer around the deflate data.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<const Bytef*>(file.constData());
    stream.avail_in = uInt(file.size());
    QByteArray text;
    const bool ok = InflateMembers(stream, text, limit);
    inflateEnd(&stream);
    if (!ok)
        return std::nullopt;
    return text;
}
