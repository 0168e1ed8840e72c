// The Service page of the Options dialog: the engine and its settings.
#include "DeepLEngine.h"
#include "GoogleWebEngine.h"
#include "IniFile.h"
#include "LibreTranslateEngine.h"
#include "ModelServerEngine.h"
#include "OptionsControls.h"
#include "Params.h"
#include "frm_Options.h"
#include "smlLangRes.h"

#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <algorithm>
#include <initializer_list>

using namespace OptionsControls;

namespace {

// Writes a Service key only when the value changes. A missing or empty stored value counts as the
// default, so saving the default over an unset key writes nothing. Saving an empty value over a
// stored one does write it.
void WriteServiceKey(const QString& key, const QString& value, const QString& defaultValue)
{
    const QString stored = IniReadString(IniFileName, IniKeys::Service, key);
    if (stored == value || (stored.isEmpty() && value == defaultValue))
        return;
    IniWriteString(IniFileName, IniKeys::Service, key, value);
}

// The radio button of an engine in its row of the group (from 0).
QRadioButton* EngineChoice(QGroupBox* group, const char* name, int row, const QString& text)
{
    // Row 0 sits 17 pixels into the group and each row is 16 pixels lower. Row 4 therefore spans
    // 81 to 97, inside the group's height of 100.
    auto* choice = Make<QRadioButton>(group, name, 20, 17 + 16 * row, 370, 16);
    choice->setText(text);
    return choice;
}

} // namespace

// Builds the Service tab: the engine group, the Google client field, every engine's fields, and
// the Check button with its result label. It then connects the engine buttons and the server
// address to ShowEngineFields. The connections need rbDeepL and the other widgets that
// CreateEngineFields creates, so they come after it.
void TfrmOptions::CreateServicePage()
{
    tsService = new QWidget;
    tsService->setObjectName(QStringLiteral("tsService"));
    PageControl1->addTab(tsService, QStringLiteral("Service"));
    // Five rows of engines fill the group.
    rgEngine = Make<QGroupBox>(tsService, "rgEngine", 10, 5, 407, 100);
    rgEngine->setTitle(QStringLiteral("Translation service"));
    rbGoogleClassic =
        EngineChoice(rgEngine, "rbGoogleClassic", 0, QStringLiteral("Google (classic)"));
    // Google classic starts checked, the same engine EngineChosen returns when no other button is
    // checked.
    rbGoogleClassic->setChecked(true);
    rbGoogleWeb =
        EngineChoice(rgEngine, "rbGoogleWeb", 1, QStringLiteral("Google (current web request)"));
    // Below the group: the Google client here, a key and a server address beside it later.
    labGoogleClient =
        MakeLabel(tsService, "labGoogleClient", 12, 117, 90, 14, QStringLiteral("Google client :"));
    edtGoogleClient = Make<QLineEdit>(tsService, "edtGoogleClient", 110, 113, 100, 22);
    // When the field is empty, the default client shows greyed in the field, and
    // PageEngineSettings passes an empty GoogleClient.
    edtGoogleClient->setPlaceholderText(TGoogleWebEngine::DefaultClient);
    // Creates the DeepL, LibreTranslate and model-server buttons and fields. The connections below
    // and ClearCheckOnChanges use them, so this call must come first.
    CreateEngineFields();
    btnCheck = Make<QPushButton>(tsService, "btnCheck", 10, 167, 75, 25);
    btnCheck->setText(QStringLiteral("Check"));
    labCheckResult = Make<QLabel>(tsService, "labCheckResult", 95, 167, 322, 25);
    labCheckResult->setTextFormat(Qt::PlainText); // the service's words, never markup
    labCheckResult->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Word wrap lets a long answer or cause use a second line within the label's 25-pixel height.
    labCheckResult->setWordWrap(true);
    Bind(btnCheck, &QPushButton::clicked, &TfrmOptions::btnCheckClick);
    for (QRadioButton* engine :
         {rbGoogleClassic, rbGoogleWeb, rbDeepL, rbLibreTranslate, rbModelServer})
        Bind(engine, &QRadioButton::toggled, &TfrmOptions::ShowEngineFields);
    // Editing the address shows or hides the unencrypted-address warning as the text changes.
    Bind(edtServerAddress, &QLineEdit::textChanged, &TfrmOptions::ShowEngineFields);
    ClearCheckOnChanges();
}

