/*
 * Builds the Options dialog: a tab control whose pages come from separate page methods, a Default
 * and an OK button, and two language resources holding the dialog's English messages. FormCreate
 * fills the language list and applies the language file. Each FormShow copies Params into the
 * controls, so edits from a discarded closing never come back. Default only changes the controls.
 * An accepted close goes through done, FormClose and SaveSettings, which writes the settings file;
 * any other close writes nothing.
 */
#include "frm_Options.h"

#include "CurrentLanguage.h"
#include "DeepLEngine.h"
#include "FailureMessages.h"
#include "IniFile.h"
#include "IntegerText.h"
#include "OptionsControls.h"
#include "Params.h"
#include "smlLangRes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace OptionsControls;

TfrmOptions::TfrmOptions(QWidget* parent) : TfrmRoot(parent)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(457, 283);
    CreateControls();

    smlFormLangRes1 = new TsmlFormLangRes(this);
    smlFormLangRes1->setObjectName(QStringLiteral("smlFormLangRes1"));
    smlFormLangRes1->StringProperties = {QStringLiteral("Caption")};
    smlFormLangRes1->StringsProperties = {QStringLiteral("Tabs")};
    smlFormLangRes1->IgnoreFormCaption = true;
    smlFormLangRes1->SetActive(true);

    smlMsgLangRes1 = new TsmlMsgLangRes(this);
    smlMsgLangRes1->setObjectName(QStringLiteral("smlMsgLangRes1"));
    smlMsgLangRes1->MsgList = {QStringLiteral("strInfomation=Information"),
                               QStringLiteral("strChecking=Checking\u2026"),
                               QStringLiteral("strDeepLBritish=British (en-GB)"),
                               QStringLiteral("strDeepLAmerican=American (en-US)"),
                               QStringLiteral("strFormalityDefault=Default"),
                               QStringLiteral("strFormalityMore=More formal"),
                               QStringLiteral("strFormalityLess=Less formal"),
                               QStringLiteral("strServerOffersPair=the server offers "
                                              "English\u21c4French."),
                               QStringLiteral("strServerNoPair=The server offers no "
                                              "English\u21c4French pair."),
                               QStringLiteral("strServerOnlyToFrench=the server translates "
                                              "English to French only."),
                               QStringLiteral("strModelsNone=The server has no model: download "
                                              "one, for example with \"ollama pull\"."),
                               QStringLiteral("strModelsChoose=Models on the server: %s. Choose "
                                              "one in the list."),
                               QStringLiteral("strModelsCount=models on the server: %s.")};
    // The shortcut and failure messages join the list before SetActive, so the resource is
    // activated with the full list.
    smlMsgLangRes1->MsgList += ShortcutMessages();
    smlMsgLangRes1->MsgList += FailureMessages::Defaults();
    smlMsgLangRes1->SetActive(true);
    // Called here as well as in ApplyLanguage, so the DeepL lists have their entries even before
    // any language file is applied.
    FillDeepLChoices();
}

