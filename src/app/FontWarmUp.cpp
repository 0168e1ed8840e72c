#include "FontWarmUp.h"

#include <QFontDatabase>
#include <QStringList>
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
        FThread = std::thread([this, init] { Run(init); });
}

TFontWarmUp::~TFontWarmUp()
{
    Wait();
}

void TFontWarmUp::Run(int (*init)())
{
    init();
    std::unique_lock<std::mutex> lock(FMutex);
    FChanged.wait(lock, [this] { return FApplicationMade || FWaited; });
    if (!FApplicationMade)
        return; // waited on before the application was made: the window fills the database
    lock.unlock();
    (void)QFontDatabase::families(); // thread-safe: the database fills itself once, under its lock
}

void TFontWarmUp::ApplicationMade()
{
    const std::lock_guard<std::mutex> lock(FMutex);
    FApplicationMade = true;
    FChanged.notify_all();
}

void TFontWarmUp::Wait()
{
    {
        const std::lock_guard<std::mutex> lock(FMutex);
        FWaited = true;
        FChanged.notify_all();
    }
    if (FThread.joinable())
        FThread.join();
}
