#pragma once

#include "frm_Root.h"

class QGroupBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class TsmlFormLangRes;
class TsmlMsgLangRes;

// The About dialog: product name, version and the publisher's notice. OK, Escape and the close
// box close it. The three labels keep their texts whatever the language file says.
class TfrmAbout : public TfrmRoot
{
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);

    void FormCreate() override;
    void ApplyLanguage();

    QPushButton* btnOk;
    QGroupBox* GroupBox1;
    QLabel* labProduct;
    QLabel* labVer;
    QLabel* labCopy;
    TsmlFormLangRes* smlFormLangRes1;
    TsmlMsgLangRes* smlMsgLangRes1;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
