/*
 * Builds the pop-up's widgets and language components once, then changes only what each Show call
 * names: the source heading, the clipboard notice, the progress bar, the translation or failure
 * text, the dictionary entry and the engine's name. The translation, a failure and the
 * nothing-to-translate message all end in ShowResultText, which re-enables the text, sets its
 * colour and, if the window is already visible, runs Relayout again. PlaceByPointer stores the
 * pointer and screens that every later Relayout places the window by, so it has to come before the
 * window is shown. closeEvent emits Closed whichever way the window is closed.
 */
#include "frm_Popup.h"

#include "CurrentLanguage.h"
#include "PopupLayout.h"
#include "smlLangRes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The heading holds at most this much of the source text.
constexpr int SourceLines = 3;
constexpr int SourceCharacters = 240;

// Plain text, so the source and a service's words show as typed and never as markup; the object
// name is what the form language component's IgnoreControls refers to.
QLabel* MakeTextLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// The English caption stands until the form language component, which goes by the object name,
// replaces it; with autoDefault off, a focused button does not become the default one.
QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption)
{
    auto* button = new QPushButton(QLatin1String(caption), parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

// A frameless Qt::Tool window kept above the others; WA_DeleteOnClose makes every close delete the
// pop-up, so whoever holds a pointer to it drops that pointer on Closed.
TfrmPopup::TfrmPopup(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmPopup"));
    setWindowTitle(QStringLiteral("Ravozuv"));
    setAttribute(Qt::WA_DeleteOnClose);
    CreateControls();
    CreateLanguageComponents();
}

// The loop at the end adds the widgets to the column from top to bottom in its order; the notice,
// progress bar, entry and Listen start hidden, and Copy and Listen start disabled until
// ShowTranslation.
void TfrmPopup::CreateControls()
{
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(10, 8, 10, 8);
    labSource = MakeTextLabel(this, "labSource");
    QFont small = labSource->font();
    small.setItalic(true);
    labSource->setFont(small);
    labSource->setForegroundRole(QPalette::PlaceholderText);
    labNotice = MakeTextLabel(this, "labNotice");
    labNotice->hide();
    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setFormat(QStringLiteral("%v / %m"));
    pbProgress->hide();
    labTranslation = MakeTextLabel(this, "labTranslation");
    labTranslation->setTextInteractionFlags(Qt::TextSelectableByMouse);
    labTranslation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The translation label sits in a borderless scroll area that resizes it to its width; with no
    // horizontal bar, word wrap takes all overflow, and Relayout's minimum height sets how much
    // shows before it scrolls.
    sbTranslation = new QScrollArea(this);
    sbTranslation->setObjectName(QStringLiteral("sbTranslation"));
    sbTranslation->setWidget(labTranslation);
    sbTranslation->setWidgetResizable(true);
    sbTranslation->setFrameShape(QFrame::NoFrame);
    sbTranslation->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    labEntry = MakeTextLabel(this, "labEntry");
    labEntry->setTextFormat(Qt::RichText); // made by the dictionary's formatter, text escaped
    labEntry->setTextInteractionFlags(Qt::TextSelectableByMouse);
    labEntry->hide();
    labEngine = MakeTextLabel(this, "labEngine");
    // The engine's name stays on one line and, with stretch 1 in the button row, takes the free
    // room to the left of the buttons.
    labEngine->setWordWrap(false);

    btnCopy = MakeButton(this, "btnCopy", "Copy");
    btnListen = MakeButton(this, "btnListen", "Listen");
    btnListen->hide();
    btnOpen = MakeButton(this, "btnOpen", "Open in window");
    btnClose = MakeButton(this, "btnClose", "Close");
    btnCopy->setEnabled(false);
    btnListen->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(labEngine, 1);
    for (QPushButton* button : {btnCopy, btnListen, btnOpen, btnClose})
        buttons->addWidget(button);
    for (QWidget* part :
         std::initializer_list<QWidget*>{labSource, labNotice, pbProgress, sbTranslation, labEntry})
        frame->addWidget(part);
    frame->addLayout(buttons);

    connect(btnCopy, &QPushButton::clicked, this, &TfrmPopup::btnCopyClick);
    connect(btnListen, &QPushButton::clicked, this, &TfrmPopup::ListenClicked);
    connect(btnOpen, &QPushButton::clicked, this, &TfrmPopup::OpenClicked);
    // Close goes through close(), as Escape and losing the focus do, so closeEvent emits Closed
    // for each of them.
    connect(btnClose, &QPushButton::clicked, this, &TfrmPopup::close);
}

void TfrmPopup::CreateLanguageComponents()
{
    smlFormLangRes1 = new TsmlFormLangRes(this);
    smlFormLangRes1->setObjectName(QStringLiteral("smlFormLangRes1"));
    // The caption is kept, and the listed controls, whose texts the Show calls set at run time,
    // are not overwritten from the language file.
    smlFormLangRes1->IgnoreFormCaption = true;
    smlFormLangRes1->IgnoreControls = {
        QStringLiteral("labSource"),      QStringLiteral("labNotice"),
        QStringLiteral("pbProgress"),     QStringLiteral("sbTranslation"),
        QStringLiteral("labTranslation"), QStringLiteral("labEngine"),
        QStringLiteral("labEntry")};
    smlFormLangRes1->SetActive(true);

    smlMsgLangRes1 = new TsmlMsgLangRes(this);
    smlMsgLangRes1->setObjectName(QStringLiteral("smlMsgLangRes1"));
    // English defaults as "key=text" entries; these four are the keys Message asks for in this
    // file.
    smlMsgLangRes1->MsgList = {
        QStringLiteral("strReadingSelection=Reading the selection…"),
        QStringLiteral("strTranslating=Translating…"),
        QStringLiteral("strFromClipboard=Nothing was selected: this is the clipboard's text."),
        QStringLiteral("strNothingToTranslate=Nothing to translate: select a text, or copy one, "
                       "then try again.")};
    smlMsgLangRes1->SetActive(true);
}

void TfrmPopup::ApplyLanguage()
{
    smlFormLangRes1->SetLangFileName(CurrentLangFile);
    smlMsgLangRes1->SetLangFileName(CurrentLangFile);
}

QString TfrmPopup::Message(const char* key) const
{
    return smlMsgLangRes1->LookupMessage(QLatin1String(key));
}

void TfrmPopup::ShowReadingSelection()
{
    labSource->setText(Message("strReadingSelection"));
}

void TfrmPopup::ShowNothingToTranslate()
{
    // This case shows no source, and the message takes the failure colour.
    labSource->hide();
    ShowResultText(Message("strNothingToTranslate"), true);
}

void TfrmPopup::ShowSource(const QString& text, bool fromClipboard)
{
    labSource->setText(PopupLayout::FirstLines(text, SourceLines, SourceCharacters));
    // The notice text is refreshed on every call but shown only for clipboard text.
    labNotice->setText(Message("strFromClipboard"));
    labNotice->setVisible(fromClipboard);
    // The translation area reads "Translating…" and stays disabled, greyed, until ShowResultText
    // enables it again.
    labTranslation->setText(Message("strTranslating"));
    labTranslation->setEnabled(false);
}

void TfrmPopup::ShowProgress(int done, int total)
{
    // One request is over too soon to show.
    pbProgress->setVisible(total > 1);
    // With done 2 and total 5 the bar shows "2 / 5"; a total of 1 or less keeps it hidden.
    pbProgress->setRange(0, total);
    pbProgress->setValue(done);
}

void TfrmPopup::ShowTranslation(const QString& translation, const QString& engineName)
{
    // Copy and Translation() read this copy rather than the label's text.
    FTranslation = translation;
    labEngine->setText(engineName);
    ShowResultText(translation, false);
    btnCopy->setEnabled(true);
    // Copy is enabled even for an empty translation; Listen only when there is text to speak.
    btnListen->setEnabled(!translation.isEmpty());
}

void TfrmPopup::ShowEntry(const QString& entryHtml)
{
    labEntry->setText(entryHtml);
    labEntry->setVisible(!entryHtml.isEmpty());
}

void TfrmPopup::ShowFailure(const QString& causeAndRemedy, const QString& technical,
                            const QString& engineName)
{
    labEngine->setText(engineName);
    ShowResultText(causeAndRemedy, true);
    labTranslation->setToolTip(technical);
}

void TfrmPopup::ShowResultText(const QString& text, bool failure)
{
    // Any result ends the progress display.
    pbProgress->hide();
    labTranslation->setEnabled(true);
    labTranslation->setText(text);
    // An empty style sheet puts the default colour back after an earlier failure.
    labTranslation->setStyleSheet(failure ? QStringLiteral("color: #a01010;") : QString());
    // Before the window is shown there is no relayout here; PlaceByPointer sizes it then.
    if (isVisible())
        Relayout(); // grows, still inside the screen, when the text needs more room
}

void TfrmPopup::SetListenAvailable(bool available)
{
    btnListen->setVisible(available);
}

// Stores the pointer and screens so that each later Relayout, after a longer result, places the
// window by the same point.
void TfrmPopup::PlaceByPointer(const QPoint& pointer, const QList<QRect>& screens)
{
    FPointer = pointer;
    FScreens = screens;
    Relayout();
}

void TfrmPopup::Relayout()
{
    // The translation is shown whole up to MaxTranslationHeight, then scrolls.
    const int textWidth = PreferredWidth - 2 * 12;
    const int textHeight = labTranslation->heightForWidth(textWidth);
    // A 500-pixel text gets a 320-pixel area that scrolls; a 100-pixel one is shown whole at 100.
    sbTranslation->setMinimumHeight(qBound(0, textHeight, MaxTranslationHeight));
    // The height follows from the layout's size hint once the minimum is set; Place then fits the
    // rectangle to the pointer's screen.
    const QSize size(PreferredWidth, sizeHint().height());
    setGeometry(PopupLayout::Place(size, FPointer, FScreens));
}

void TfrmPopup::btnCopyClick()
{
    // Into the system clipboard, not the X11 selection.
    QGuiApplication::clipboard()->setText(FTranslation, QClipboard::Clipboard);
}

void TfrmPopup::keyPressEvent(QKeyEvent* event)
{
    // Escape closes at once, through closeEvent like any other close.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Ctrl+C copies the translation, as Copy does (a selection in the text copies itself).
    if (event->matches(QKeySequence::Copy) && btnCopy->isEnabled()) {
        // Clicking the button runs the copy exactly as a mouse click would; with Copy disabled,
        // the key goes on to QWidget.
        btnCopy->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmPopup::closeEvent(QCloseEvent* event)
{
    // Closed is emitted after the base handling; WA_DeleteOnClose deletes the widget only
    // afterwards, so receivers still find it alive.
    QWidget::closeEvent(event);
    emit Closed();
}

// A click elsewhere takes the focus from the pop-up: it closes then, once it has had the focus.
void TfrmPopup::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    // FWasActive keeps a pop-up shown without the focus from being closed by activation changes
    // before it first gets the focus.
    if (isActiveWindow()) {
        FWasActive = true;
        emit Activated();
    } else if (FWasActive && isVisible()) {
        close();
    }
}
