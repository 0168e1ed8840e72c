#include "frm_Options.h"

#include "AppPaths.h"
#include "CurrentLanguage.h"
#include "DeepLEngine.h"
#include "Engine.h"
#include "FailureMessages.h"
#include "GoogleWebEngine.h"
#include "IniFile.h"
#include "IntegerText.h"
#include "LibreTranslateCheck.h"
#include "Params.h"
#include "ProxySettings.h"
#include "TextTranslator.h"
#include "TranslationText.h"
#include "WidgetTexts.h"
#include "smlLangRes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <algorithm>
#include <initializer_list>

namespace {

// The password field shows every character as "*".
class TAsteriskStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Entries of the language list are 14 pixels high.
class TFixedHeightDelegate : public QStyledItemDelegate
{
public:
    TFixedHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), FHeight(height)
    {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), FHeight};
    }

private:
    int FHeight;
};

template <class T>
T* Make(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* control = new T(parent);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(left, top, width, height);
    return control;
}

QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, int width, int height,
                  const QString& text, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto* label = Make<QLabel>(parent, name, left, top, width, height);
    label->setText(text);
    label->setAlignment(alignment | Qt::AlignVCenter);
    SetLabelAutoSize(label, true);
    return label;
}

void WriteServiceKey(const QString& key, const QString& value, const QString& defaultValue)
{
    const QString stored = IniReadString(IniFileName, IniKeys::Service, key);
    if (stored == value || (stored.isEmpty() && value == defaultValue))
        return;
    IniWriteString(IniFileName, IniKeys::Service, key, value);
}

void SetFieldState(QLineEdit* field, bool readOnly)
{
    field->setReadOnly(readOnly);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base,
                     QApplication::palette().color(readOnly ? QPalette::Button : QPalette::Base));
    field->setPalette(palette);
}

} // namespace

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
                                              "English to French only.")};
    smlMsgLangRes1->MsgList += FailureMessages::Defaults();
    smlMsgLangRes1->SetActive(true);
    FillDeepLChoices();
}

