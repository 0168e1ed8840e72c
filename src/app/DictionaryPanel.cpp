/*
 * Holds one dictionary shelf shared by all windows and opened lazily from the configured folders.
 * It also provides a panel that shows an entry under a pane by taking height from that pane.
 * SetDictionaryFolders drops the shelf, so the next lookup reopens it with the new folders. The
 * panel records the pane's geometry when it appears and restores it when it hides.
 */
#include "DictionaryPanel.h"

#include "DictionaryShelf.h"

#include <memory>

namespace {

constexpr int Gap = 2; // between the pane and the panel

std::unique_ptr<TDictionaryShelf>& SharedShelf()
{
    static std::unique_ptr<TDictionaryShelf> shelf;
    return shelf;
}

QStringList& ShelfFolders()
{
    static QStringList folders;
    return folders;
}

} // namespace

TDictionaryShelf& SharedDictionaryShelf()
{
    std::unique_ptr<TDictionaryShelf>& shelf = SharedShelf();
    // Created on first use, and an empty folder list falls back to the default folders.
    if (!shelf)
        shelf = std::make_unique<TDictionaryShelf>(
            ShelfFolders().isEmpty() ? DefaultDictionaryFolders() : ShelfFolders());
    return *shelf;
}

void SetDictionaryFolders(const QStringList& folders)
{
    ShelfFolders() = folders;
    // The reset follows the assignment, so the next SharedDictionaryShelf call opens the new list.
    SharedShelf().reset();
}

TDictionaryPanel::TDictionaryPanel(QWidget* window, QWidget* pane)
    : QTextBrowser(window), FPane(pane)
{
    setObjectName(QStringLiteral("pnlDictionary"));
    setFocusPolicy(Qt::ClickFocus); // its text can be selected and copied, out of the Tab chain
    setOpenLinks(false);
    hide();
}

void TDictionaryPanel::LookUp(const QString& text, const QString& from, const QString& to)
{
    ShowEntry(SharedDictionaryShelf().Lookup(text, from, to));
}

void TDictionaryPanel::ShowEntry(const std::optional<TDictionaryEntry>& entry)
{
    FEntry = entry;
    if (!entry) {
        // The pane is restored only if the panel was showing, since FPaneArea is recorded only
        // when the panel appears.
        if (!isHidden()) {
            hide();
            FPane->setGeometry(FPaneArea);
        }
        clear();
        return;
    }
    setHtml(DictionaryEntryHtml(*entry));
    // The layout changes only as the panel appears, and a new entry while shown keeps it. A pane
    // 300 high at y 10 becomes 214 high (300 - 84 - 2), and the panel starts at y 226.
    if (isHidden()) {
        FPaneArea = FPane->geometry();
        QRect pane = FPaneArea;
        pane.setHeight(FPaneArea.height() - PanelHeight - Gap);
        FPane->setGeometry(pane);
        setGeometry(FPaneArea.left(), pane.bottom() + 1 + Gap, FPaneArea.width(), PanelHeight);
        show();
    }
}
