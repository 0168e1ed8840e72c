/*
 * Opens links through a replaceable opener held in a function-local static. When none is set,
 * QDesktopServices handles the link.
 */
#include "ShellOpen.h"

#include <QDesktopServices>

namespace {
TUrlOpener& Opener()
{
    static TUrlOpener opener;
    return opener;
}
} // namespace

bool ShellOpen(const QUrl& url)
{
    if (Opener())
        return Opener()(url);
    return QDesktopServices::openUrl(url);
}

void SetUrlOpener(TUrlOpener opener)
{
    Opener() = std::move(opener);
}

void SetShellOpener(std::function<void(const QUrl&)> opener)
{
    // An empty opener clears the static, which brings QDesktopServices back.
    if (!opener) {
        SetUrlOpener(nullptr);
        return;
    }
    SetUrlOpener([opener = std::move(opener)](const QUrl& url) {
        opener(url);
        return true;
    });
}
