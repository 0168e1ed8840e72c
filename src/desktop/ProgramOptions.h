#pragma once

#include <QString>
#include <QStringList>

// What one start of the program is asked to do, from its command line. A start while the program
// already runs hands this over to the running one.
enum class TProgramRequestKind
{
    None, // a plain start: open the window (a running program raises its own)
    Show,
    TranslateSelection,
    TranslateClipboard,
    TranslateText
};

struct TProgramRequest
{
    TProgramRequestKind Kind = TProgramRequestKind::None;
    QString Text; // the text of TranslateText
};

// The command line read: either a request, or an answer to print before the program ends
// (--help, --version, a usage error).
struct TProgramOptions
{
    TProgramRequest Request;
    bool ExitNow = false;
    int ExitCode = 0;
    QString Output;             // printed when ExitNow
    bool OutputIsError = false; // on standard error
};

// The options of `ravozuv`: --show, --translate-selection, --translate-clipboard,
// --translate TEXT (at most one of them), --help, --version. The arguments begin with the
// program's name; Qt's own options are taken off before.
TProgramOptions ParseProgramOptions(const QStringList& arguments);

// Exit status of a command line the program does not understand.
constexpr int UsageExitCode = 2;
