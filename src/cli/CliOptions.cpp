/*
 * Parses the command's arguments into TCliOptions, with an error text in place of an exception.
 * ParseCliOptions declares the options on a QCommandLineParser and reads the flags and the
 * positional words. It then runs ReadLanguages and ReadValues in that order, stopping at the first
 * error. NativeName matches the file names back to the bytes the system gave. CliUsageText and
 * CliHelpText hold the fixed texts for usage errors and for --help.
 */
#include "CliOptions.h"

#include <QCommandLineParser>

namespace {

// Each long name is used both to declare its option and to query the parser, so the two always
// agree.
const QString FromName = QStringLiteral("from");
const QString ToName = QStringLiteral("to");
const QString EngineName = QStringLiteral("engine");
const QString InputName = QStringLiteral("input");
const QString ConfigName = QStringLiteral("config");
const QString DictionaryName = QStringLiteral("dictionary");
const QString TimeoutName = QStringLiteral("timeout");
const QString QuietName = QStringLiteral("quiet");
const QString HelpName = QStringLiteral("help");
const QString VersionName = QStringLiteral("version");

void DeclareOptions(QCommandLineParser& parser)
{
    // The descriptions are empty because CliHelpText holds the help; --timeout and --version have
    // no short form.
    parser.addOptions({
        {{QStringLiteral("f"), FromName}, QString(), QStringLiteral("LANG")},
        {{QStringLiteral("t"), ToName}, QString(), QStringLiteral("LANG")},
        {{QStringLiteral("e"), EngineName}, QString(), QStringLiteral("NAME")},
        {{QStringLiteral("i"), InputName}, QString(), QStringLiteral("FILE")},
        {{QStringLiteral("c"), ConfigName}, QString(), QStringLiteral("FILE")},
        {{QStringLiteral("d"), DictionaryName}, QString()},
        {TimeoutName, QString(), QStringLiteral("SECONDS")},
        {{QStringLiteral("q"), QuietName}, QString()},
        {{QStringLiteral("h"), HelpName}, QString()},
        {VersionName, QString()},
    });
}

// A language option's value in its stored form, or an empty text when it is not a language the
// program translates.
QString LanguageCode(const QString& value)
{
    // Case and surrounding blanks are ignored: " FR " gives "fr".
    const QString code = value.trimmed().toLower();
    return code == u"en" || code == u"fr" ? code : QString();
}

// Reads the language options; fills in the other language when only one is given.
QString ReadLanguages(const QCommandLineParser& parser, TCliOptions& options)
{
    // --from is checked before --to, so when both are bad the message names --from.
    for (const QString& name : {FromName, ToName}) {
        if (!parser.isSet(name))
            continue;
        const QString code = LanguageCode(parser.value(name));
        if (code.isEmpty())
            return QStringLiteral("--%1: '%2' is not a language; use en or fr")
                .arg(name, parser.value(name));
        (name == FromName ? options.From : options.To) = code;
    }
    // Only ever called with "en" or "fr", so the result is always the other one.
    const auto other = [](const QString& code) {
        return code == u"en" ? QStringLiteral("fr") : QStringLiteral("en");
    };
    // E.g. -t en alone gives From "fr". With neither option both stay empty, and the settings'
    // direction is used later.
    if (options.From.isEmpty() && !options.To.isEmpty())
        options.From = other(options.To);
    if (options.To.isEmpty() && !options.From.isEmpty())
        options.To = other(options.From);
    // Both can be equal only when both were given, because filling in always picks the other
    // language.
    if (!options.From.isEmpty() && options.From == options.To)
        return QStringLiteral("--from and --to name the same language");
    return QString();
}

// Reads the options with a value other than the languages.
QString ReadValues(const QCommandLineParser& parser, TCliOptions& options)
{
    // An unset option gives an empty value; the engine is trimmed, so a blank --engine counts as
    // empty.
    options.Engine = parser.value(EngineName).trimmed();
    options.InputFile = parser.value(InputName);
    options.ConfigFile = parser.value(ConfigName);
    // Pointers let one loop check the three values stored above: an option that is set but empty
    // is an error.
    const std::pair<QString, const QString*> values[] = {{EngineName, &options.Engine},
                                                         {InputName, &options.InputFile},
                                                         {ConfigName, &options.ConfigFile}};
    for (const auto& [name, value] : values) {
        if (parser.isSet(name) && value->isEmpty())
            return QStringLiteral("--%1 needs a value").arg(name);
    }
    // An input file and words are exclusive; "-i -" counts as a file here.
    if (!options.InputFile.isEmpty() && !options.Words.isEmpty())
        return QStringLiteral("give either a text or --input, not both");
    if (parser.isSet(TimeoutName)) {
        bool ok = false;
        // toInt clears ok on empty or non-numeric text. "0" parses but fails the range check
        // below.
        options.TimeoutSeconds = parser.value(TimeoutName).trimmed().toInt(&ok);
        if (!ok || options.TimeoutSeconds < 1 || options.TimeoutSeconds > MaxTimeoutSeconds)
            return QStringLiteral("--timeout: '%1' is not a number of seconds from 1 to %2")
                .arg(parser.value(TimeoutName))
                .arg(MaxTimeoutSeconds);
    }
    return QString();
}

// A file name option's value as the system gave it: the bytes of the argument it ends (an
// argument read as Windows-1252 has one byte per character), else the value in UTF-8.
QByteArray NativeName(const QString& value, const QStringList& arguments,
                      const QList<QByteArray>& nativeArguments)
{
    // Searches from the last argument back, so the last occurrence of the value wins. If
    // nativeArguments is shorter than arguments, the loop never runs and the value's UTF-8 is
    // returned.
    for (qsizetype i = arguments.size() - 1; i >= 0 && i < nativeArguments.size(); --i) {
        // The value ends the argument whether it came whole ("-i FILE") or attached
        // ("--input=FILE", "-iFILE").
        if (value.isEmpty() || !arguments[i].endsWith(value))
            continue;
        const QByteArray& native = nativeArguments[i];
        // Bytes that decode as UTF-8 to the argument are already the value's UTF-8.
        if (QString::fromUtf8(native) == arguments[i])
            return value.toUtf8();
        // Equal lengths mean one byte per character, so the value's bytes are the argument's last
        // value.size() bytes. E.g. "-ifoo" with value "foo" takes the last 3 bytes.
        if (native.size() == arguments[i].size())
            return native.right(value.size());
    }
    return value.toUtf8();
}

} // namespace

