#pragma once

#include "ProgramOptions.h"

#include <QDBusConnection>
#include <QObject>

class TDesktopActions;

// The program on the session bus: one running program owns the application's ID as its bus
// name and answers the methods below; a second start hands its request over and ends.
namespace DesktopBus {
inline const QString ServiceName = QStringLiteral("org.example.ravozuv");
inline const QString ObjectPath = QStringLiteral("/org/example/ravozuv");
inline const QString Interface = QStringLiteral("org.example.ravozuv.Desktop");

// The session bus when there is one to use: its address is set, or the user's bus socket is
// in the runtime folder. Never starts a bus of its own (no X11 autolaunch); not connected
// otherwise.
QDBusConnection SessionBus();
} // namespace DesktopBus

// The methods the running program offers. Each answers at once; the action follows from the
// event loop, so a caller never waits for a translation.
class TDesktopService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.example.ravozuv.Desktop")
public:
    explicit TDesktopService(TDesktopActions& actions, QObject* parent = nullptr);
    ~TDesktopService() override;

    // Offers the methods and claims the bus name; false when the bus is not connected or
    // another program holds the name (the methods are withdrawn again then).
    bool Register(const QDBusConnection& bus);

public slots:
    Q_SCRIPTABLE void Show();
    Q_SCRIPTABLE void TranslateSelection();
    Q_SCRIPTABLE void TranslateClipboard();
    Q_SCRIPTABLE void TranslateText(const QString& text);

private:
    void Later(void (TDesktopActions::*signal)());
    TDesktopActions& FActions;
    QDBusConnection FBus;
    bool FRegistered = false;
};

enum class THandOver
{
    NoRunningProgram, // no bus, or nobody owns the name: this start becomes the program
    HandedOver,       // the running program took the request: this start ends
    Unanswered        // the owner did not answer in time
};

// Hands the request of this start to the running program (a plain start asks it to show its
// window), waiting at most timeoutMs for each answer: the bus's, whether the program runs, and
// the program's. May be called from any thread.
THandOver HandOverRequest(const QDBusConnection& bus, const TProgramRequest& request,
                          int timeoutMs = 800);
