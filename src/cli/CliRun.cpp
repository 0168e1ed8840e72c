#include "CliRun.h"

#include "CliDictionary.h"
#include "CliFailure.h"
#include "CliInput.h"
#include "CliOptions.h"
#include "CliOutput.h"
#include "EngineRegistry.h"
#include "Error.h"
#include "Interruption.h"
#include "Params.h"
#include "ProgramVersion.h"
#include "ProgressDisplay.h"
#include "ProxySettings.h"
#include "ServiceSettings.h"
#include "SettingsLocation.h"
#include "TextTranslator.h"
#include "TranslationText.h"

#include <QFile>
#include <memory>

namespace {

// Where the requests go instead of the engine's own service: a local mirror or a test's
// stand-in.
constexpr char ServiceUrlVariable[] = "RAVOZUV_SERVICE_URL";

int Complain(TExitCode code, const QString& message)
{
    WriteError(QStringLiteral("ravozuv-cli: ") + WithoutControlCharacters(message) +
               QLatin1Char('\n'));
    return code;
}

int UsageError(const QString& message)
{
    WriteError(QStringLiteral("ravozuv-cli: ") + WithoutControlCharacters(message) +
               QLatin1Char('\n') + CliUsageText() +
               QStringLiteral("Try 'ravozuv-cli --help' for more.\n"));
    return ExitUsage;
}

// Writes the text to standard output; exit 7 with the reason when it cannot be written.
int Output(const QString& text)
{
    const QString error = WriteOutput(text);
    if (error.isEmpty())
        return ExitSuccess;
    return Complain(ExitUnwritable,
                    QStringLiteral("standard output cannot be written: %1").arg(error));
}

// Everything a translation needs, gathered from the options and the settings.
struct TRunSetup
{
    TParams Settings;
    std::unique_ptr<TEngine> Engine;
    TLanguagePair Languages;
    QByteArray BaseUrl; // empty: the engine's own service
};

// Reads the settings file, the one given or the windowed program's; an empty text, or the
// reason it cannot be used. A default file that is missing gives the defaults; one that exists
// but cannot be read is refused as a given one is, so the text never goes to another service
// or around the proxy the user chose.
QString ReadSettings(const TCliOptions& options, TParams& params)
{
    const bool given = !options.ConfigFile.isEmpty();
    const QString name = given ? options.ConfigFile : DefaultSettingsFile();
    const TIniSnapshot ini =
        TIniSnapshot::LoadNative(given ? options.ConfigFileNative : QFile::encodeName(name));
    if (ini.State() == TIniFileState::Unreadable || (given && ini.State() != TIniFileState::Read))
        return QStringLiteral("the settings file \"%1\" cannot be read (a regular file of at most "
                              "%2 KB that you may read is needed)")
            .arg(name)
            .arg(IniMaxFileSize / 1024);
    ReadParams(params, ini);
    return QString();
}

TLanguagePair LanguagesOf(const TCliOptions& options, const TParams& params)
{
    if (!options.From.isEmpty())
        return TLanguagePair{options.From, options.To};
    const bool englishToFrench = params.Direction == 0;
    return TLanguagePair{englishToFrench ? QStringLiteral("en") : QStringLiteral("fr"),
                         englishToFrench ? QStringLiteral("fr") : QStringLiteral("en")};
}

// Settles the engine and the languages; an empty text, or the usage error.
QString Prepare(const TCliOptions& options, TRunSetup& setup)
{
    if (const QString error = ReadSettings(options, setup.Settings); !error.isEmpty())
        return error;
    setup.BaseUrl = qgetenv(ServiceUrlVariable);
    TEngineSettings engineSettings = EngineSettingsOf(setup.Settings, options.Engine);
    engineSettings.BaseUrl = setup.BaseUrl;
    engineSettings.DeepLBaseUrl = setup.BaseUrl;
    if (!setup.BaseUrl.isEmpty())
        engineSettings.ModelServerAddress = QString::fromUtf8(setup.BaseUrl);
    // A name given here must be known; a stored one falls back as in the windowed program.
    setup.Engine =
        options.Engine.isEmpty() ? MakeEngine(engineSettings) : MakeNamedEngine(engineSettings);
    if (!setup.Engine)
        return QStringLiteral("--engine: there is no service named '%1'").arg(options.Engine);
    setup.Languages = LanguagesOf(options, setup.Settings);
    return QString();
}

TCliInput ReadText(const TCliOptions& options)
{
    if (!options.Words.isEmpty()) {
        TCliInput input;
        input.Text = options.Words.join(QLatin1Char(' '));
        return input;
    }
    return options.InputFile.isEmpty() ? ReadStandardInput()
                                       : ReadInputFile(options.InputFile, options.InputFileNative);
}

// The translation as plain text: for the designed engine line breaks for the pane's "<br>" and
// escapes fixed, any other engine's text as it came; never a control character a terminal would
// act on.
QString PlainTranslation(QString translated, TTextForm form)
{
    if (form == TTextForm::Designed) {
        translated.replace(QStringLiteral("<br>"), QStringLiteral("\n"));
        translated = ApplyFixUps(translated);
    }
    return WithoutControlCharacters(translated);
}

int Translate(const TCliOptions& options, TRunSetup& setup)
{
    THttpClient http(setup.BaseUrl.isEmpty() ? TranslationService::DefaultBaseUrl()
                                             : setup.BaseUrl);
    try {
        ApplyProxySettings(http, setup.Settings);
    } catch (const ERavozuvError& error) {
        return Complain(ExitUsage, QStringLiteral("the proxy settings cannot work: %1. Correct "
                                                  "them in the program's Options.")
                                       .arg(error.Message()));
    }
    const TCliInput input = ReadText(options);
    if (!input.Ok())
        return Complain(ExitBadInput, input.Error + QLatin1Char('.'));
    const QString text = TrimControlCharacters(input.Text);
    if (text.isEmpty())
        return ExitSuccess; // nothing to translate, nothing sent
    TProgressDisplay progress(!options.Quiet);
    TTextLimits limits;
    if (options.TimeoutSeconds > 0)
        limits.Deadline = std::chrono::seconds(options.TimeoutSeconds);
    TTranslationResult result;
    {
        // Ctrl-C abandons the requests under way; the program then ends as after a failure.
        const TInterruptWatcher interruption([&http] { http.Abandon(); });
        result = TranslateText(
            http, *setup.Engine, text, setup.Languages,
            [&progress](int done, int total) { progress.Show(done, total); }, limits);
    }
    progress.Clear();
    if (!result.Ok())
        return Complain(ExitCodeOf(result.Failure().Kind),
                        FailureMessage(result.Failure(), setup.Engine->Id()));
    return Output(PlainTranslation(result.Text(), setup.Engine->TextForm()) + QLatin1Char('\n'));
}

// -d: the entry of the text in the dictionary of the direction, without the network.
int LookUp(const TCliOptions& options)
{
    TParams settings;
    if (const QString error = ReadSettings(options, settings); !error.isEmpty())
        return UsageError(error);
    const TCliInput input = ReadText(options);
    if (!input.Ok())
        return Complain(ExitBadInput, input.Error + QLatin1Char('.'));
    if (input.Text.trimmed().isEmpty())
        return UsageError(QStringLiteral("-d needs a word to look up"));
    const TLanguagePair languages = LanguagesOf(options, settings);
    const TCliLookup lookup = LookUpInDictionary(input.Text.trimmed(), languages.Source,
                                                 languages.Target, CliDictionaryFolders());
    if (lookup.Exit != ExitSuccess)
        return Complain(TExitCode(lookup.Exit), lookup.Error);
    return Output(lookup.Output);
}

} // namespace

int RunCli(const QStringList& arguments, const QList<QByteArray>& nativeArguments)
{
    const TCliParse parse = ParseCliOptions(arguments, nativeArguments);
    if (!parse.Ok())
        return UsageError(parse.Error);
    const TCliOptions& options = parse.Options;
    if (options.Help)
        return Output(CliHelpText());
    if (options.Version)
        return Output(QStringLiteral("ravozuv-cli ") + ProgramVersion() + QLatin1Char('\n'));
    if (options.Dictionary)
        return LookUp(options);
    TRunSetup setup;
    if (const QString error = Prepare(options, setup); !error.isEmpty())
        return UsageError(error);
    return Translate(options, setup);
}
