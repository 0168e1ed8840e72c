#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// Runs the command with the arguments that follow the program's name: reads the settings and
// the text, translates it, writes the translation to standard output or the cause of a failure
// to standard error. Gives the exit status. Needs a QCoreApplication. nativeArguments are the
// same arguments as the system gave them, for the names of files (none: the arguments in
// UTF-8).
int RunCli(const QStringList& arguments, const QList<QByteArray>& nativeArguments = {});
