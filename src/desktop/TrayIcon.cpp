/*
 * Builds the tray icon's menu and sends each entry, and a click on the icon, to the matching
 * signal of TDesktopActions. The menu texts come from Entries and go through the TTexts lookup
 * when one is set. They are applied at construction, again by SetTexts, and again each time the
 * menu is about to show.
 */
#include "TrayIcon.h"

#include "DesktopActions.h"

#include <QMenu>
#include <QSystemTrayIcon>

namespace {
struct TEntry
{
    const char* Name;
    const char* English;
};
// The order must match the entries array in ApplyTexts, which pairs both by index.
constexpr TEntry Entries[] = {{"strTrayShow", "Show"},
                              {"strTrayTranslateSelection", "Translate selection"},
                              {"strTrayTranslateClipboard", "Translate clipboard"},
                              {"strTrayOptions", "Options"},
                              {"strTrayQuit", "Quit"}};
} // namespace

TTrayIcon::TTrayIcon(TDesktopActions& actions, const QIcon& icon, QObject* parent)
    : QObject(parent), FMenu(new QMenu), FIcon(new QSystemTrayIcon(icon, this))
{
    FMenu->setObjectName(QStringLiteral("pmTray"));
    actShow = FMenu->addAction(QString());
    actTranslateSelection = FMenu->addAction(QString());
    actTranslateClipboard = FMenu->addAction(QString());
    FMenu->addSeparator();
    actOptions = FMenu->addAction(QString());
    FMenu->addSeparator();
    actQuit = FMenu->addAction(QString());
    // No lookup is set yet, so the first texts are the English ones.
    ApplyTexts();
    // Using actions as the context object ends these connections if it is destroyed first, because
    // the lambdas only hold a reference to it.
    connect(actShow, &QAction::triggered, &actions, [&actions] { emit actions.ShowRequested(); });
    connect(actTranslateSelection, &QAction::triggered, &actions,
            [&actions] { emit actions.TranslateSelectionRequested(); });
    connect(actTranslateClipboard, &QAction::triggered, &actions,
            [&actions] { emit actions.TranslateClipboardRequested(); });
    connect(actOptions, &QAction::triggered, &actions,
            [&actions] { emit actions.OptionsRequested(); });
    connect(actQuit, &QAction::triggered, &actions, [&actions] { emit actions.QuitRequested(); });
    connect(FMenu, &QMenu::aboutToShow, this, &TTrayIcon::ApplyTexts);
    connect(FIcon, &QSystemTrayIcon::activated, &actions,
            [&actions](QSystemTrayIcon::ActivationReason reason) {
                // Only a single or double click shows the window. Other activation reasons, such
                // as the context click that opens the menu, do nothing here.
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                    emit actions.ShowRequested();
            });
    FIcon->setContextMenu(FMenu);
    FIcon->setToolTip(QStringLiteral("Ravozuv"));
}

TTrayIcon::~TTrayIcon()
{
    delete FMenu;
}

bool TTrayIcon::Available()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TTrayIcon::SetTexts(TTexts texts)
{
    FTexts = std::move(texts);
    ApplyTexts();
}

void TTrayIcon::ApplyTexts()
{
    QAction* entries[] = {actShow, actTranslateSelection, actTranslateClipboard, actOptions,
                          actQuit};
    // The fixed count of 5 matches the length of both arrays.
    for (int i = 0; i < 5; ++i) {
        const QString english = QLatin1String(Entries[i].English);
        // With no lookup set, each entry keeps its English text.
        entries[i]->setText(FTexts ? FTexts(QLatin1String(Entries[i].Name), english) : english);
    }
}

void TTrayIcon::Show()
{
    FIcon->show();
}

bool TTrayIcon::IsShown() const
{
    return FIcon->isVisible();
}
