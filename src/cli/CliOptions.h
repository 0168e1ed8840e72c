#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What the command line asks for.
struct TCliOptions
{
    QString From;       // "en", "fr" or empty: from the settings (or the other of To)
    QString To;         // "en", "fr" or empty
    QString Engine;     // empty: the engine the settings choose
    QString InputFile;  // empty: the text arguments, else standard input; "-": standard input
    QString ConfigFile; // empty: the windowed program's settings file
    // The two files' names as the system has them (the bytes of the arguments).
    QByteArray InputFileNative;
    QByteArray ConfigFileNative;
    int TimeoutSeconds = 0;  // the whole text's deadline; 0: the default
    QStringList Words;       // the text, as separate arguments
    bool Dictionary = false; // look the text up in the dictionary instead of translating it
    bool Quiet = false;
    bool Help = false;
    bool Version = false;
};

// The options, or why they cannot be used (Error set).
struct TCliParse
{
    TCliOptions Options;
    QString Error;
    bool Ok() const { return Error.isEmpty(); }
};

// Reads the arguments that follow the program's name; nativeArguments are the same as the
// system gave them (none: the arguments in UTF-8), for the names of files.
TCliParse ParseCliOptions(const QStringList& arguments,
                          const QList<QByteArray>& nativeArguments = {});

// The longest --timeout.
constexpr int MaxTimeoutSeconds = 7 * 24 * 3600;

// The help text of --help: synopsis, options, exit statuses.
QString CliHelpText();
// The short reminder shown after a usage error.
QString CliUsageText();
