#include "FontWarmUp.h"

#include <dlfcn.h>

namespace {

using TFcInit = int (*)();

// fontconfig's set-up, when Qt's display library has already loaded fontconfig: the program
// neither loads it itself nor needs its headers.
TFcInit FontConfigInit()
{
    void* library = dlopen("libfontconfig.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (!library)
        return nullptr;
    auto* init = reinterpret_cast<TFcInit>(dlsym(library, "FcInit"));
    dlclose(library); // still loaded: Qt holds it
    return init;
}

} // namespace

TFontWarmUp::TFontWarmUp()
{
    if (const TFcInit init = FontConfigInit())
        FThread = std::thread([init] { init(); });
}

TFontWarmUp::~TFontWarmUp()
{
    Wait();
}

void TFontWarmUp::Wait()
{
    if (FThread.joinable())
        FThread.join();
}
