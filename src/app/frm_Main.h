#pragma once

#include "HttpClient.h"
#include "frm_Root.h"

class QGroupBox;
class QLabel;
class QMenu;
class QAction;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTextEdit;
class QToolButton;

// The main window: the source pane above, the result pane below, the pane buttons beside
// them, the direction and the Translate and Help buttons underneath.
class TfrmMain : public TfrmRoot
{
    Q_OBJECT
public:
    // Tests point the window at a service of their own.
    explicit TfrmMain(QWidget* parent = nullptr,
                      const QByteArray& serviceUrl = TranslationService::DefaultBaseUrl());
    ~TfrmMain() override;

    void FormCreate() override;
    void LoadSettings();
    void ShowDirection();
    void ApplyProxy();

    // Where the Help menu opens, in screen coordinates.
    QPoint HelpMenuPosition() const;

    // Controls, named as in the window's design.
    QLabel* labFromLang;
    QLabel* labToLang;
    QLabel* labFrom;
    QLabel* labTo;
    QLabel* ImgLoad;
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
    QLabel* BarPanel;
    QPushButton* btnHelp;
    QPushButton* btnTranslate;
    QGroupBox* rgDirection;
    QRadioButton* rbEngToChn;
    QRadioButton* rbChnToEng;
    QTextEdit* E1;
    QTextEdit* e2;

    QMenu* pmHelp;
    QAction* miOptions;
    QAction* miWebSite;
    QAction* miContactUs;
    QAction* miAbout;

    THttpClient HTTP; // the client of the translation requests

    // Text fields of the window.
    QString SourceText;
    QString LastResultText;
    QString CopyBuffer;

protected:
    void FormShow() override;
    void FormActivate() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    QString Message(const QString& key) const;
    void LayoutLanguageLabels();

    void rbEngToChnClick();
    void btnHelpClick();
    void miOptionsClick();
    void miAboutClick();
    void miWebSiteClick();
    void miContactUsClick();
};

extern TfrmMain* frmMain;
