/*
 * Starts the windowed program: creates the main window, routes the desktop actions to it, shows
 * it, runs the event loop, and deletes the window before returning the loop's status.
 */
#include "Application.h"
#include "DesktopActions.h"
#include "DesktopRouting.h"
#include "frm_Main.h"

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TfrmMain* window = TfrmRoot::Create<TfrmMain>();
    TDesktopActions actions;
    RouteDesktopActions(actions, *window);
    window->show();
    const int result = app.exec();
    delete window;
    return result;
}