void TfrmOptions::CreateControls()
{
    PageControl1 = Make<QTabWidget>(this, "PageControl1", 8, 14, 438, 226);

    CreateGeneralPage();
    CreateConnectionPage();
    CreateServicePage();
    CreateShortcutsPage();

    btnDefault = Make<QPushButton>(this, "btnDefault", 12, 246, 75, 25);
    btnDefault->setText(QStringLiteral("Default"));
    btnOk = Make<QPushButton>(this, "btnOk", 365, 246, 75, 25);
    btnOk->setText(QStringLiteral("&OK"));
    // Enter presses OK wherever the focus is; Default only answers a click, its mnemonic or
    // Space, so no stray Enter resets every setting.
    btnOk->setDefault(true);
    btnDefault->setAutoDefault(false);

    // Focus order: the page control, Default, OK; on the pages their controls as listed.
    setTabOrder(PageControl1, chkAutoPaste);
    // Each call places its second widget right after its first, so the chain gives one continuous
    // order across all the pages.
    setTabOrder(chkAutoPaste, chkAutoCopy);
    setTabOrder(chkAutoCopy, cmbLang);
    setTabOrder(cmbLang, chkKeepInTray);
    setTabOrder(chkKeepInTray, rbNoProxy);
    setTabOrder(rbNoProxy, rbManuallyProxy);
    setTabOrder(rbManuallyProxy, edtAddress);
    setTabOrder(edtAddress, edtPort);
    setTabOrder(edtPort, edtUserName);
    setTabOrder(edtUserName, edtPassword);
    setTabOrder(edtPassword, rbGoogleClassic);
    setTabOrder(rbGoogleClassic, rbGoogleWeb);
    setTabOrder(rbGoogleWeb, rbDeepL);
    setTabOrder(rbDeepL, rbLibreTranslate);
    setTabOrder(rbLibreTranslate, rbModelServer);
    setTabOrder(rbModelServer, edtGoogleClient);
    setTabOrder(edtGoogleClient, edtDeepLKey);
    setTabOrder(edtDeepLKey, cmbDeepLEnglish);
    setTabOrder(cmbDeepLEnglish, cmbDeepLFormality);
    setTabOrder(cmbDeepLFormality, edtServerAddress);
    setTabOrder(edtServerAddress, edtServerKey);
    setTabOrder(edtServerKey, edtModelServerAddress);
    setTabOrder(edtModelServerAddress, edtModelServerKey);
    setTabOrder(edtModelServerKey, edtModelName);
    setTabOrder(edtModelName, btnCheck);
    setTabOrder(btnCheck, edtShortcutKeys[0]);
    setTabOrder(edtShortcutKeys[0], edtShortcutKeys[1]);
    setTabOrder(edtShortcutKeys[1], edtShortcutKeys[2]);
    setTabOrder(edtShortcutKeys[2], btnAddGnomeShortcuts);
    setTabOrder(btnAddGnomeShortcuts, btnDefault);
    setTabOrder(btnDefault, btnOk);

    Bind(btnDefault, &QPushButton::clicked, &TfrmOptions::btnDefaultClick);
    Bind(btnOk, &QPushButton::clicked, &TfrmOptions::accept);
}

void TfrmOptions::FormCreate()
{
    TfrmRoot::FormCreate();
    // The dialog opens on the first page. The language list is filled here, once; ShowSettings
    // later only selects an entry in it.
    PageControl1->setCurrentIndex(0);
    cmbLang->addItems(ListLanguageFiles());
    ResolveLanguageFile();
    ApplyLanguage();
}

void TfrmOptions::ApplyLanguage()
{
    smlFormLangRes1->SetLangFileName(CurrentLangFile);
    smlMsgLangRes1->SetLangFileName(CurrentLangFile);
    // Refilled after both resources switch files, so the DeepL choices take the new language's
    // texts.
    FillDeepLChoices();
}

void TfrmOptions::FormShow()
{
    ShowSettings();
}

void TfrmOptions::showEvent(QShowEvent* event)
{
    TfrmRoot::showEvent(event);
    // The base handler runs first. The move then centres the dialog, whatever position the window
    // system gave it.
    PlaceOverMainWindow();
}

void TfrmOptions::PlaceOverMainWindow()
{
    // The dialog centres on the first visible top-level window named frmMain other than itself;
    // with none, it stays where it was placed. For a 457×283 frame centred on (640, 400),
    // moveCenter puts its top-left at (412, 259).
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->objectName() == QLatin1String("frmMain") &&
            window->isVisible()) {
            QRect frame = frameGeometry();
            frame.moveCenter(window->frameGeometry().center());
            move(frame.topLeft());
            return;
        }
    }
}

