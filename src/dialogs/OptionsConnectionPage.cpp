// The Connection page of the Options dialog: the proxy server.
#include "OptionsControls.h"
#include "Params.h"
#include "frm_Options.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

using namespace OptionsControls;

// Builds the Connection tab: a group with the two proxy choices and four fields, each at a fixed
// position. Both radio buttons are connected to rbNoProxyClick, which decides from which button is
// checked, not from the signal that called it.
void TfrmOptions::CreateConnectionPage()
{
    tsConnection = new QWidget;
    tsConnection->setObjectName(QStringLiteral("tsConnection"));
    PageControl1->addTab(tsConnection, QStringLiteral("Connection"));
    rgProxySettings = Make<QGroupBox>(tsConnection, "rgProxySettings", 10, 7, 407, 178);
    rgProxySettings->setTitle(QStringLiteral("Proxy Settings"));
    rbNoProxy = Make<QRadioButton>(rgProxySettings, "rbNoProxy", 29, 32, 218, 17);
    rbNoProxy->setText(QStringLiteral("No Proxy (direct connection)"));
    // The page starts on a direct connection, so one of the two choices is already checked before
    // any stored settings are shown.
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
    // Only the password field hides its characters. The address, port and user name show as typed.
    MakeSecret(edtPassword);

    // A radio button becoming checked, by a click or from code, sets the fields.
    Bind(rbNoProxy, &QRadioButton::toggled, &TfrmOptions::rbNoProxyClick);
    Bind(rbManuallyProxy, &QRadioButton::toggled, &TfrmOptions::rbNoProxyClick);
}

// Loads the proxy choice from Params. With NoProxy the four fields are emptied rather than filled,
// so stored proxy values are neither shown nor kept on the page.
void TfrmOptions::ShowConnectionSettings()
{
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
    // Called directly because setChecked emits toggled only when the state changes. If the button
    // was already checked, the fields' read-only state would otherwise stay as it was.
    rbNoProxyClick();
}

// With no proxy the four fields become read-only in the button colour. With manual settings they
// become editable with the normal base colour.
void TfrmOptions::rbNoProxyClick()
{
    // Read-only fields still take the focus and let their text be selected and copied.
    if (rbNoProxy->isChecked())
        for (QLineEdit* field : {edtAddress, edtPort, edtUserName, edtPassword})
            SetFieldState(field, true);
    // These are two separate tests, not if/else, so when neither button is checked the fields keep
    // their current state.
    if (rbManuallyProxy->isChecked())
        for (QLineEdit* field : {edtAddress, edtPort, edtUserName, edtPassword})
            SetFieldState(field, false);
}
