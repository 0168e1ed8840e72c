#include "ShellOpen.h"

#include <QDesktopServices>

namespace {
std::function<void(const QUrl&)>& Opener()
{
    static std::function<void(const QUrl&)> opener;
    return opener;
}
} // namespace

void ShellOpen(const QUrl& url)
{
    if (Opener())
        Opener()(url);
    else
        QDesktopServices::openUrl(url); // nothing is reported when no program takes it
}

void SetShellOpener(std::function<void(const QUrl&)> opener)
{
    Opener() = std::move(opener);
}
