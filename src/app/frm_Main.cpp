/*
 * Builds the main window and wires its controls to their handlers. The constructor makes every
 * control at its designed geometry, then the resizing layout and the keys, and sets the global
 * frmMain. FormCreate attaches the skin and the language file; FormShow reads the settings into
 * the shared Params and applies the direction and proxy. Texts come from three language
 * components, looked up by key, so the direction labels and status-bar box change with the
 * language. Translations run in TranslationRun, whose progress and end signals reach the window
 * through RunReportingErrors; closing stops one under way and keeps the window's place.
 */
#include "frm_Main.h"

#include "AppPaths.h"
#include "CauseLabel.h"
#include "CurrentLanguage.h"
#include "DialogRunners.h"
#include "DictionaryPanel.h"
#include "FailureMessages.h"
#include "Glyphs.h"
#include "HtmlPane.h"
#include "IniFile.h"
#include "LanguageLayout.h"
#include "ListenButtons.h"
#include "Params.h"
#include "ProxySettings.h"
#include "Publisher.h"
#include "ShellOpen.h"
#include "Skin.h"
#include "UnopenedLink.h"
#include "WidgetTexts.h"
#include "WindowLayout.h"
#include "smlLangRes.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>
#include <QUrl>

// Set at the end of the constructor; the destructor clears it only while it still points at that
// window.
TfrmMain* frmMain = nullptr;

namespace {

const QColor Maroon(0x80, 0x00, 0x00);

// Bold maroon captions sized to their text and kept auto-sized, so a longer name from a language
// file widens the label.
QLabel* MakeCaptionLabel(QWidget* parent, const char* name, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Maroon);
    label->setPalette(palette);
    label->move(left, top);
    label->adjustSize();
    SetLabelAutoSize(label, true);
    return label;
}

// All pane buttons share the column at x 491 and a 25x25 size. The Tag matches the pane a button
// works on, as set by SetTag below: 0 for the source pane E1, 1 for the result pane e2.
QToolButton* MakePaneButton(QWidget* parent, const char* name, TGlyph glyph, const QString& hint,
                            int tag, int top)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true); // flat until the mouse is over it
    // Reached with Tab, but a click leaves the focus in the pane it works on.
    button->setFocusPolicy(Qt::TabFocus);
    button->setIcon(GlyphIcon(glyph));
    button->setIconSize(QSize(16, 16));
    button->setToolTip(hint);
    button->setProperty("Tag", tag);
    button->setGeometry(491, top, 25, 25);
    return button;
}

} // namespace

// TranslationRun is declared after HTTP, so HTTP is built first and can be handed to it.
TfrmMain::TfrmMain(QWidget* parent, const QByteArray& serviceUrl,
                   std::chrono::milliseconds idleTimeout)
    : TfrmRoot(parent), HTTP(serviceUrl, TranslationService::ConnectTimeout, idleTimeout)
{
    setObjectName(QStringLiteral("frmMain"));
    // A sizeable border with minimise and maximise buttons; the designed size is the smallest.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // The same size for resize and minimum means a first show opens at 528x545 and can never be
    // made smaller.
    resize(DesignedSize);
    setMinimumSize(DesignedSize);
    setWindowIcon(GlyphIcon(TGlyph::Application));
    // The controls must exist before CreateLayout and CreateKeys, which work on them.
    CreateControls();
    CreateLayout();
    CreateKeys();
    frmMain = this;
}

TfrmMain::~TfrmMain()
{
    if (frmMain == this)
        frmMain = nullptr;
}