// Each connection uses this dialog as its context, so it is removed when the dialog is destroyed.
// The lambda ignores the signal's arguments.
void TfrmOptions::ClearCheckOnChanges()
{
    // A result describes the settings it was made with: any change to the engine, its fields
    // or the proxy it goes through clears it.
    const auto clear = [this] { ClearCheckResult(); };
    for (QRadioButton* choice :
         {rbGoogleClassic, rbGoogleWeb, rbDeepL, rbLibreTranslate, rbNoProxy, rbManuallyProxy})
        connect(choice, &QRadioButton::toggled, this, clear);
    for (QLineEdit* field : {edtGoogleClient, edtDeepLKey, edtServerAddress, edtServerKey,
                             edtAddress, edtPort, edtUserName, edtPassword})
        connect(field, &QLineEdit::textChanged, this, clear);
    // currentIndexChanged also fires for the index changes FillDeepLChoices causes when it refills
    // the lists, so refilling them clears a result too.
    for (QComboBox* list : {cmbDeepLEnglish, cmbDeepLFormality})
        connect(list, &QComboBox::currentIndexChanged, this, clear);
}

// Clears the tooltip as well, so no list of codes or models from an earlier check stays behind.
void TfrmOptions::ClearCheckResult()
{
    labCheckResult->clear();
    labCheckResult->setToolTip(QString());
}

// The buttons are tested in a fixed order. If none of DeepL, LibreTranslate or the model server is
// checked, the answer depends only on rbGoogleWeb, and everything else counts as Google classic.
QString TfrmOptions::EngineChosen() const
{
    if (rbDeepL->isChecked())
        return EngineIds::DeepL;
    if (rbLibreTranslate->isChecked())
        return EngineIds::LibreTranslate;
    if (rbModelServer->isChecked())
        return EngineIds::ModelServer;
    return rbGoogleWeb->isChecked() ? EngineIds::GoogleWeb : EngineIds::GoogleClassic;
}

// The fields of the engines with a key or a server: created hidden, shown for the chosen engine.
void TfrmOptions::CreateEngineFields()
{
    rbDeepL = EngineChoice(rgEngine, "rbDeepL", 2, QStringLiteral("DeepL"));
    rbLibreTranslate =
        EngineChoice(rgEngine, "rbLibreTranslate", 3, QStringLiteral("LibreTranslate server"));

    // Keys show as asterisks, like the proxy password.
    labDeepLKey =
        MakeLabel(tsService, "labDeepLKey", 12, 117, 90, 14, QStringLiteral("DeepL key :"));
    // The DeepL, LibreTranslate and model-server fields occupy the same two rows (tops 113 and
    // 140) as the Google client field. They overlap, and ShowEngineFields leaves only one engine's
    // set visible.
    edtDeepLKey = Make<QLineEdit>(tsService, "edtDeepLKey", 110, 113, 307, 22);
    MakeSecret(edtDeepLKey);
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
    MakeSecret(edtServerKey);
    // The warning sits under the address row, at 138 with a height of 28, so two wrapped lines fit
    // above the Check button at 167.
    labServerWarning = Make<QLabel>(tsService, "labServerWarning", 12, 138, 405, 28);
    labServerWarning->setText(
        QStringLiteral("The text would travel unencrypted to another computer: prefer an https:// "
                       "address."));
    labServerWarning->setWordWrap(true);
    labServerWarning->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    CreateModelServerFields();
    // Runs after CreateModelServerFields because it sets the visibility of every engine's fields,
    // the model-server ones included. Until it runs, all the overlapping sets would show together.
    ShowEngineFields();
}

// A model server's fields: where it is and its key on the first row, the model on the second.
void TfrmOptions::CreateModelServerFields()
{
    // Row 4, the last of the five rows the group is sized for.
    rbModelServer = EngineChoice(rgEngine, "rbModelServer", 4,
                                 QStringLiteral("Model server (Ollama, or OpenAI-compatible)"));
    labModelServerAddress =
        MakeLabel(tsService, "labModelServerAddress", 12, 117, 90, 14, QStringLiteral("Server :"));
    edtModelServerAddress = Make<QLineEdit>(tsService, "edtModelServerAddress", 110, 113, 190, 22);
    edtModelServerAddress->setPlaceholderText(ModelServerService::DefaultAddress);
    labModelServerKey =
        MakeLabel(tsService, "labModelServerKey", 304, 117, 36, 14, QStringLiteral("Key :"));
    edtModelServerKey = Make<QLineEdit>(tsService, "edtModelServerKey", 342, 113, 75, 22);
    MakeSecret(edtModelServerKey);
    labModelName = MakeLabel(tsService, "labModelName", 12, 144, 90, 14, QStringLiteral("Model :"));
    edtModelName = Make<QLineEdit>(tsService, "edtModelName", 110, 140, 307, 22);
    // The models the Check finds drop down below the field; typing narrows them.
    ModelChoices = new QCompleter(QStringList(), edtModelName);
    ModelChoices->setCaseSensitivity(Qt::CaseInsensitive);
    // Matching is case-insensitive and may start anywhere in the name, so typing "base" offers
    // "Model-Base-2".
    ModelChoices->setFilterMode(Qt::MatchContains);
    edtModelName->setCompleter(ModelChoices);
}

