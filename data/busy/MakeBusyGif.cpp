// Build tool: writes the busy animation GIF to the file named on the command line.

#include "BusyBar.h"

#include <cstdio>
#include <exception>
#include <fstream>

int main(int argc, char** argv)
{
    // Exactly one argument is accepted. A wrong argument count exits with 2; an encoding or
    // writing failure exits with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.gif>\n", argc > 0 ? argv[0] : "make_busy_gif");
        return 2;
    }
    try {
        // EncodeGif throws std::invalid_argument when the animation cannot be written; the catch
        // below reports it.
        const std::vector<std::uint8_t> bytes = EncodeGif(BusyBarAnimation());
        std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        // Checked after close, so a failed final flush counts as a failure too. A partly written
        // file is removed.
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", argv[1]);
            std::remove(argv[1]);
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