void TfrmOptions::ShowSettings()
{
    chkAutoPaste->setChecked(Params.AutoPaste);
    chkAutoCopy->setChecked(Params.AutoCopy);
    cmbLang->setCurrentIndex(
        cmbLang->findText(Params.DisplayLanguage, Qt::MatchFixedString)); // any case; -1: none
    ShowConnectionSettings();
    ShowServiceSettings();
    // A Check result from an earlier opening would describe settings that may no longer be on the
    // page.
    labCheckResult->clear();
    chkKeepInTray->setChecked(Params.KeepInTray);
    ShowShortcutSettings();
}

void TfrmOptions::btnDefaultClick()
{
    chkAutoPaste->setChecked(false);
    chkAutoCopy->setChecked(false);
    // With no English language file, findText gives -1 and the list shows no choice.
    cmbLang->setCurrentIndex(cmbLang->findText(LanguageNames::English, Qt::MatchExactly));
    rbNoProxy->setChecked(true);
    // setChecked emits no clicked signal, so the click handler is called by hand to bring the
    // proxy fields in line with the new choice.
    rbNoProxyClick();
    rbGoogleClassic->setChecked(true);
    edtGoogleClient->clear();
    // The choices go back to their defaults; keys and the address stay as typed, as the proxy
    // fields do, so a Default does not lose them.
    cmbDeepLEnglish->setCurrentIndex(int(TDeepLEnglish::British));
    cmbDeepLFormality->setCurrentIndex(int(TDeepLFormality::Default));
    ClearCheckResult();
    chkKeepInTray->setChecked(false);
    DefaultShortcuts();
}

void TfrmOptions::SaveSettings()
{
    using namespace IniKeys;
    IniWriteInteger(IniFileName, General, Translator, 0);
    IniWriteBool(IniFileName, General, AutoPaste, chkAutoPaste->isChecked());
    IniWriteBool(IniFileName, General, AutoCopy, chkAutoCopy->isChecked());
    // An empty string stores the case of no chosen language, an index of -1.
    IniWriteString(IniFileName, General, DisplayLanguage,
                   cmbLang->currentIndex() >= 0 ? cmbLang->currentText() : QString());
    IniWriteBool(IniFileName, Connection, NoProxy, rbNoProxy->isChecked());
    // The proxy fields are written whichever radio button is chosen, so a typed proxy survives a
    // switch to no proxy.
    IniWriteString(IniFileName, Connection, Address, edtAddress->text());
    IniWriteString(IniFileName, Connection, Port, edtPort->text());
    IniWriteString(IniFileName, Connection, UserName, edtUserName->text());
    IniWriteString(IniFileName, Connection, Password, edtPassword->text());
    // The service follows, written only where the page differs from the file, so a file that
    // never had the section does not get one for the default choice.
    SaveEngineChoice();
    SaveServiceSettings();
    // The tray and the shortcuts come last, in a section of their own.
    SaveShortcutSettings();
}

bool TfrmOptions::FormClose()
{
    // Both checks apply only to a manual proxy and run before anything is written, so a refused OK
    // leaves the file untouched. The address is checked first. The page at index 1 comes forward
    // and the refused field takes the focus.
    if (rbManuallyProxy->isChecked() && edtAddress->text().isEmpty()) {
        PageControl1->setCurrentIndex(1);
        edtAddress->setFocus();
        return false;
    }
    // A port the proxy could not use is refused like a missing one, before it is stored.
    if (rbManuallyProxy->isChecked() && !IsPortNumber(edtPort->text())) {
        PageControl1->setCurrentIndex(1);
        edtPort->setFocus();
        return false;
    }
    SaveSettings();
    return true;
}

void TfrmOptions::done(int result)
{
    if (result != QDialog::Accepted) {
        TfrmRoot::done(result); // Escape or the close box: nothing is written
        return;
    }
    // Starts false, so an exception raised inside FormClose before it returns leaves the dialog
    // open.
    bool mayClose = false;
    // A failing write is shown and keeps the dialog open.
    if (RunReportingErrors([&] { mayClose = FormClose(); }) && mayClose)
        TfrmRoot::done(result);
}
