#pragma once

#include "DictionaryEntry.h"

#include <QRect>
#include <QStringList>
#include <QTextBrowser>
#include <optional>

class TDictionaryShelf;

// The dictionaries the windows look words up in, opened on first use and shared by them.
TDictionaryShelf& SharedDictionaryShelf();
// Where the shared dictionaries are looked for; tests point it at dictionaries of their own
// (or at none). An empty list restores dictd's folders. Forgets the dictionaries opened.
void SetDictionaryFolders(const QStringList& folders);

// The main window's dictionary panel (pnlDictionary): the entry of the word or short phrase
// just translated, under the result pane, which gives up the panel's height while it shows.
// Hidden while there is no entry, so without dictionaries the window is as it always was.
class TDictionaryPanel : public QTextBrowser
{
    Q_OBJECT
public:
    TDictionaryPanel(QWidget* window, QWidget* pane);

    // Looks the source text up in the dictionary of the direction ("en", "fr") and shows its
    // entry, or hides the panel when there is none (a long text, a word not there, no
    // dictionary).
    void LookUp(const QString& text, const QString& from, const QString& to);
    // Shows the entry, or hides the panel for nothing.
    void ShowEntry(const std::optional<TDictionaryEntry>& entry);
    const std::optional<TDictionaryEntry>& Entry() const { return FEntry; }

    static constexpr int PanelHeight = 84;

private:
    QWidget* FPane;
    QRect FPaneArea; // the pane's place while the panel is hidden
    std::optional<TDictionaryEntry> FEntry;
};
