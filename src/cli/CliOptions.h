#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What the command line asks for.
struct TCliOptions
{
    QString From;            // "en", "fr" or empty: from the settings (or the other of To)
    QString To;              // "en", "fr" or empty
    QString Engine;          // empty: the engine the settings choose
    QString InputFile;       // empty: the text arguments, else standard input; "-": standard input
    QString ConfigFile;      // empty: the windowed program's settings file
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

// Reads the arguments that follow the program's name.
TCliParse ParseCliOptions(const QStringList& arguments);

// The help text of --help: synopsis, options, exit statuses.
QString CliHelpText();
// The short reminder shown after a usage error.
QString CliUsageText();
