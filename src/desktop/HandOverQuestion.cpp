#include "HandOverQuestion.h"

THandOverQuestion::THandOverQuestion(const TProgramRequest& request, int timeoutMs)
    : FBus(QStringLiteral("ravozuv-no-bus"))
{
    // The thread writes FBus and FAnswer only; the owner reads them after joining it.
    FAsker = std::thread([this, request, timeoutMs] {
        try {
            FBus = DesktopBus::SessionBus();
            FAnswer = HandOverRequest(FBus, request, timeoutMs);
        } catch (...) {
            FAnswer = THandOver::NoRunningProgram; // this start opens its own window
        }
    });
}

THandOverQuestion::~THandOverQuestion()
{
    Join();
}

void THandOverQuestion::Join()
{
    if (FAsker.joinable())
        FAsker.join();
}

THandOver THandOverQuestion::Answer()
{
    Join();
    return FAnswer;
}

QDBusConnection THandOverQuestion::Bus()
{
    Join();
    return FBus;
}
