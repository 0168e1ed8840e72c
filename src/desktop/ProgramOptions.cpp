/*
 * Reads one command line into a TProgramOptions. AddOptions declares the options and
 * ParseProgramOptions parses and checks them. Failure builds a usage-error answer, which carries
 * the message and the help text to standard error with UsageExitCode.
 */
#include "ProgramOptions.h"

#include "ProgramVersion.h"

#include <QCommandLineParser>

namespace {

struct TOptionKind
{
    const char* Name;
    TProgramRequestKind Kind;
};

// Lists the request options whose Kind a start may ask for. The loop below counts how many of them
// are set and keeps the last one's Kind.
constexpr TOptionKind RequestOptions[] = {
    {"show", TProgramRequestKind::Show},
    {"translate-selection", TProgramRequestKind::TranslateSelection},
    {"translate-clipboard", TProgramRequestKind::TranslateClipboard},
    {"translate", TProgramRequestKind::TranslateText},
};

void AddOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Translates between English and French. While the program runs, a "
                       "second start hands its request to the running one and ends."));
    parser.addOption({QStringLiteral("show"),
                      QStringLiteral("Show the window of the running program, or start it.")});
    parser.addOption({QStringLiteral("translate-selection"),
                      QStringLiteral("Translate the text highlighted in any program.")});
    parser.addOption({QStringLiteral("translate-clipboard"),
                      QStringLiteral("Translate the text on the clipboard.")});
    parser.addOption(
        {QStringLiteral("translate"), QStringLiteral("Translate TEXT."), QStringLiteral("TEXT")});
    parser.addHelpOption();
    parser.addVersionOption();
}

TProgramOptions Failure(const QString& message, const QCommandLineParser& parser)
{
    TProgramOptions options;
    options.ExitNow = true;
    options.ExitCode = UsageExitCode;
    options.OutputIsError = true;
    options.Output = message + QLatin1Char('\n') + parser.helpText();
    return options;
}

} // namespace

// The checks run in a fixed order: a parse error first, then --help or --version (which win even
// over stray arguments), then positional arguments, then the request count. For example, "--show
// --translate x" counts two requests and fails.
TProgramOptions ParseProgramOptions(const QStringList& arguments)
{
    QCommandLineParser parser;
    AddOptions(parser);
    if (!parser.parse(arguments))
        return Failure(parser.errorText(), parser);
    TProgramOptions options;
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("version"))) {
        options.ExitNow = true;
        // When both --help and --version are given, the help text wins.
        options.Output = parser.isSet(QStringLiteral("help"))
                             ? parser.helpText()
                             : QStringLiteral("ravozuv ") + ProgramVersion() + QLatin1Char('\n');
        return options;
    }
    if (!parser.positionalArguments().isEmpty())
        return Failure(QStringLiteral("Unknown argument: ") + parser.positionalArguments().first(),
                       parser);
    int requests = 0;
    // The loop keeps counting past the first match, so two options are caught rather than silently
    // ignored.
    for (const TOptionKind& option : RequestOptions) {
        if (!parser.isSet(QLatin1String(option.Name)))
            continue;
        ++requests;
        options.Request.Kind = option.Kind;
    }
    if (requests > 1)
        return Failure(QStringLiteral("Give at most one of --show, --translate-selection, "
                                      "--translate-clipboard and --translate."),
                       parser);
    // The text is taken only for --translate. A value given as '' leaves Text empty but the Kind
    // still TranslateText.
    if (options.Request.Kind == TProgramRequestKind::TranslateText)
        options.Request.Text = parser.value(QStringLiteral("translate"));
    return options;
}
