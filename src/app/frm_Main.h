#pragma once

#include "CauseLabel.h"
#include "Engine.h"
#include "HttpClient.h"
#include "StoredPlacement.h"
#include "TranslationRun.h"
#include "frm_Root.h"

#include <QSize>
#include <chrono>
#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QMenu;
class QAction;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QToolButton;
class TDictionaryPanel;
class TListenButtons;
class THtmlPane;
class TWindowLayout;
class TsmlFormLangRes;
class TsmlMenuLangRes;
class TsmlMsgLangRes;

// The Open dialog of the source pane: gets the parent, the filter and the default suffix;
// returns the chosen name, empty when cancelled. Tests install their own; an empty function
// restores the system dialog.
using TOpenDialog =
    std::function<QString(QWidget* parent, const QString& filter, const QString& defaultSuffix)>;
void SetOpenDialog(TOpenDialog dialog);
// The same with the folder the dialog starts in as a fourth argument.
using TOpenFolderDialog =
    std::function<QString(QWidget* parent, const QString& filter, const QString& defaultSuffix,
                          const QString& initialDir)>;
void SetOpenDialog(TOpenFolderDialog dialog);
void SetOpenDialog(std::nullptr_t);

// The main window: the source pane above, the result pane below, the pane buttons beside
// them, the direction and the Translate and Help buttons underneath.
class TfrmMain : public TfrmRoot
{
    Q_OBJECT
public:
    // Tests point the window at a service of their own, and may let its requests wait a
    // shorter time for a silent service than the program does.
    explicit TfrmMain(QWidget* parent = nullptr,
                      const QByteArray& serviceUrl = TranslationService::DefaultBaseUrl(),
                      std::chrono::milliseconds idleTimeout = TranslationService::IdleTimeout);
    ~TfrmMain() override;

    // The designed size: the size of a first start and the smallest the window takes.
    static constexpr QSize DesignedSize{528, 545};

    void FormCreate() override;
    void LoadSettings();
    void ShowDirection();
    void ApplyProxy();
    void ResolveLanguageFile();
    void ApplyLanguage();
    void LayoutLanguageLabels();
    // Starts translating the source pane's text as it stands now; the result comes later, and
    // the window stays usable meanwhile. Nothing happens while a translation runs.
    void Translate();
    // Ends the translation under way: nothing more is sent, the result pane stays as it is and
    // the status bar says so.
    void StopTranslation();
    bool IsTranslating() const { return TranslationRun.IsRunning(); }
    void UnescapeResult();
    // The engine the settings choose, pointed at the window's service.
    TEngineSettings EngineSettings() const;
    // Where DeepL's requests go; empty: the service the key belongs to. Tests point it at
    // their fake service.
    QByteArray DeepLServiceUrl;
    void AutoPaste();
    // With AutoCopy on: the translation (empty after a failure) becomes LastResultText and
    // CopyBuffer, and a translation goes onto the system clipboard.
    void AutoCopyTranslation(const QString& translation);

    // Where the Help menu opens, in screen coordinates.
    QPoint HelpMenuPosition() const;

    // Controls, named as in the window's design.
    QLabel* labFromLang;
    QLabel* labToLang;
    QLabel* labFrom;
    QLabel* labTo;
    QLabel* ImgLoad;
    QLabel* labProgress; // "3 of 8" beside the busy image while a long text is translated
    QToolButton* btnPaste;
    QToolButton* btnCopy;
    QToolButton* btnSwap;
    QToolButton* btnClear;
    QToolButton* btnClear2;
    QToolButton* btnPrint;
    QToolButton* btnOpen;
    QToolButton* btnCopy2;
    QToolButton* btnPaste2;
    QToolButton* btnSave2;
    QToolButton* btnSave;
    QStatusBar* Bar;
    TCauseLabel* BarPanel;
    QPushButton* btnHelp;
    QPushButton* btnTranslate;
    QGroupBox* rgDirection;
    QRadioButton* rbEngToChn;
    QRadioButton* rbChnToEng;
    THtmlPane* E1;
    THtmlPane* e2;
    TDictionaryPanel* pnlDictionary; // the entry of a word, under the result pane
    TListenButtons* ListenButtons;   // btnListen and btnListen2

    QMenu* pmHelp;
    QAction* miOptions;
    QAction* miWebSite;
    QAction* miContactUs;
    QAction* miAbout;

    THttpClient HTTP;                     // the client of the translation requests
    TTranslationRun TranslationRun{HTTP}; // the translation under way, if any
    TsmlFormLangRes* smlFormLangRes1;
    TsmlMsgLangRes* smlMsgLangRes1;
    TsmlMenuLangRes* smlMenuLangRes1;

    // Text fields of the window.
    QString SourceText;
    QString LastResultText;
    QString CopyBuffer;
    // Where the Open and Save dialogs start: the folder last used, at first the user's
    // documents folder.
    QString DialogFolder;

protected:
    void FormShow() override;
    void FormActivate() override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    void CreateLanguageComponents();
    // The controls follow the window's size (MainWindowPlace.cpp).
    void CreateLayout();
    // Placed at the first show inside a screen that exists, where the settings file keeps it.
    void PlaceWindow();
    // Written back at the close when it has changed; a file that cannot be written keeps the
    // old place.
    void KeepPlacement();
    // The keys of the window's commands and their hints (MainWindowKeys.cpp).
    void CreateKeys();
    void ShowKeyHints();
    // The pane with the focus; the result pane when neither has it.
    THtmlPane* FocusedPane() const;
    void SaveFocusedPane();
    void PrintFocusedPane();
    void SavePane(THtmlPane* pane);
    THtmlPane* PaneOf(QObject* sender) const;
    void ShowTranslation(const TEngine& engine, const TTranslationResult& result);
    void TranslationFinished(const TTranslationResult& result);
    void ShowProgress(int done, int total);
    // The Translate button as Stop, or as itself again, with the busy image and progress.
    void ShowTranslating(bool running);
    QString TranslateCaption; // the button's caption while it is Stop
    QString PaneErrorText(const TEngine& engine, const TTranslationFailure& failure) const;
    // The status bar's panel names the cause and remedy of a failure of the engine, its
    // tool-tip the technical detail; without a failure it shows the notice again.
    void ShowFailureCause(const TTranslationFailure* failure, const QString& engineId = QString());

    void rbEngToChnClick();
    void btnHelpClick();
    void miOptionsClick();
    void miAboutClick();
    void miWebSiteClick();
    void miContactUsClick();
    void btnTranslateClick();
    void btnPasteClick(QObject* sender);
    void btnCopyClick(QObject* sender);
    void btnClearClick(QObject* sender);
    void btnSaveClick(QObject* sender);
    void btnOpenClick();
    void btnPrintClick();
    void btnSwapClick();

    std::unique_ptr<TWindowLayout> FLayout;
    TStoredPlacement FPlacedAs; // where the first show put the window
    bool FPlaced = false;
};

extern TfrmMain* frmMain;
