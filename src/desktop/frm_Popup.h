#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class TsmlFormLangRes;
class TsmlMsgLangRes;

// The pop-up by the pointer: a small frameless window above the others with the first lines of
// the source text, the translation (or what went wrong, in full), the engine's name, and the
// buttons Copy (also Ctrl+C), Listen, Open in window and Close. Escape, Close, or a click that
// takes the focus elsewhere closes it. It only shows what it is told; the translation is run by
// whoever opened it, which hears of the buttons through the signals.
class TfrmPopup : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmPopup(QWidget* parent = nullptr);

    // Captions and messages from the active language file.
    void ApplyLanguage();

    // The states the pop-up goes through.
    void ShowReadingSelection();
    void ShowNothingToTranslate();
    void ShowSource(const QString& text, bool fromClipboard);
    void ShowProgress(int done, int total);
    void ShowTranslation(const QString& translation, const QString& engineName);
    void ShowFailure(const QString& causeAndRemedy, const QString& technical,
                     const QString& engineName);

    // The dictionary's entry of a word or short phrase, as HTML, below the translation; an
    // empty text hides it.
    void ShowEntry(const QString& entryHtml);

    // Listen shows only when there is speech to listen with.
    void SetListenAvailable(bool available);

    // Sizes the pop-up to its contents and places it by the pointer inside the screen holding
    // it (screens: the screens' available geometries).
    void PlaceByPointer(const QPoint& pointer, const QList<QRect>& screens);

    QString Translation() const { return FTranslation; }

    // The window's width, at most that of the screen.
    static constexpr int PreferredWidth = 420;
    // Above this the translation scrolls.
    static constexpr int MaxTranslationHeight = 320;

    QLabel* labSource;
    QLabel* labNotice;
    QProgressBar* pbProgress;
    QScrollArea* sbTranslation;
    QLabel* labTranslation;
    QLabel* labEntry;
    QLabel* labEngine;
    QPushButton* btnCopy;
    QPushButton* btnListen;
    QPushButton* btnOpen;
    QPushButton* btnClose;
    TsmlFormLangRes* smlFormLangRes1;
    TsmlMsgLangRes* smlMsgLangRes1;

signals:
    void ListenClicked();
    void OpenClicked();
    // The pop-up has closed, however that came about; it deletes itself afterwards.
    void Closed();
    // The pop-up has the keyboard focus (where the selection can be read only then).
    void Activated();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreateControls();
    void CreateLanguageComponents();
    QString Message(const char* key) const;
    void ShowResultText(const QString& text, bool failure);
    void btnCopyClick();
    void Relayout();

    QString FTranslation;
    QPoint FPointer;
    QList<QRect> FScreens;
    bool FWasActive = false;
};
