#include "GifWriter.h"

#include <stdexcept>
#include <string>
#include <unordered_map>

namespace {

constexpr int MaxCodeWidth = 12;
constexpr int MaxCode = (1 << MaxCodeWidth) - 1;

// Packs codes of varying width into bytes, least significant bit first.
class TBitWriter
{
public:
    void Put(int code, int width)
    {
        FPending |= static_cast<std::uint32_t>(code) << FPendingBits;
        FPendingBits += width;
        while (FPendingBits >= 8) {
            FBytes.push_back(static_cast<std::uint8_t>(FPending & 0xFFu));
            FPending >>= 8;
            FPendingBits -= 8;
        }
    }
    std::vector<std::uint8_t> Finish()
    {
        if (FPendingBits > 0)
            FBytes.push_back(static_cast<std::uint8_t>(FPending & 0xFFu));
        FPending = 0;
        FPendingBits = 0;
        return std::move(FBytes);
    }

private:
    std::vector<std::uint8_t> FBytes;
    std::uint32_t FPending = 0;
    int FPendingBits = 0;
};

void PutWord(std::vector<std::uint8_t>& out, int value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void PutText(std::vector<std::uint8_t>& out, const char* text)
{
    for (; *text; ++text)
        out.push_back(static_cast<std::uint8_t>(*text));
}

// log2 of a palette size that is a power of two between 2 and 256, else 0.
int PaletteBits(std::size_t size)
{
    for (int bits = 1; bits <= 8; ++bits)
        if (size == (std::size_t{1} << bits))
            return bits;
    return 0;
}

void Check(bool condition, const char* what)
{
    if (!condition)
        throw std::invalid_argument(std::string("GIF animation: ") + what);
}

} // namespace

std::vector<std::uint8_t> LzwEncode(const std::vector<std::uint8_t>& pixels, int minCodeSize)
{
    Check(minCodeSize >= 2 && minCodeSize <= 8, "LZW minimum code size out of range");
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    for (const std::uint8_t pixel : pixels)
        Check(pixel < clearCode, "pixel beyond the LZW alphabet");

    TBitWriter out;
    std::unordered_map<std::uint32_t, int> table; // (prefix code << 8 | next pixel) -> code
    int width = minCodeSize + 1;
    int nextCode = clearCode + 2;
    out.Put(clearCode, width);

    if (pixels.empty()) {
        out.Put(endCode, width);
        return out.Finish();
    }

    int prefix = pixels.front();
    for (std::size_t i = 1; i < pixels.size(); ++i) {
        const std::uint8_t pixel = pixels[i];
        const std::uint32_t key = static_cast<std::uint32_t>(prefix) << 8 | pixel;
        const auto found = table.find(key);
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        out.Put(prefix, width);
        const int code = nextCode++;
        table.emplace(key, code);
        // A code that no longer fits widens the codes written from now on; the reader widens
        // at the same place, one entry earlier in its own table, which it fills one code later.
        if (code >= (1 << width) && width < MaxCodeWidth)
            ++width;
        if (code == MaxCode) {
            out.Put(clearCode, width);
            table.clear();
            width = minCodeSize + 1;
            nextCode = clearCode + 2;
        }
        prefix = pixel;
    }
    out.Put(prefix, width);
    // After the last code the reader still adds its pending table entry, which may widen the
    // end code.
    if (nextCode == (1 << width) && width < MaxCodeWidth && nextCode != clearCode + 2)
        ++width;
    out.Put(endCode, width);
    return out.Finish();
}

std::vector<std::uint8_t> EncodeGif(const TGifAnimation& animation)
{
    Check(animation.Width >= 1 && animation.Width <= 0xFFFF, "width out of range");
    Check(animation.Height >= 1 && animation.Height <= 0xFFFF, "height out of range");
    const int paletteBits = PaletteBits(animation.Palette.size());
    Check(paletteBits != 0, "palette size must be a power of two from 2 to 256");
    const int colours = static_cast<int>(animation.Palette.size());
    Check(animation.TransparentIndex >= -1 && animation.TransparentIndex < colours,
          "transparent colour outside the palette");
    Check(animation.LoopCount >= 0 && animation.LoopCount <= 0xFFFF, "loop count out of range");
    Check(!animation.Frames.empty(), "no frames");
    const std::size_t pixelCount =
        static_cast<std::size_t>(animation.Width) * static_cast<std::size_t>(animation.Height);
    for (const TGifFrame& frame : animation.Frames) {
        Check(frame.Pixels.size() == pixelCount, "frame size differs from the picture size");
        Check(frame.DelayCentiseconds >= 0 && frame.DelayCentiseconds <= 0xFFFF,
              "frame delay out of range");
        for (const std::uint8_t pixel : frame.Pixels)
            Check(pixel < colours, "pixel outside the palette");
    }

    std::vector<std::uint8_t> out;
    PutText(out, "GIF89a");
    // Logical screen: global colour table present, 8 bits per primary, table size.
    PutWord(out, animation.Width);
    PutWord(out, animation.Height);
    out.push_back(static_cast<std::uint8_t>(0x80 | 0x70 | (paletteBits - 1)));
    out.push_back(animation.TransparentIndex >= 0
                      ? static_cast<std::uint8_t>(animation.TransparentIndex)
                      : std::uint8_t{0}); // background colour
    out.push_back(0);                     // pixel aspect ratio: not given
    for (const TGifColour& colour : animation.Palette)
        out.insert(out.end(), colour.begin(), colour.end());

    // NETSCAPE2.0 application extension: the loop count.
    out.push_back(0x21);
    out.push_back(0xFF);
    out.push_back(11);
    PutText(out, "NETSCAPE2.0");
    out.push_back(3);
    out.push_back(1);
    PutWord(out, animation.LoopCount);
    out.push_back(0);

    const int minCodeSize = paletteBits < 2 ? 2 : paletteBits;
    for (const TGifFrame& frame : animation.Frames) {
        // Graphic control extension: every frame replaces the whole picture (disposal "restore
        // to background"), with its delay and the transparent colour.
        out.push_back(0x21);
        out.push_back(0xF9);
        out.push_back(4);
        out.push_back(
            static_cast<std::uint8_t>((2 << 2) | (animation.TransparentIndex >= 0 ? 1 : 0)));
        PutWord(out, frame.DelayCentiseconds);
        out.push_back(animation.TransparentIndex >= 0
                          ? static_cast<std::uint8_t>(animation.TransparentIndex)
                          : std::uint8_t{0});
        out.push_back(0);

        // Image descriptor: the full picture, no local colour table, not interlaced.
        out.push_back(0x2C);
        PutWord(out, 0);
        PutWord(out, 0);
        PutWord(out, animation.Width);
        PutWord(out, animation.Height);
        out.push_back(0);

        out.push_back(static_cast<std::uint8_t>(minCodeSize));
        const std::vector<std::uint8_t> codes = LzwEncode(frame.Pixels, minCodeSize);
        for (std::size_t at = 0; at < codes.size(); at += 255) {
            const std::size_t length = codes.size() - at < 255 ? codes.size() - at : 255;
            out.push_back(static_cast<std::uint8_t>(length));
            out.insert(out.end(), codes.begin() + static_cast<std::ptrdiff_t>(at),
                       codes.begin() + static_cast<std::ptrdiff_t>(at + length));
        }
        out.push_back(0); // block terminator
    }
    out.push_back(0x3B); // trailer
    return out;
}