// Refills both DeepL lists with texts looked up in the current language, keeping the selected
// position. The entry order matters because PageEngineSettings and SaveServiceSettings convert the
// selected index directly into the enum values.
void TfrmOptions::FillDeepLChoices()
{
    const auto fill = [this](QComboBox* list, const QStringList& keys) {
        // An empty list has index -1, which becomes 0, so the first entry is selected after the
        // first fill.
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
    // Only LibreTranslate counts as "server" here. The model server has its own set of fields.
    const bool server = engine == EngineIds::LibreTranslate;
    const bool modelServer = engine == EngineIds::ModelServer;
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
    // The warning needs both LibreTranslate chosen and an address that IsUnencryptedRemoteAddress
    // accepts. Its visibility follows every edit of the address through the textChanged
    // connection.
    labServerWarning->setVisible(server && IsUnencryptedRemoteAddress(edtServerAddress->text()));
    for (QWidget* field : std::initializer_list<QWidget*>{
             labModelServerAddress, edtModelServerAddress, labModelServerKey, edtModelServerKey,
             labModelName, edtModelName})
        field->setVisible(modelServer);
}

// Takes a snapshot of the page, with text fields trimmed. An unselected DeepL list (index -1)
// reads as entry 0. The Google base URL is whatever the caller passes, and btnCheckClick passes
// its client's base URL.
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
    settings.ModelServerAddress = edtModelServerAddress->text().trimmed();
    settings.ModelName = edtModelName->text().trimmed();
    settings.ModelServerKey = edtModelServerKey->text().trimmed();
    return settings;
}

// Checks the button of the stored engine. The id matches after trimming and ignoring case, and an
// unknown or empty id selects Google classic.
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
    else if (is(EngineIds::ModelServer))
        chosen = rbModelServer;
    chosen->setChecked(true);
    edtGoogleClient->setText(Params.GoogleClient);
    edtDeepLKey->setText(Params.DeepLKey);
    // The stored names are converted to enum values, whose integers are the list positions
    // FillDeepLChoices fills in.
    cmbDeepLEnglish->setCurrentIndex(int(DeepLEnglishFromName(Params.DeepLEnglish)));
    cmbDeepLFormality->setCurrentIndex(int(DeepLFormalityFromName(Params.DeepLFormality)));
    edtServerAddress->setText(Params.ServerAddress);
    edtServerKey->setText(Params.ServerKey);
    edtModelServerAddress->setText(Params.ModelServerAddress);
    edtModelServerKey->setText(Params.ModelServerKey);
    edtModelName->setText(Params.ModelName);
    // Called directly because neither checking an already-checked button nor setting unchanged
    // text emits a signal, and the fields' visibility must still match.
    ShowEngineFields();
}

// Saves the DeepL, server and model-server values through WriteServiceKey, trimmed, with empty or
// the enums' first values as defaults. The engine choice and the Google client are saved
// separately by SaveEngineChoice.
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
    WriteServiceKey(ModelServerAddress, edtModelServerAddress->text().trimmed(), QString());
    WriteServiceKey(ModelName, edtModelName->text().trimmed(), QString());
    WriteServiceKey(ModelServerKey, edtModelServerKey->text().trimmed(), QString());
}

void TfrmOptions::SaveEngineChoice()
{
    // With Google classic as the default, choosing it while the key is unset leaves the file
    // unchanged.
    WriteServiceKey(IniKeys::Engine, EngineChosen(), EngineIds::GoogleClassic);
    WriteServiceKey(IniKeys::GoogleClient, edtGoogleClient->text().trimmed(), QString());
}