void TfrmOptions::CreateControls()
{
    PageControl1 = Make<QTabWidget>(this, "PageControl1", 8, 14, 438, 226);

    tsGeneral = new QWidget;
    tsGeneral->setObjectName(QStringLiteral("tsGeneral"));
    PageControl1->addTab(tsGeneral, QStringLiteral("General"));
    chkAutoPaste = Make<QCheckBox>(tsGeneral, "chkAutoPaste", 10, 12, 407, 17);
    chkAutoPaste->setText(QStringLiteral("Auto paste from clipboard in source language."));
    chkAutoCopy = Make<QCheckBox>(tsGeneral, "chkAutoCopy", 10, 35, 407, 17);
    chkAutoCopy->setText(QStringLiteral("Auto copy to clipboard in target language."));
    rgLang = Make<QGroupBox>(tsGeneral, "rgLang", 10, 67, 407, 55);
    rgLang->setTitle(QStringLiteral("Interface language setting"));
    labLang = MakeLabel(rgLang, "labLang", 12, 27, 187, 14,
                        QStringLiteral("Please select a default Language :"));
    cmbLang = Make<QComboBox>(rgLang, "cmbLang", 253, 23, 136, 22);
    cmbLang->setEditable(false);
    cmbLang->setItemDelegate(new TFixedHeightDelegate(14, cmbLang));

    tsConnection = new QWidget;
    tsConnection->setObjectName(QStringLiteral("tsConnection"));
    PageControl1->addTab(tsConnection, QStringLiteral("Connection"));
    rgProxySettings = Make<QGroupBox>(tsConnection, "rgProxySettings", 10, 7, 407, 178);
    rgProxySettings->setTitle(QStringLiteral("Proxy Settings"));
    rbNoProxy = Make<QRadioButton>(rgProxySettings, "rbNoProxy", 29, 32, 218, 17);
    rbNoProxy->setText(QStringLiteral("No Proxy (direct connection)"));
    rbNoProxy->setChecked(true);
    rbManuallyProxy = Make<QRadioButton>(rgProxySettings, "rbManuallyProxy", 29, 68, 218, 17);
    rbManuallyProxy->setText(QStringLiteral("Manually enter proxy settings"));
    labAddress = MakeLabel(rgProxySettings, "labAddress", 28, 103, 51, 14,
                           QStringLiteral("Address :"), Qt::AlignRight);
    edtAddress = Make<QLineEdit>(rgProxySettings, "edtAddress", 85, 100, 121, 22);
    labPort = MakeLabel(rgProxySettings, "labPort", 240, 103, 31, 14, QStringLiteral("Port :"));
    edtPort = Make<QLineEdit>(rgProxySettings, "edtPort", 277, 100, 121, 22);
    labUserName = MakeLabel(rgProxySettings, "labUserName", 13, 140, 66, 14,
                            QStringLiteral("User name :"), Qt::AlignRight);
    edtUserName = Make<QLineEdit>(rgProxySettings, "edtUserName", 85, 136, 121, 22);
    labPassword =
        MakeLabel(rgProxySettings, "labPassword", 212, 140, 59, 14, QStringLiteral("Password :"));
    edtPassword = Make<QLineEdit>(rgProxySettings, "edtPassword", 277, 136, 121, 22);
    edtPassword->setEchoMode(QLineEdit::Password);
    auto* asterisk = new TAsteriskStyle;
    asterisk->setParent(edtPassword);
    edtPassword->setStyle(asterisk);

    CreateServicePage();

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
    setTabOrder(chkAutoPaste, chkAutoCopy);
    setTabOrder(chkAutoCopy, cmbLang);
    setTabOrder(cmbLang, rbNoProxy);
    setTabOrder(rbNoProxy, rbManuallyProxy);
    setTabOrder(rbManuallyProxy, edtAddress);
    setTabOrder(edtAddress, edtPort);
    setTabOrder(edtPort, edtUserName);
    setTabOrder(edtUserName, edtPassword);
    setTabOrder(edtPassword, rbGoogleClassic);
    setTabOrder(rbGoogleClassic, rbGoogleWeb);
    setTabOrder(rbGoogleWeb, rbDeepL);
    setTabOrder(rbDeepL, rbLibreTranslate);
    setTabOrder(rbLibreTranslate, edtGoogleClient);
    setTabOrder(edtGoogleClient, edtDeepLKey);
    setTabOrder(edtDeepLKey, cmbDeepLEnglish);
    setTabOrder(cmbDeepLEnglish, cmbDeepLFormality);
    setTabOrder(cmbDeepLFormality, edtServerAddress);
    setTabOrder(edtServerAddress, edtServerKey);
    setTabOrder(edtServerKey, btnCheck);
    setTabOrder(btnCheck, btnDefault);
    setTabOrder(btnDefault, btnOk);

    Bind(btnDefault, &QPushButton::clicked, &TfrmOptions::btnDefaultClick);
    Bind(btnOk, &QPushButton::clicked, &TfrmOptions::accept);
    // Only a pick by the user; selecting from code does not come here.
    Bind(cmbLang, &QComboBox::activated, &TfrmOptions::cmbLangChange);
    // A radio button becoming checked, by a click or from code, sets the fields.
    Bind(rbNoProxy, &QRadioButton::toggled, &TfrmOptions::rbNoProxyClick);
    Bind(rbManuallyProxy, &QRadioButton::toggled, &TfrmOptions::rbNoProxyClick);
    Bind(btnCheck, &QPushButton::clicked, &TfrmOptions::btnCheckClick);
    for (QRadioButton* engine : {rbGoogleClassic, rbGoogleWeb, rbDeepL, rbLibreTranslate})
        Bind(engine, &QRadioButton::toggled, &TfrmOptions::ShowEngineFields);
    Bind(edtServerAddress, &QLineEdit::textChanged, &TfrmOptions::ShowEngineFields);
}

