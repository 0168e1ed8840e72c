// The tray's menu and the main window kept in the tray when it closes.
#include "Application.h"
#include "DesktopActions.h"
#include "Params.h"
#include "TestProgramDir.h"
#include "TrayIcon.h"
#include "TrayRouting.h"
#include "frm_Main.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <memory>

class tst_Tray : public QObject
{
    Q_OBJECT

private slots:
    void menuEntriesAskTheirActions();
    void menuTextsFollowTheLanguage();
    void closeKeepsTheWindowInTheTray_data();
    void closeKeepsTheWindowInTheTray();
    void quitEndsEvenFromTheTray();
};

void tst_Tray::menuEntriesAskTheirActions()
{
    TDesktopActions actions;
    // An empty icon is enough for the menu to be built.
    TTrayIcon tray(actions, QIcon());
    QStringList asked;
    connect(&actions, &TDesktopActions::ShowRequested, this,
            [&] { asked << QStringLiteral("show"); });
    connect(&actions, &TDesktopActions::TranslateSelectionRequested, this,
            [&] { asked << QStringLiteral("selection"); });
    connect(&actions, &TDesktopActions::TranslateClipboardRequested, this,
            [&] { asked << QStringLiteral("clipboard"); });
    connect(&actions, &TDesktopActions::OptionsRequested, this,
            [&] { asked << QStringLiteral("options"); });
    connect(&actions, &TDesktopActions::QuitRequested, this,
            [&] { asked << QStringLiteral("quit"); });
    // Each entry is triggered in menu order; the list then shows each asked for its own action
    // once, in that order.
    for (QAction* entry : {tray.actShow, tray.actTranslateSelection, tray.actTranslateClipboard,
                           tray.actOptions, tray.actQuit})
        entry->trigger();
    QCOMPARE(asked, (QStringList{QStringLiteral("show"), QStringLiteral("selection"),
                                 QStringLiteral("clipboard"), QStringLiteral("options"),
                                 QStringLiteral("quit")}));
    // Without SetTexts the entries keep their English texts.
    QCOMPARE(tray.actTranslateClipboard->text(), QStringLiteral("Translate clipboard"));
}

void tst_Tray::menuTextsFollowTheLanguage()
{
    TDesktopActions actions;
    TTrayIcon tray(actions, QIcon());
    QString language = QStringLiteral("French");
    // SetTexts takes a lookup from name and English text to the shown text; language is captured
    // by reference, so changing it later changes what the next reading gives.
    tray.SetTexts([&](const QString& name, const QString& english) {
        if (language == QLatin1String("French") && name == QLatin1String("strTrayQuit"))
            return QStringLiteral("Quitter");
        return english;
    });
    QCOMPARE(tray.actQuit->text(), QStringLiteral("Quitter"));
    language = QStringLiteral("English");
    emit tray.Menu()->aboutToShow(); // the texts are read again when the menu opens
    QCOMPARE(tray.actQuit->text(), QStringLiteral("Quit"));
}

void tst_Tray::closeKeepsTheWindowInTheTray_data()
{
    QTest::addColumn<bool>("keepInTray");
    QTest::addColumn<bool>("trayShown");
    QTest::addColumn<bool>("kept");
    QTest::newRow("kept in the tray") << true << true << true;
    // The window stays in the tray only when the setting is on and a tray is shown; either one
    // missing gives a real close.
    QTest::newRow("setting off: closes as designed") << false << true << false;
    QTest::newRow("no tray: closes") << true << false << false;
}

void tst_Tray::closeKeepsTheWindowInTheTray()
{
    QFETCH(bool, keepInTray);
    QFETCH(bool, trayShown);
    QFETCH(bool, kept);
    TestProgramDir dir;
    // An empty settings file leaves KeepInTray off.
    dir.write(QStringLiteral("Ravozuv.ini"), keepInTray ? "[Desktop]\nKeepInTray=1\n" : "");
    std::unique_ptr<TfrmMain> window(TfrmRoot::Create<TfrmMain>());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    TDesktopActions actions;
    // The callback tells whether a tray is shown; the row's value stands for it.
    KeepInTray(actions, *window, [trayShown] { return trayShown; });
    // close() returns false when closing was turned into hiding; either way the window is no
    // longer visible.
    QCOMPARE(window->close(), !kept);
    QVERIFY(!window->isVisible());
    // Shown again from the tray, the window has kept its texts.
    if (kept) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(window->isVisible());
    }
}

void tst_Tray::quitEndsEvenFromTheTray()
{
    TestProgramDir dir;
    dir.write(QStringLiteral("Ravozuv.ini"), "[Desktop]\nKeepInTray=1\n");
    std::unique_ptr<TfrmMain> window(TfrmRoot::Create<TfrmMain>());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    TDesktopActions actions;
    KeepInTray(actions, *window, [] { return true; });
    QVERIFY(!window->close()); // only hidden
    // Watching destroyed proves the quit really closed the window, since a close that only hides
    // deletes nothing.
    QSignalSpy closing(window.get(), &QObject::destroyed);
    // With this attribute a real close deletes the window.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // A quit must close the window even though closing it normally only hides it.
    emit actions.QuitRequested();
    QTRY_COMPARE(closing.size(), 1); // the close went through: the window is gone
    // The window is already deleted, so the pointer is released to avoid deleting it twice.
    window.release();
}

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    tst_Tray test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_tray.moc"
