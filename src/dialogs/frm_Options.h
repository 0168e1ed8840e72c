#pragma once

#include "Engine.h"
#include "frm_Root.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QCompleter;
class QGroupBox;
class QKeySequenceEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class TsmlFormLangRes;
class TsmlMsgLangRes;

// The Options dialog: automatic paste and copy, the tray, the interface language, the proxy
// server, the translation service and the global shortcuts.
// It shows the settings the main window last loaded (Params) and writes them into the settings
// file when OK (or Enter, which presses it) closes it; Escape and the close box discard the
// changes. A language pick is written at once and switches the dialog's own texts. OK goes
// through FormClose, which refuses it while a manual proxy lacks its address or a port from 1
// to 65535.
class TfrmOptions : public TfrmRoot
{
    Q_OBJECT
public:
    explicit TfrmOptions(QWidget* parent = nullptr);

    void FormCreate() override;
    void ApplyLanguage();
    void ShowSettings();
    void SaveSettings();

    // Names of the language files in the program's Languages folder, in the order the folder
    // lists them.
    static QStringList ListLanguageFiles();

    // Where the Check button's request goes; empty: the engine's own service. The main window
    // passes its own, so tests reach their fake service.
    QByteArray ServiceUrl;
    // Where DeepL's requests of the Check button go; empty: the service the key belongs to.
    QByteArray DeepLServiceUrl;

    // Any close ends here: OK goes on only when FormClose allows it; the others discard.
    void done(int result) override;

    QTabWidget* PageControl1;
    QWidget* tsGeneral;
    QCheckBox* chkAutoPaste;
    QCheckBox* chkAutoCopy;
    QGroupBox* rgLang;
    QLabel* labLang;
    QComboBox* cmbLang;
    QCheckBox* chkKeepInTray;
    QWidget* tsConnection;
    QGroupBox* rgProxySettings;
    QRadioButton* rbNoProxy;
    QRadioButton* rbManuallyProxy;
    QLabel* labAddress;
    QLineEdit* edtAddress;
    QLabel* labPort;
    QLineEdit* edtPort;
    QLabel* labUserName;
    QLineEdit* edtUserName;
    QLabel* labPassword;
    QLineEdit* edtPassword;
    QWidget* tsService;
    QGroupBox* rgEngine;
    QRadioButton* rbGoogleClassic;
    QRadioButton* rbGoogleWeb;
    QLabel* labGoogleClient;
    QLineEdit* edtGoogleClient;
    QRadioButton* rbDeepL;
    QRadioButton* rbLibreTranslate;
    QLabel* labDeepLKey;
    QLineEdit* edtDeepLKey;
    QLabel* labDeepLEnglish;
    QComboBox* cmbDeepLEnglish; // entries in the order of TDeepLEnglish
    QLabel* labDeepLFormality;
    QComboBox* cmbDeepLFormality; // entries in the order of TDeepLFormality
    QLabel* labServerAddress;
    QLineEdit* edtServerAddress;
    QLabel* labServerKey;
    QLineEdit* edtServerKey;
    QLabel* labServerWarning; // shown for an http:// address of another machine
    QRadioButton* rbModelServer;
    QLabel* labModelServerAddress;
    QLineEdit* edtModelServerAddress;
    QLabel* labModelServerKey;
    QLineEdit* edtModelServerKey;
    QLabel* labModelName;
    QLineEdit* edtModelName; // typed, or chosen in the list of the models the Check found
    QCompleter* ModelChoices;
    QPushButton* btnCheck;
    QLabel* labCheckResult;
    QWidget* tsShortcuts;
    // Per action, in ShortcutActions' order: the key field and the shortcut's state in words.
    QKeySequenceEdit* edtShortcutKeys[3];
    QLabel* labShortcutStates[3];
    QLabel* labShortcutNote;       // how the desktop binds the keys, or that it does not
    QLineEdit* edtShortcutCommand; // the command to bind where the program cannot
    QPushButton* btnAddGnomeShortcuts;
    QPushButton* btnDefault;
    QPushButton* btnOk;
    TsmlFormLangRes* smlFormLangRes1;
    TsmlMsgLangRes* smlMsgLangRes1;

protected:
    void FormShow() override;
    // True when the dialog may close; the settings are saved then. Raises on a failing write.
    bool FormClose();

    void btnDefaultClick();
    void cmbLangChange();
    void rbNoProxyClick();
    // Translates "Hello" with the settings on the pages and shows the answer or the cause.
    void btnCheckClick();

    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    // One method of each group per page, in the page's own file.
    void CreateGeneralPage();
    void CreateConnectionPage();
    void ShowConnectionSettings();
    void CreateServicePage();
    void CreateEngineFields();
    void CreateModelServerFields();
    QString EngineChosen() const;
    // The engine settings on the page, the Google engines' service at googleUrl.
    TEngineSettings PageEngineSettings(const QByteArray& googleUrl) const;
    // Only the fields of the chosen engine show, and the warning of an unencrypted address.
    void ShowEngineFields();
    // The choices of the DeepL lists in the dialog's language, the chosen ones kept.
    void FillDeepLChoices();
    void ShowCheckFailure(const TTranslationFailure& failure, const QString& engineId);
    void ClearCheckOnChanges();
    void ClearCheckResult();
    // For a LibreTranslate server, whether it offers English and French: false (and the cause
    // or the missing pair shown) when a translation of "Hello" cannot follow.
    bool CheckServerPair(THttpClient& http, const TEngineSettings& settings, QString& note);
    // For a model server, the models it has, offered in the model list: false (and the cause,
    // or the lack of a model, shown) when a translation of "Hello" cannot follow.
    bool CheckServerModels(THttpClient& http, const TEngineSettings& settings, QString& note);
    void ShowServiceSettings();
    void SaveEngineChoice();
    void SaveServiceSettings();
    void PlaceOverMainWindow();
    void CreateShortcutsPage();
    // The Shortcuts page's messages in English, as "name=text" entries.
    static QStringList ShortcutMessages();
    void ShowShortcutSettings();
    void ShowShortcutStates();
    // A key field changed: the running program's shortcut follows at once, so its state shows.
    void ShortcutKeysEdited(int row);
    void DefaultShortcuts();
    void SaveShortcutSettings();
    void btnAddGnomeShortcutsClick();
};