void TfrmOptions::CreateServicePage()
{
    tsService = new QWidget;
    tsService->setObjectName(QStringLiteral("tsService"));
    PageControl1->addTab(tsService, QStringLiteral("Service"));
    // Four rows of engines fit the group; two are free for engines still to come.
    rgEngine = Make<QGroupBox>(tsService, "rgEngine", 10, 5, 407, 100);
    rgEngine->setTitle(QStringLiteral("Translation service"));
    rbGoogleClassic = Make<QRadioButton>(rgEngine, "rbGoogleClassic", 20, 20, 370, 17);
    rbGoogleClassic->setText(QStringLiteral("Google (classic)"));
    rbGoogleClassic->setChecked(true);
    rbGoogleWeb = Make<QRadioButton>(rgEngine, "rbGoogleWeb", 20, 39, 370, 17);
    rbGoogleWeb->setText(QStringLiteral("Google (current web request)"));
    // Below the group: the Google client here, a key and a server address beside it later.
    labGoogleClient =
        MakeLabel(tsService, "labGoogleClient", 12, 117, 90, 14, QStringLiteral("Google client :"));
    edtGoogleClient = Make<QLineEdit>(tsService, "edtGoogleClient", 110, 113, 100, 22);
    edtGoogleClient->setPlaceholderText(TGoogleWebEngine::DefaultClient);
    CreateEngineFields();
    btnCheck = Make<QPushButton>(tsService, "btnCheck", 10, 167, 75, 25);
    btnCheck->setText(QStringLiteral("Check"));
    labCheckResult = Make<QLabel>(tsService, "labCheckResult", 95, 167, 322, 25);
    labCheckResult->setTextFormat(Qt::PlainText); // the service's words, never markup
    labCheckResult->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    labCheckResult->setWordWrap(true);
}

QString TfrmOptions::EngineChosen() const
{
    if (rbDeepL->isChecked())
        return EngineIds::DeepL;
    if (rbLibreTranslate->isChecked())
        return EngineIds::LibreTranslate;
    return rbGoogleWeb->isChecked() ? EngineIds::GoogleWeb : EngineIds::GoogleClassic;
}

void TfrmOptions::btnCheckClick()
{
    labCheckResult->setText(smlMsgLangRes1->LookupMessage(QStringLiteral("strChecking")));
    labCheckResult->setToolTip(QString());
    THttpClient http(ServiceUrl.isEmpty() ? TranslationService::DefaultBaseUrl() : ServiceUrl);
    TParams connection;
    connection.NoProxy = rbNoProxy->isChecked();
    connection.ProxyAddress = edtAddress->text();
    connection.ProxyPort = edtPort->text();
    connection.ProxyUserName = edtUserName->text();
    connection.ProxyPassword = edtPassword->text();
    const TEngineSettings settings = PageEngineSettings(http.BaseUrl());
    TTranslationResult result;
    QString note; // what the server offers, after the answer
    try {
        ApplyProxySettings(http, connection);
        if (!CheckServerPair(http, settings, note))
            return;
        const auto engine = MakeEngine(settings);
        result = TranslateText(http, *engine, QStringLiteral("Hello"),
                               TLanguagePair{QStringLiteral("en"), QStringLiteral("fr")});
    } catch (const std::exception&) { // a proxy port that is no number
        TTranslationFailure failure;
        failure.Kind = TFailureKind::Misconfigured;
        result = TTranslationResult::Failed(failure);
    }
    if (result.Ok()) {
        QString answer = ApplyFixUps(result.Text());
        answer.replace(QStringLiteral("<br>"), QStringLiteral(" "));
        labCheckResult->setText(note.isEmpty() ? answer
                                               : answer + QStringLiteral(" \u2014 ") + note);
        labCheckResult->setToolTip(QString());
    } else {
        ShowCheckFailure(result.Failure(), settings.Id);
    }
}

void TfrmOptions::ShowCheckFailure(const TTranslationFailure& failure, const QString& engineId)
{
    labCheckResult->setText(FailureMessages::Cause(failure, *smlMsgLangRes1, engineId));
    labCheckResult->setToolTip(QStringLiteral("<p style=\"white-space:pre-wrap\">") +
                               FailureMessages::Technical(failure).toHtmlEscaped() +
                               QStringLiteral("</p>"));
}

void TfrmOptions::FormCreate()
{
    TfrmRoot::FormCreate();
    PageControl1->setCurrentIndex(0);
    cmbLang->addItems(ListLanguageFiles());
    ResolveLanguageFile();
    ApplyLanguage();
}

