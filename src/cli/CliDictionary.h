#pragma once

#include <QString>
#include <QStringList>

// Where the command looks for the dictionaries: the folders in RAVOZUV_DICTIONARY_DIR
// (separated by ':'), else dictd's folders under the user's and the system's data folders.
QStringList CliDictionaryFolders();

// What a dictionary look-up gives the command: its exit status (0 found, 1 not found, 7 no
// usable dictionary for the direction), the entry for standard output, the reason for
// standard error.
struct TCliLookup
{
    int Exit = 1;
    QString Output;
    QString Error;
};

// Looks the word or short phrase up in the dictionary from one language into the other.
TCliLookup LookUpInDictionary(const QString& text, const QString& from, const QString& to,
                              const QStringList& folders);
