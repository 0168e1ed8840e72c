#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QIcon;
class QMenu;
class QSystemTrayIcon;
class TDesktopActions;

// The program's icon in the desktop's tray, where the desktop has one: its menu shows the
// window, translates the selection or the clipboard, opens the Options and quits; a click on
// the icon shows the window.
class TTrayIcon : public QObject
{
    Q_OBJECT
public:
    // The menu's texts by message name, with the English text where the name has none.
    using TTexts = std::function<QString(const QString& name, const QString& english)>;

    TTrayIcon(TDesktopActions& actions, const QIcon& icon, QObject* parent = nullptr);
    ~TTrayIcon() override;

    // Whether the desktop shows tray icons (a StatusNotifier watcher or an X11 tray).
    static bool Available();

    // The texts are looked up again each time the menu opens, so a new interface language shows.
    void SetTexts(TTexts texts);
    void Show();
    bool IsShown() const;
    QMenu* Menu() const { return FMenu; }

    QAction* actShow;
    QAction* actTranslateSelection;
    QAction* actTranslateClipboard;
    QAction* actOptions;
    QAction* actQuit;

private:
    void ApplyTexts();
    QMenu* FMenu;
    QSystemTrayIcon* FIcon;
    TTexts FTexts;
};