void TfrmOptions::ApplyLanguage()
{
    smlFormLangRes1->SetLangFileName(CurrentLangFile);
    smlMsgLangRes1->SetLangFileName(CurrentLangFile);
    FillDeepLChoices();
}

QStringList TfrmOptions::ListLanguageFiles()
{
    const QDir folder(ExecutableDir() + QStringLiteral("Languages"));
    // Every kind of entry counts, folders whose name ends in ".lng" included.
    const QStringList entries = folder.entryList(
        {QStringLiteral("*.lng")},
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    QStringList names;
    for (const QString& entry : entries) {
        const QString name = QFileInfo(entry).completeBaseName();
        if (!name.isEmpty()) // ".lng" alone names no language
            names.append(name);
    }
    return names;
}

void TfrmOptions::FormShow()
{
    ShowSettings();
}

void TfrmOptions::showEvent(QShowEvent* event)
{
    TfrmRoot::showEvent(event);
    PlaceOverMainWindow();
}

void TfrmOptions::PlaceOverMainWindow()
{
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
    if (Params.NoProxy) {
        rbNoProxy->setChecked(true);
        for (QLineEdit* field : {edtAddress, edtPort, edtUserName, edtPassword})
            field->clear();
    } else {
        rbManuallyProxy->setChecked(true);
        edtAddress->setText(Params.ProxyAddress);
        edtPort->setText(Params.ProxyPort);
        edtUserName->setText(Params.ProxyUserName);
        edtPassword->setText(Params.ProxyPassword);
    }
    rbNoProxyClick();
    ShowServiceSettings();
    labCheckResult->clear();
}

void TfrmOptions::rbNoProxyClick()
{
    // Read-only fields still take the focus and let their text be selected and copied.
    if (rbNoProxy->isChecked())
        for (QLineEdit* field : {edtAddress, edtPort, edtUserName, edtPassword})
            SetFieldState(field, true);
    if (rbManuallyProxy->isChecked())
        for (QLineEdit* field : {edtAddress, edtPort, edtUserName, edtPassword})
            SetFieldState(field, false);
}

void TfrmOptions::btnDefaultClick()
{
    chkAutoPaste->setChecked(false);
    chkAutoCopy->setChecked(false);
    cmbLang->setCurrentIndex(cmbLang->findText(LanguageNames::English, Qt::MatchExactly));
    rbNoProxy->setChecked(true);
    rbNoProxyClick();
    rbGoogleClassic->setChecked(true);
    edtGoogleClient->clear();
    // The choices go back to their defaults; keys and the address stay as typed, as the proxy
    // fields do, so a Default does not lose them.
    cmbDeepLEnglish->setCurrentIndex(int(TDeepLEnglish::British));
    cmbDeepLFormality->setCurrentIndex(int(TDeepLFormality::Default));
    labCheckResult->clear();
    labCheckResult->setToolTip(QString());
}

void TfrmOptions::SaveSettings()
{
    using namespace IniKeys;
    IniWriteInteger(IniFileName, General, Translator, 0);
    IniWriteBool(IniFileName, General, AutoPaste, chkAutoPaste->isChecked());
    IniWriteBool(IniFileName, General, AutoCopy, chkAutoCopy->isChecked());
    IniWriteString(IniFileName, General, DisplayLanguage,
                   cmbLang->currentIndex() >= 0 ? cmbLang->currentText() : QString());
    IniWriteBool(IniFileName, Connection, NoProxy, rbNoProxy->isChecked());
    IniWriteString(IniFileName, Connection, Address, edtAddress->text());
    IniWriteString(IniFileName, Connection, Port, edtPort->text());
    IniWriteString(IniFileName, Connection, UserName, edtUserName->text());
    IniWriteString(IniFileName, Connection, Password, edtPassword->text());
    // The service follows, written only where the page differs from the file, so a file that
    // never had the section does not get one for the default choice.
    WriteServiceKey(Engine, EngineChosen(), EngineIds::GoogleClassic);
    WriteServiceKey(GoogleClient, edtGoogleClient->text().trimmed(), QString());
    SaveServiceSettings();
}

void TfrmOptions::cmbLangChange()
{
    SaveSettings();
    ResolveLanguageFile();
    ApplyLanguage();
}

bool TfrmOptions::FormClose()
{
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
    bool mayClose = false;
    // A failing write is shown and keeps the dialog open.
    if (RunReportingErrors([&] { mayClose = FormClose(); }) && mayClose)
        TfrmRoot::done(result);
}

// The fields of the engines with a key or a server: created hidden, shown for the chosen engine.
void TfrmOptions::CreateEngineFields()
{
    rbDeepL = Make<QRadioButton>(rgEngine, "rbDeepL", 20, 58, 370, 17);
    rbDeepL->setText(QStringLiteral("DeepL"));
    rbLibreTranslate = Make<QRadioButton>(rgEngine, "rbLibreTranslate", 20, 77, 370, 17);
    rbLibreTranslate->setText(QStringLiteral("LibreTranslate server"));

    // Keys show as asterisks, like the proxy password.
    const auto secret = [](QLineEdit* field) {
        field->setEchoMode(QLineEdit::Password);
        auto* asterisk = new TAsteriskStyle;
        asterisk->setParent(field);
        field->setStyle(asterisk);
    };
    labDeepLKey =
        MakeLabel(tsService, "labDeepLKey", 12, 117, 90, 14, QStringLiteral("DeepL key :"));
    edtDeepLKey = Make<QLineEdit>(tsService, "edtDeepLKey", 110, 113, 307, 22);
    secret(edtDeepLKey);
    labDeepLEnglish =
        MakeLabel(tsService, "labDeepLEnglish", 12, 144, 90, 14, QStringLiteral("English :"));
    cmbDeepLEnglish = Make<QComboBox>(tsService, "cmbDeepLEnglish", 110, 140, 125, 22);
    labDeepLFormality =
        MakeLabel(tsService, "labDeepLFormality", 243, 144, 55, 14, QStringLiteral("French :"));
    cmbDeepLFormality = Make<QComboBox>(tsService, "cmbDeepLFormality", 305, 140, 112, 22);

    labServerAddress =
        MakeLabel(tsService, "labServerAddress", 12, 117, 90, 14, QStringLiteral("Server :"));
    edtServerAddress = Make<QLineEdit>(tsService, "edtServerAddress", 110, 113, 190, 22);
    edtServerAddress->setPlaceholderText(QStringLiteral("http://localhost:5000"));
    labServerKey = MakeLabel(tsService, "labServerKey", 304, 117, 36, 14, QStringLiteral("Key :"));
    edtServerKey = Make<QLineEdit>(tsService, "edtServerKey", 342, 113, 75, 22);
    secret(edtServerKey);
    labServerWarning = Make<QLabel>(tsService, "labServerWarning", 12, 138, 405, 28);
    labServerWarning->setText(
        QStringLiteral("The text would travel unencrypted to another computer: prefer an https:// "
                       "address."));
    labServerWarning->setWordWrap(true);
    labServerWarning->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ShowEngineFields();
}

void TfrmOptions::FillDeepLChoices()
{
    const auto fill = [this](QComboBox* list, const QStringList& keys) {
        const int chosen = std::max(0, list->currentIndex());
        list->clear();
        for (const QString& key : keys)
            list->addItem(smlMsgLangRes1->LookupMessage(key));
        list->setCurrentIndex(chosen);
    };
    // Entries in the order of the choices' values.
    fill(cmbDeepLEnglish, {QStringLiteral("strDeepLBritish"), QStringLiteral("strDeepLAmerican")});
    fill(cmbDeepLFormality,
         {QStringLiteral("strFormalityDefault"), QStringLiteral("strFormalityMore"),
          QStringLiteral("strFormalityLess")});
}

void TfrmOptions::ShowEngineFields()
{
    const QString engine = EngineChosen();
    const bool google = engine == EngineIds::GoogleClassic || engine == EngineIds::GoogleWeb;
    const bool deepL = engine == EngineIds::DeepL;
    const bool server = engine == EngineIds::LibreTranslate;
    for (QWidget* field :
         {static_cast<QWidget*>(labGoogleClient), static_cast<QWidget*>(edtGoogleClient)})
        field->setVisible(google);
    for (QWidget* field :
         std::initializer_list<QWidget*>{labDeepLKey, edtDeepLKey, labDeepLEnglish, cmbDeepLEnglish,
                                         labDeepLFormality, cmbDeepLFormality})
        field->setVisible(deepL);
    for (QWidget* field : std::initializer_list<QWidget*>{labServerAddress, edtServerAddress,
                                                          labServerKey, edtServerKey})
        field->setVisible(server);
    labServerWarning->setVisible(server && IsUnencryptedRemoteAddress(edtServerAddress->text()));
}

TEngineSettings TfrmOptions::PageEngineSettings(const QByteArray& googleUrl) const
{
    TEngineSettings settings;
    settings.Id = EngineChosen();
    settings.GoogleClient = edtGoogleClient->text().trimmed();
    settings.BaseUrl = googleUrl;
    settings.DeepLKey = edtDeepLKey->text().trimmed();
    settings.DeepLEnglish =
        DeepLEnglishName(TDeepLEnglish(std::max(0, cmbDeepLEnglish->currentIndex())));
    settings.DeepLFormality =
        DeepLFormalityName(TDeepLFormality(std::max(0, cmbDeepLFormality->currentIndex())));
    settings.DeepLBaseUrl = DeepLServiceUrl;
    settings.ServerAddress = edtServerAddress->text().trimmed();
    settings.ServerKey = edtServerKey->text().trimmed();
    return settings;
}

bool TfrmOptions::CheckServerPair(THttpClient& http, const TEngineSettings& settings, QString& note)
{
    if (settings.Id != EngineIds::LibreTranslate)
        return true;
    const TServerLanguagesCheck check =
        CheckServerLanguages(http, LibreTranslateOptionsFrom(settings));
    if (!check.Ok()) {
        ShowCheckFailure(*check.Failure, settings.Id);
        return false;
    }
    if (!check.Languages.EnglishToFrench) {
        labCheckResult->setText(smlMsgLangRes1->LookupMessage(QStringLiteral("strServerNoPair")));
        labCheckResult->setToolTip(check.Languages.Codes.join(QStringLiteral(", ")));
        return false;
    }
    note = smlMsgLangRes1->LookupMessage(check.Languages.FrenchToEnglish
                                             ? QStringLiteral("strServerOffersPair")
                                             : QStringLiteral("strServerOnlyToFrench"));
    return true;
}

void TfrmOptions::ShowServiceSettings()
{
    const auto is = [](const QString& id) {
        return Params.ServiceEngine.trimmed().compare(id, Qt::CaseInsensitive) == 0;
    };
    QRadioButton* chosen = rbGoogleClassic;
    if (is(EngineIds::GoogleWeb))
        chosen = rbGoogleWeb;
    else if (is(EngineIds::DeepL))
        chosen = rbDeepL;
    else if (is(EngineIds::LibreTranslate))
        chosen = rbLibreTranslate;
    chosen->setChecked(true);
    edtGoogleClient->setText(Params.GoogleClient);
    edtDeepLKey->setText(Params.DeepLKey);
    cmbDeepLEnglish->setCurrentIndex(int(DeepLEnglishFromName(Params.DeepLEnglish)));
    cmbDeepLFormality->setCurrentIndex(int(DeepLFormalityFromName(Params.DeepLFormality)));
    edtServerAddress->setText(Params.ServerAddress);
    edtServerKey->setText(Params.ServerKey);
    ShowEngineFields();
}

void TfrmOptions::SaveServiceSettings()
{
    using namespace IniKeys;
    WriteServiceKey(DeepLKey, edtDeepLKey->text().trimmed(), QString());
    WriteServiceKey(DeepLEnglish,
                    DeepLEnglishName(TDeepLEnglish(std::max(0, cmbDeepLEnglish->currentIndex()))),
                    DeepLEnglishName(TDeepLEnglish::British));
    WriteServiceKey(
        DeepLFormality,
        DeepLFormalityName(TDeepLFormality(std::max(0, cmbDeepLFormality->currentIndex()))),
        DeepLFormalityName(TDeepLFormality::Default));
    WriteServiceKey(ServerAddress, edtServerAddress->text().trimmed(), QString());
    WriteServiceKey(ServerKey, edtServerKey->text().trimmed(), QString());
}
