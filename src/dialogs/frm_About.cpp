/*
 * Builds a fixed-size About dialog whose group box holds three centred labels for product, version
 * and notice, with an OK button that accepts it. The constructor lays out the controls and sets up
 * the language resources. FormCreate must follow: it applies the language file, then sets the
 * label texts, then widens each label to fit its text. Escape goes through the OK button, so it
 * ends the dialog the same way OK does.
 */
#include "frm_About.h"

#include "CurrentLanguage.h"
#include "ProgramVersion.h"
#include "Publisher.h"
#include "smlLangRes.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// Each label of the dialog gets a fixed rectangle inside its parent and centred text. Its object
// name is what the IgnoreControls list set in the constructor names.
QLabel* MakeCentredLabel(QWidget* parent, const char* name, int left, int top, int width,
                         int height)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(left, top, width, height);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Where the system's stand-in for Tahoma runs wider, a centred label grows on both sides, up
// to the width of its group box, rather than cut its text.
void WidenToText(QLabel* label)
{
    const int needed = label->sizeHint().width();
    if (needed <= label->width())
        return;
    // The group box keeps 2 pixels clear on each side. For labProduct (left 7, width 336, centre
    // 174) in the 352-wide box, room is 348. A text needing 360 gets width 348 and left qBound(2,
    // 0, 2) = 2. One needing 340 gets left qBound(2, 4, 10) = 4.
    const int room = label->parentWidget()->width() - 4;
    const int width = qMin(needed, room);
    const int centre = label->geometry().center().x();
    label->setGeometry(qBound(2, centre - width / 2, room + 2 - width), label->y(), width,
                       label->height());
}

QFont BoldTahoma(int points)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(points);
    font.setBold(true);
    return font;
}

} // namespace

TfrmAbout::TfrmAbout(QWidget* parent) : TfrmRoot(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(362, 190);

    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setGeometry(146, 164, 75, 25);
    btnOk->setDefault(true);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 8, 352, 145);

    labProduct = MakeCentredLabel(GroupBox1, "labProduct", 7, 25, 336, 21);
    labProduct->setFont(BoldTahoma(12));
    labVer = MakeCentredLabel(GroupBox1, "labVer", 11, 64, 332, 14);
    labVer->setFont(BoldTahoma(9));
    labCopy = MakeCentredLabel(GroupBox1, "labCopy", 11, 116, 332, 14);
    btnOk->setFocus();

    Bind(btnOk, &QPushButton::clicked, &TfrmAbout::accept);

    smlFormLangRes1 = new TsmlFormLangRes(this);
    smlFormLangRes1->setObjectName(QStringLiteral("smlFormLangRes1"));
    smlFormLangRes1->StringProperties = {QStringLiteral("Caption"), QStringLiteral("Hint")};
    smlFormLangRes1->StringsProperties = {QStringLiteral("Tabs")};
    smlFormLangRes1->IgnoreFormCaption = true;
    smlFormLangRes1->IgnoreControls = {QStringLiteral("labProduct"), QStringLiteral("labVer"),
                                       QStringLiteral("labCopy")};
    smlFormLangRes1->SetActive(true);

    smlMsgLangRes1 = new TsmlMsgLangRes(this);
    smlMsgLangRes1->setObjectName(QStringLiteral("smlMsgLangRes1"));
    smlMsgLangRes1->MsgList = {QStringLiteral("strInfomation=Information")};
    smlMsgLangRes1->SetActive(true);
}

void TfrmAbout::FormCreate()
{
    TfrmRoot::FormCreate();
    ApplyLanguage();
    labProduct->setText(QStringLiteral("FREE Ravozuv"));
    labVer->setText(QStringLiteral("Ver ") + ProgramVersion());
    labCopy->setText(Publisher::Notice);
    // Widening runs last, because sizeHint measures the text and font set just above.
    for (QLabel* label : {labProduct, labVer, labCopy})
        WidenToText(label);
}

void TfrmAbout::ApplyLanguage()
{
    smlFormLangRes1->SetLangFileName(CurrentLangFile);
    smlMsgLangRes1->SetLangFileName(CurrentLangFile);
}

void TfrmAbout::keyPressEvent(QKeyEvent* event)
{
    // Escape presses OK.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Clicking the button, instead of calling accept here, keeps one route to closing: the
        // clicked signal bound in the constructor.
        btnOk->click();
        return;
    }
    TfrmRoot::keyPressEvent(event);
}
