/*
 * Turns a dictionary look-up on the command line into an exit status and either the entry or a
 * message. LookUpInDictionary opens a TDictionaryShelf over the given folders. It checks three
 * things in order, the direction's dictionary, the text's length and the entry, and stops at the
 * first that fails with its own exit code. A missing or unreadable dictionary gets a message that
 * names the language pair and the package to install. CliDictionaryFolders picks the folders from
 * an environment variable, or else the defaults.
 */
#include "CliDictionary.h"

#include "DictionaryShelf.h"
#include "ExitCodes.h"

#include <QDir>

namespace {

// Holds one or more folders joined by the platform's list separator; unset or empty means the
// default folders.
constexpr char FoldersVariable[] = "RAVOZUV_DICTIONARY_DIR";

QString LanguageName(const QString& code)
{
    // Any code other than "en" is named "French".
    return code == u"en" ? QStringLiteral("English") : QStringLiteral("French");
}

QString Missing(const QString& from, const QString& to, TDictionaryProblem problem)
{
    const QString package = QStringLiteral("dict-") + TDictionaryShelf::FileBaseName(from, to);
    const QString pair = LanguageName(from) + QLatin1Char('-') + LanguageName(to);
    if (problem == TDictionaryProblem::Missing)
        return QStringLiteral("there is no %1 dictionary; install the package %2.")
            .arg(pair, package);
    // Every problem other than Missing is worded as unreadable: "damaged" for Damaged,
    // "unreadable" for the rest.
    return QStringLiteral("the %1 dictionary cannot be read (%2); reinstall the package %3.")
        .arg(pair,
             problem == TDictionaryProblem::Damaged ? QStringLiteral("damaged")
                                                    : QStringLiteral("unreadable"),
             package);
}

} // namespace

QStringList CliDictionaryFolders()
{
    const QString folders = qEnvironmentVariable(FoldersVariable);
    if (folders.isEmpty())
        return DefaultDictionaryFolders();
    // Empty pieces, as from "a::b" or a trailing separator, are dropped.
    return folders.split(QDir::listSeparator(), Qt::SkipEmptyParts);
}

TCliLookup LookUpInDictionary(const QString& text, const QString& from, const QString& to,
                              const QStringList& folders)
{
    TCliLookup lookup;
    TDictionaryShelf shelf(folders);
    // Problem yields a value only when the direction's dictionary cannot be used. Checking it
    // first reports a missing dictionary even for a text that is too long to look up.
    if (const auto problem = shelf.Problem(from, to)) {
        lookup.Exit = ExitNoDictionary;
        lookup.Error = Missing(from, to, *problem);
        return lookup;
    }
    const QString pair = LanguageName(from) + QLatin1Char('-') + LanguageName(to);
    // A text that is too long exits as not found, not as a usage error.
    if (!IsDictionaryPhrase(text)) {
        lookup.Exit = ExitNotFound;
        lookup.Error = QStringLiteral("the dictionary holds words and phrases of at most %1 "
                                      "words; translate longer texts without -d.")
                           .arg(MaxDictionaryWords);
        return lookup;
    }
    const auto entry = shelf.Lookup(text, from, to);
    if (!entry) {
        lookup.Exit = ExitNotFound;
        lookup.Error = QStringLiteral("\"%1\" is not in the %2 dictionary.").arg(text, pair);
        return lookup;
    }
    lookup.Exit = ExitSuccess;
    lookup.Output = DictionaryEntryText(*entry);
    return lookup;
}