TCliParse ParseCliOptions(const QStringList& arguments, const QList<QByteArray>& nativeArguments)
{
    TCliParse parse;
    QCommandLineParser parser;
    DeclareOptions(parser);
    // The parser expects the program's name first.
    if (!parser.parse(QStringList{QStringLiteral("ravozuv-cli")} + arguments)) {
        // A parse failure leaves every option at its default and returns at once.
        parse.Error = parser.errorText();
        return parse;
    }
    TCliOptions& options = parse.Options;
    options.Help = parser.isSet(HelpName);
    options.Version = parser.isSet(VersionName);
    options.Quiet = parser.isSet(QuietName);
    options.Dictionary = parser.isSet(DictionaryName);
    options.Words = parser.positionalArguments();
    // Language errors come first; the other values are checked only when the languages are valid.
    parse.Error = ReadLanguages(parser, options);
    if (parse.Error.isEmpty())
        parse.Error = ReadValues(parser, options);
    // These run even after an error; an empty value gives an empty name.
    options.InputFileNative = NativeName(options.InputFile, arguments, nativeArguments);
    options.ConfigFileNative = NativeName(options.ConfigFile, arguments, nativeArguments);
    return parse;
}

QString CliUsageText()
{
    // The synopsis, shown by --help and after every usage error.
    return QStringLiteral(
        "Usage: ravozuv-cli [-f en|fr] [-t en|fr] [-e NAME] [-c FILE] [--timeout SECONDS] [-q]\n"
        "                   [TEXT...]\n"
        "       ravozuv-cli [options] -i FILE\n"
        "       ravozuv-cli -d [-f en|fr] [-t en|fr] WORD...\n"
        "       ravozuv-cli --help | --version\n");
}

QString CliHelpText()
{
    // The raw string begins with a line break, which leaves a blank line after the synopsis.
    return CliUsageText() + QStringLiteral(R"(
Translates TEXT (the words joined by blanks), or the text of standard input when no TEXT
is given, between English and French, and writes the translation to standard output.

Options:
  -f, --from en|fr   the language of the text (alone: translate into the other one)
  -t, --to en|fr     the language to translate into (alone: from the other one);
                     with neither, the direction stored in the settings
  -e, --engine NAME  the translation service, by its name in the settings
                     (google-classic, google-web, deepl, libretranslate,
                     model-server);
                     default: the stored one
  -i, --input FILE   translate the text of FILE ("-": standard input); UTF-8,
                     UTF-16 with a byte-order mark, or else Windows-1252
  -c, --config FILE  the settings file to read (proxy, service, direction);
                     default: the windowed program's. It is never written.
  -d, --dictionary   look the word or phrase (at most 3 words) up in the
                     dictionary on this computer instead of translating it, and
                     print its entry; needs no network. The dictionaries are
                     FreeDict's (Debian: dict-freedict-eng-fra, dict-freedict-fra-eng)
      --timeout SECONDS
                     give up on the whole text after SECONDS (default 600)
  -q, --quiet        no progress display
  -h, --help         this text
      --version      the program's version

On a terminal, a long text translated in several pieces shows its progress on
standard error. When the translation fails, the cause and a remedy go to standard
error and nothing to standard output.

Exit status:
  0  translated (-d: the entry was found)
  1  -d: the word is not in the dictionary
  2  unknown option, bad value, or settings that cannot work
  3  the service cannot be reached, or did not answer in time
  4  the service refused the request: refused, too many requests, key refused,
     model not found
  5  the answer is not a translation, or the service failed (server error)
  6  the input cannot be read, or is not text (binary, damaged UTF-16)
  7  standard output cannot be written (a full disk, a closed stream); the
     translation is lost, and standard error says why
  8  -d: there is no dictionary for the direction, or it is damaged
130  interrupted (Ctrl-C); nothing written to standard output
)");
}