void TfrmMain::CreateControls()
{
    labFromLang = MakeCaptionLabel(this, "labFromLang", QStringLiteral("English"), 110, 17);
    labToLang = MakeCaptionLabel(this, "labToLang", QStringLiteral("French"), 108, 223);
    labFrom = MakeCaptionLabel(this, "labFrom", QStringLiteral("Translate from :"), 9, 17);
    labTo = MakeCaptionLabel(this, "labTo", QStringLiteral("Translate into :"), 9, 223);

    ImgLoad = new QLabel(this);
    ImgLoad->setObjectName(QStringLiteral("ImgLoad"));
    ImgLoad->setAlignment(Qt::AlignCenter);
    ImgLoad->setGeometry(229, 223, 16, 13);
    MarkWithoutCaption(ImgLoad);    // shows a picture, never a text
    // Hidden until progress of a long translation is shown.
    labProgress = new QLabel(this); // no control of the design, so no name
    labProgress->setTextFormat(Qt::PlainText);
    labProgress->hide();

    btnPaste = MakePaneButton(this, "btnPaste", TGlyph::Paste,
                              QStringLiteral("Paste From Clipboard"), 0, 172);
    btnCopy =
        MakePaneButton(this, "btnCopy", TGlyph::Copy, QStringLiteral("Copy To Clipboard"), 0, 142);
    btnSwap = MakePaneButton(this, "btnSwap", TGlyph::Swap, QStringLiteral("Swap"), 0, 215);
    btnClear = MakePaneButton(this, "btnClear", TGlyph::Clear, QStringLiteral("Clear"), 0, 82);
    btnClear2 = MakePaneButton(this, "btnClear2", TGlyph::Clear, QStringLiteral("Clear"), 1, 260);
    btnPrint = MakePaneButton(this, "btnPrint", TGlyph::Print, QStringLiteral("Print"), 0, 380);
    btnOpen = MakePaneButton(this, "btnOpen", TGlyph::Open, QStringLiteral("Open"), 0, 52);
    btnCopy2 =
        MakePaneButton(this, "btnCopy2", TGlyph::Copy, QStringLiteral("Copy To Clipboard"), 1, 320);
    btnPaste2 = MakePaneButton(this, "btnPaste2", TGlyph::Paste,
                               QStringLiteral("Paste From Clipboard"), 1, 350);
    btnSave2 = MakePaneButton(this, "btnSave2", TGlyph::Save, QStringLiteral("Save"), 1, 290);
    btnSave = MakePaneButton(this, "btnSave", TGlyph::Save, QStringLiteral("Save"), 0, 112);

    Bar = new QStatusBar(this);
    Bar->setObjectName(QStringLiteral("Bar"));
    Bar->setSizeGripEnabled(false);
    // The bar's top at 523 plus its height of 22 reaches the designed height of 545.
    Bar->setGeometry(0, 523, 528, 22);
    BarPanel = new TCauseLabel(Bar); // the bar's one panel: no control of its own, so no name
    // A stretch of 1 lets the one panel take the bar's whole width.
    Bar->addWidget(BarPanel, 1);

    btnHelp = new QPushButton(GlyphIcon(TGlyph::Help), QStringLiteral("&Help"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setGeometry(13, 488, 88, 25);
    btnTranslate =
        new QPushButton(GlyphIcon(TGlyph::Translate), QStringLiteral("&Translate"), this);
    btnTranslate->setObjectName(QStringLiteral("btnTranslate"));
    btnTranslate->setGeometry(373, 488, 113, 25);
    btnTranslate->setDefault(true); // Enter outside the panes translates

    rgDirection = new QGroupBox(QStringLiteral("Translation Direction"), this);
    rgDirection->setObjectName(QStringLiteral("rgDirection"));
    rgDirection->setGeometry(12, 429, 475, 48);
    rbEngToChn = new QRadioButton(QStringLiteral("Translate English to French"), rgDirection);
    rbEngToChn->setObjectName(QStringLiteral("rbEngToChn"));
    rbEngToChn->setGeometry(27, 20, 203, 17);
    rbEngToChn->setChecked(true);
    rbChnToEng = new QRadioButton(QStringLiteral("Translate French to English"), rgDirection);
    rbChnToEng->setObjectName(QStringLiteral("rbChnToEng"));
    rbChnToEng->setGeometry(251, 20, 203, 17);

    E1 = new THtmlPane(this);
    E1->setObjectName(QStringLiteral("E1"));
    E1->setGeometry(8, 37, 478, 180);
    E1->SetTag(0);
    e2 = new THtmlPane(this);
    e2->setObjectName(QStringLiteral("e2"));
    e2->setGeometry(8, 245, 478, 180);
    e2->SetTag(1);
    pnlDictionary = new TDictionaryPanel(this, e2);
    // The source pane speaks the language translated from, the result pane the other.
    ListenButtons = new TListenButtons(this, E1, e2, [](int tag) {
        // Direction 0 is English to French and tag 0 is the source pane, so the two tests agree
        // only for an English pane: with Direction 1 the source pane gives false == true, hence
        // fr, and the result pane en.
        const bool english = (Params.Direction == 0) == (tag == 0);
        return english ? QStringLiteral("en") : QStringLiteral("fr");
    });

    // Each pane, then the buttons beside it; the swap button sits between the two.
    QWidget* const order[] = {E1, btnOpen,   btnClear, btnSave,  btnCopy,   btnPaste, btnSwap,
                              e2, btnClear2, btnSave2, btnCopy2, btnPaste2, btnPrint, rbEngToChn};
    // Starts at 1 so each control is chained after the one before it, from E1 down to rbEngToChn.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    setTabOrder(rbEngToChn, rbChnToEng);
    setTabOrder(rbChnToEng, btnHelp);
    setTabOrder(btnHelp, btnTranslate);
    // The window opens with the focus in the source pane, so text typed at once lands there.
    E1->setFocus();

    pmHelp = new QMenu(this);
    pmHelp->setObjectName(QStringLiteral("pmHelp"));
    miOptions = pmHelp->addAction(GlyphIcon(TGlyph::Options), QStringLiteral("Options"));
    miOptions->setObjectName(QStringLiteral("miOptions"));
    pmHelp->addSeparator()->setObjectName(QStringLiteral("N2"));
    miWebSite = pmHelp->addAction(GlyphIcon(TGlyph::WebSite), QStringLiteral("Visit Home"));
    miWebSite->setObjectName(QStringLiteral("miWebSite"));
    miContactUs = pmHelp->addAction(GlyphIcon(TGlyph::ContactUs), QStringLiteral("Contact Us"));
    miContactUs->setObjectName(QStringLiteral("miContactUs"));
    pmHelp->addSeparator()->setObjectName(QStringLiteral("N1"));
    miAbout = pmHelp->addAction(GlyphIcon(TGlyph::About), QStringLiteral("About"));
    miAbout->setObjectName(QStringLiteral("miAbout"));

    // Toggled fires on both radio buttons at each change, one losing its check and one gaining it;
    // reacting only to the checked one runs the handler once per change.
    auto directionChanged = [this](bool checked) {
        if (checked)
            RunReportingErrors([this] { rbEngToChnClick(); });
    };
    connect(rbEngToChn, &QRadioButton::toggled, this, directionChanged);
    connect(rbChnToEng, &QRadioButton::toggled, this, directionChanged);
    Bind(btnHelp, &QPushButton::clicked, &TfrmMain::btnHelpClick);
    Bind(miOptions, &QAction::triggered, &TfrmMain::miOptionsClick);
    Bind(miAbout, &QAction::triggered, &TfrmMain::miAboutClick);
    Bind(miWebSite, &QAction::triggered, &TfrmMain::miWebSiteClick);
    Bind(miContactUs, &QAction::triggered, &TfrmMain::miContactUsClick);
    Bind(btnTranslate, &QPushButton::clicked, &TfrmMain::btnTranslateClick);
    // Both signals go through RunReportingErrors, so a failure in the handlers is reported instead
    // of escaping the signal.
    connect(&TranslationRun, &TTranslationRun::Progress, this, [this](int done, int total) {
        RunReportingErrors([&] { ShowProgress(done, total); });
    });
    connect(&TranslationRun, &TTranslationRun::Finished, this,
            [this](const TTranslationResult& result) {
                RunReportingErrors([&] { TranslationFinished(result); });
            });
    // Each pair shares one handler, which tells the source pane's button from the result pane's by
    // the sender.
    for (QToolButton* button : {btnPaste, btnPaste2})
        Bind(button, &QToolButton::clicked, &TfrmMain::btnPasteClick);
    for (QToolButton* button : {btnCopy, btnCopy2})
        Bind(button, &QToolButton::clicked, &TfrmMain::btnCopyClick);
    for (QToolButton* button : {btnClear, btnClear2})
        Bind(button, &QToolButton::clicked, &TfrmMain::btnClearClick);
    for (QToolButton* button : {btnSave, btnSave2})
        Bind(button, &QToolButton::clicked, &TfrmMain::btnSaveClick);
    Bind(btnOpen, &QToolButton::clicked, &TfrmMain::btnOpenClick);
    Bind(btnPrint, &QToolButton::clicked, &TfrmMain::btnPrintClick);
    Bind(btnSwap, &QToolButton::clicked, &TfrmMain::btnSwapClick);

    // Last, because the menu component is handed pmHelp, which must exist by then.
    CreateLanguageComponents();
}

void TfrmMain::CreateLanguageComponents()
{
    smlFormLangRes1 = new TsmlFormLangRes(this);
    smlFormLangRes1->setObjectName(QStringLiteral("smlFormLangRes1"));
    // The Caption and Hint texts of the controls and the Tabs lists are taken from the language
    // file; the window's own caption is left alone.
    smlFormLangRes1->StringProperties = {QStringLiteral("Caption"), QStringLiteral("Hint")};
    smlFormLangRes1->StringsProperties = {QStringLiteral("Tabs")};
    smlFormLangRes1->IgnoreFormCaption = true;
    smlFormLangRes1->SetActive(true);

    smlMsgLangRes1 = new TsmlMsgLangRes(this);
    smlMsgLangRes1->setObjectName(QStringLiteral("smlMsgLangRes1"));
    // Key=text pairs give the default texts that LookupMessage finds by key; the failure messages'
    // defaults are appended after them.
    smlMsgLangRes1->MsgList = {QStringLiteral("strInfomation=Information"),
                               QStringLiteral("strEnglish=English"),
                               QStringLiteral("strFrench=French"),
                               QStringLiteral("strWebSiteFailed=No web browser could open the "
                                              "home page. Its address is:"),
                               QStringLiteral("strContactUsFailed=No mail program could be "
                                              "started. The support address is:"),
                               QStringLiteral("strStop=&Stop"),
                               QStringLiteral("strStopped=Stopped"),
                               QStringLiteral("strProgress=%1 of %2"),
                               QStringLiteral("strCauseBoxTitle=What went wrong"),
                               QStringLiteral("strCauseBoxCopy=&Copy"),
                               QStringLiteral("strCauseBoxClose=Close"),
                               QStringLiteral("strTrayShow=Show"),
                               QStringLiteral("strTrayTranslateSelection=Translate selection"),
                               QStringLiteral("strTrayTranslateClipboard=Translate clipboard"),
                               QStringLiteral("strTrayOptions=Options"),
                               QStringLiteral("strTrayQuit=Quit")};
    smlMsgLangRes1->MsgList += FailureMessages::Defaults();
    smlMsgLangRes1->SetActive(true);

    smlMenuLangRes1 = new TsmlMenuLangRes(this);
    smlMenuLangRes1->setObjectName(QStringLiteral("smlMenuLangRes1"));
    smlMenuLangRes1->Menu = pmHelp;
    smlMenuLangRes1->SetActive(true);
}

void TfrmMain::FormCreate()
{
    SkinH_AttachEx(QStringLiteral("aero.she"), QString());
    // Each time the application becomes active, FormActivate runs, which may paste automatically.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive)
                    RunReportingErrors([this] { FormActivate(); });
            });
    QCoreApplication::setApplicationName(ApplicationTitle());
    // Set after the application name so the window shows its own title.
    setWindowTitle(QStringLiteral("FREE Ravozuv"));
    BarPanel->ShowNotice(Publisher::Notice);
    IniFileName = ProgramIniFileName();
    ResolveLanguageFile();
    ApplyLanguage();
}

