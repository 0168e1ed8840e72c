#pragma once

#include <QString>

class QLabel;

// The busy animation shown beside the result pane's label while a translation runs.

// File name of the resource bundle beside the executable that holds the animation.
QString BusyBundleFileName(); // "DovaraSys.DLL"

// Where the bundle is mapped in the resource tree while it is open (a folder of its own, so
// only the bundle's resources are ever found there).
QString BusyBundleMapRoot();

// Loads the GIF of type folder "GIF" named `name` in upper case from the bundle beside the
// executable, gives `image` its own copy and starts it. Throws ERavozuvError
// "Resource <NAME> not found" when the bundle is missing or has no such resource, and an
// ERavozuvError as well when the resource is not a readable GIF. The bundle is closed again
// before it returns, whatever happens.
void StartBusyAnimation(QLabel* image, const QString& name);

// Stops and releases the animation: `image` shows nothing afterwards.
void StopBusyAnimation(QLabel* image);
