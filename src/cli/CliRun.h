#pragma once

#include <QStringList>

// Runs the command with the arguments that follow the program's name: reads the settings and
// the text, translates it, writes the translation to standard output or the cause of a failure
// to standard error. Gives the exit status. Needs a QCoreApplication.
int RunCli(const QStringList& arguments);