void TfrmMain::ResolveLanguageFile()
{
    ::ResolveLanguageFile();
}

// Reloading the language file rewrites the button's caption, so while a translation runs the
// Translate text is restored first and Stop shown again afterwards.
void TfrmMain::ApplyLanguage()
{
    const bool translating = IsTranslating();
    if (translating) // the file's caption is the Translate button's, not Stop's
        btnTranslate->setText(TranslateCaption);
    smlFormLangRes1->SetLangFileName(CurrentLangFile);
    smlMsgLangRes1->SetLangFileName(CurrentLangFile);
    smlMenuLangRes1->SetLangFileName(CurrentLangFile);
    // The labels' widths change with the language's texts, so their row is laid out again.
    LayoutLanguageLabels();
    ShowKeyHints();
    BarPanel->SetBoxTexts(smlMsgLangRes1->LookupMessage(QStringLiteral("strCauseBoxTitle")),
                          smlMsgLangRes1->LookupMessage(QStringLiteral("strCauseBoxCopy")),
                          smlMsgLangRes1->LookupMessage(QStringLiteral("strCauseBoxClose")));
    if (translating) // the button stays Stop, in the new language
        ShowTranslating(true);
}

void TfrmMain::FormShow()
{
    // The settings come first, since the direction and the proxy read Params.
    LoadSettings();
    ShowDirection();
    ApplyProxy();
}

