#include "BusyBar.h"

namespace {

enum TBusyColour : std::uint8_t
{
    Clear,      // transparent; button face
    Border,     // the track's outline
    Track,      // the empty track
    TrackShade, // the track's lower edge
    Block,      // the running block
    BlockLight, // the block's upper edge
    BlockShade, // the block's lower edge
    Unused
};

// The track's inner area.
constexpr int TrackLeft = 1;
constexpr int TrackTop = 4;
constexpr int TrackWidth = BusyBarWidth - 2; // 14
constexpr int TrackHeight = 5;
constexpr int BlockWidth = 5;
// The block moves two pixels a frame, so the seven frames take it once round the track.
constexpr int BlockStep = TrackWidth / BusyBarFrameCount;
static_assert(BlockStep * BusyBarFrameCount == TrackWidth, "the loop must close without a jump");

std::vector<std::uint8_t> Frame(int index)
{
    std::vector<std::uint8_t> pixels(BusyBarWidth * BusyBarHeight, Clear);
    auto at = [&pixels](int x, int y) -> std::uint8_t& { return pixels[y * BusyBarWidth + x]; };

    // Outline with cut corners.
    for (int x = 1; x < BusyBarWidth - 1; ++x) {
        at(x, TrackTop - 1) = Border;
        at(x, TrackTop + TrackHeight) = Border;
    }
    for (int y = TrackTop; y < TrackTop + TrackHeight; ++y) {
        at(0, y) = Border;
        at(BusyBarWidth - 1, y) = Border;
    }
    for (int y = 0; y < TrackHeight; ++y)
        for (int x = 0; x < TrackWidth; ++x)
            at(TrackLeft + x, TrackTop + y) = y == TrackHeight - 1 ? TrackShade : Track;

    // The block, coming round from the left edge when it leaves at the right.
    const int start = index * BlockStep;
    for (int i = 0; i < BlockWidth; ++i) {
        const int x = TrackLeft + (start + i) % TrackWidth;
        for (int y = 0; y < TrackHeight; ++y)
            at(x, TrackTop + y) = y == 0 ? BlockLight : y == TrackHeight - 1 ? BlockShade : Block;
    }
    return pixels;
}

} // namespace

TGifAnimation BusyBarAnimation()
{
    TGifAnimation animation;
    animation.Width = BusyBarWidth;
    animation.Height = BusyBarHeight;
    animation.Palette = {
        {0xF0, 0xF0, 0xF0}, // Clear
        {0x7A, 0x7A, 0x7A}, // Border
        {0xFF, 0xFF, 0xFF}, // Track
        {0xE3, 0xE3, 0xE3}, // TrackShade
        {0x2F, 0x6F, 0xC8}, // Block
        {0x7F, 0xAE, 0xEC}, // BlockLight
        {0x1F, 0x4F, 0x96}, // BlockShade
        {0x00, 0x00, 0x00}, // Unused
    };
    animation.TransparentIndex = Clear;
    animation.LoopCount = 0;
    for (int i = 0; i < BusyBarFrameCount; ++i)
        animation.Frames.push_back({Frame(i), BusyBarDelayCentiseconds});
    return animation;
}
