#pragma once

#include <array>
#include <cstdint>
#include <vector>

// A small writer of animated GIF89a files: a global colour table, an optional transparent
// colour, a loop count (NETSCAPE2.0 extension) and one full-size frame per picture, each with
// its own delay. Standard C++ only, so the build can run it as a host tool.

using TGifColour = std::array<std::uint8_t, 3>; // red, green, blue

struct TGifFrame
{
    std::vector<std::uint8_t> Pixels; // colour indexes, row by row, Width * Height of them
    int DelayCentiseconds = 10;
};

struct TGifAnimation
{
    int Width = 0;
    int Height = 0;
    std::vector<TGifColour> Palette; // 2, 4, 8 … 256 colours
    int TransparentIndex = -1;       // -1: every colour is opaque
    int LoopCount = 0;               // 0: loop for ever
    std::vector<TGifFrame> Frames;
};

// The whole GIF file. Throws std::invalid_argument when the animation cannot be written
// (no frames, a size or palette out of range, a pixel outside the palette …).
std::vector<std::uint8_t> EncodeGif(const TGifAnimation& animation);

// The LZW code stream of one picture, before it is cut into data sub-blocks. A clear code
// starts the stream and follows every full code table; the end code closes it.
std::vector<std::uint8_t> LzwEncode(const std::vector<std::uint8_t>& pixels, int minCodeSize);