void TfrmMain::ApplyProxy()
{
    ApplyProxySettings(HTTP, Params);
}

void TfrmMain::FormActivate()
{
    // Runs at every activation, not only the first, while AutoPaste is on.
    if (Params.AutoPaste)
        AutoPaste();
}

void TfrmMain::LoadSettings()
{
    // Reads the settings file into the shared Params before showing the direction they hold.
    ReadParams(Params, IniFileName);
    ShowDirection();
}

void TfrmMain::ShowDirection()
{
    const QString english = smlMsgLangRes1->LookupMessage(QStringLiteral("strEnglish"));
    const QString french = smlMsgLangRes1->LookupMessage(QStringLiteral("strFrench"));
    // When the check changes, the toggled signal runs rbEngToChnClick, which writes the same
    // Direction back and calls this once more; that call finds the button already checked, so it
    // goes no deeper.
    const bool englishFirst = Params.Direction == 0;
    (englishFirst ? rbEngToChn : rbChnToEng)->setChecked(true);
    labFromLang->setText(englishFirst ? english : french);
    labToLang->setText(englishFirst ? french : english);
    AutoSizeLabel(labFromLang);
    AutoSizeLabel(labToLang);
    LayoutLanguageLabels(); // the busy image stays beside the name, whatever its length
}

void TfrmMain::LayoutLanguageLabels()
{
    ::LayoutLanguageLabels(labFrom, labFromLang, labTo, labToLang, ImgLoad);
}

void TfrmMain::rbEngToChnClick()
{
    // Reads the button's state, not the sender, so the same handler serves both radio buttons; the
    // new direction is stored at once in the settings file.
    Params.Direction = rbEngToChn->isChecked() ? 0 : 1;
    IniWriteInteger(IniFileName, IniKeys::General, IniKeys::Direction, Params.Direction);
    ShowDirection();
    LayoutLanguageLabels();
}

QPoint TfrmMain::HelpMenuPosition() const
{
    // The Help button's bottom-left corner, e.g. (13, 488) with height 25 gives (13, 513), mapped
    // to the screen and then 2 pixels lower so the menu opens just under the button.
    const QPoint corner(btnHelp->x(), btnHelp->y() + btnHelp->height());
    return mapToGlobal(corner) + QPoint(0, 2);
}

void TfrmMain::btnHelpClick()
{
    pmHelp->popup(HelpMenuPosition());
}

void TfrmMain::miOptionsClick()
{
    // After the options are applied, the language goes first so that LoadSettings, through
    // ShowDirection, looks up the language names in the new file; the proxy is set from the
    // settings just read.
    ShowOptionsDialog(
        [this] {
            ApplyLanguage();
            LoadSettings();
            ApplyProxy();
        },
        HTTP.BaseUrl());
}

void TfrmMain::miAboutClick()
{
    ShowAboutDialog();
}

// Without a browser or mail program the address is shown, so the user can copy it.
void TfrmMain::miWebSiteClick()
{
    if (!ShellOpen(QUrl(Publisher::HomePage)))
        ShowUnopenedLink(this, smlMsgLangRes1->LookupMessage(QStringLiteral("strWebSiteFailed")),
                         Publisher::HomePage);
}

void TfrmMain::miContactUsClick()
{
    // A mailto address with a fixed subject; on failure only the bare support address is shown.
    if (!ShellOpen(QUrl(QStringLiteral("mailto:") + Publisher::SupportAddress +
                        QStringLiteral("?subject=Question for Ravozuv"))))
        ShowUnopenedLink(this, smlMsgLangRes1->LookupMessage(QStringLiteral("strContactUsFailed")),
                         Publisher::SupportAddress);
}

void TfrmMain::keyPressEvent(QKeyEvent* event)
{
    // Escape would close a dialog; the main window stays. It stops a translation under way
    // and the speech of Listen.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Speech stops at once; the event is accepted before stopping the translation, so it is
        // not passed on even if that step reports an error.
        ListenButtons->StopSpeaking();
        event->accept();
        RunReportingErrors([this] { StopTranslation(); });
        return;
    }
    TfrmRoot::keyPressEvent(event);
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // A translation under way is abandoned, so the program ends now instead of when the
    // service answers.
    if (IsTranslating()) {
        TranslationRun.Stop();
        ShowTranslating(false);
    }
    // The place is kept before the base class handles the close.
    KeepPlacement();
    TfrmRoot::closeEvent(event);
}
