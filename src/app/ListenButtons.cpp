/*
 * Puts a Listen button beside each pane, and both share one speaker. The speaker comes from the
 * factory set through SetSpeakerFactory when one is set, else from the system's. A click goes
 * through RunReportingErrors to ButtonClick. The speaker's SpeakingChanged signal drives
 * ShowSpeaking, which keeps only the button of FSpeakingTag pressed.
 */
#include "ListenButtons.h"

#include "ErrorReport.h"
#include "Glyphs.h"
#include "PaneOperations.h"
#include "Speaker.h"

#include <QToolButton>

namespace {

TSpeakerFactory& SpeakerFactory()
{
    // Made at first use; a factory set later serves only TListenButtons made after it.
    static TSpeakerFactory factory;
    return factory;
}

// Beside the pane's other buttons: above the source pane's Open, below the result pane's Print.
QToolButton* MakeListenButton(QWidget* window, const char* name, int tag, int top)
{
    auto* button = new QToolButton(window);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCheckable(true); // pressed while the pane is read aloud
    button->setIcon(GlyphIcon(TGlyph::Listen));
    button->setIconSize(QSize(16, 16));
    button->setToolTip(QStringLiteral("Listen; click again to stop"));
    button->setProperty("Tag", tag);
    // Both buttons share x 491 and a 25-pixel square; only their height in the window differs.
    button->setGeometry(491, top, 25, 25);
    return button;
}

} // namespace

void SetSpeakerFactory(TSpeakerFactory factory)
{
    SpeakerFactory() = std::move(factory);
}

TListenButtons::TListenButtons(QWidget* window, THtmlPane* source, THtmlPane* result,
                               std::function<QString(int tag)> languageOf)
    : QObject(window), FPanes{source, result}, FLanguageOf(std::move(languageOf))
{
    FSpeaker = SpeakerFactory() ? SpeakerFactory()(this) : MakeSystemSpeaker(this);
    FButtons[0] = MakeListenButton(window, "btnListen", 0, 22);
    FButtons[1] = MakeListenButton(window, "btnListen2", 1, 410);
    // Checked once, when the buttons are made: without an engine the buttons stay hidden for the
    // window's life.
    const bool available = FSpeaker->Available();
    for (int tag = 0; tag < 2; ++tag) {
        FButtons[tag]->setVisible(available);
        connect(FButtons[tag], &QToolButton::clicked, this,
                [this, tag] { RunReportingErrors([this, tag] { ButtonClick(tag); }); });
    }
    connect(FSpeaker, &TSpeaker::SpeakingChanged, this, &TListenButtons::ShowSpeaking);
}

QToolButton* TListenButtons::Button(int tag) const
{
    // Any tag other than 0 gives the result pane's button.
    return FButtons[tag == 0 ? 0 : 1];
}

void TListenButtons::ButtonClick(int tag)
{
    // Decided before Stop, which can change Speaking(). A click on the pane being read stops it; a
    // click on the other pane stops it and reads that one instead.
    const bool again = FSpeaker->Speaking() && FSpeakingTag == tag;
    FSpeaker->Stop();
    if (again) {
        ShowSpeaking(false);
        return;
    }
    const QString text = GetPaneText(FPanes[tag]).trimmed();
    if (text.isEmpty()) {
        ShowSpeaking(false);
        return;
    }
    FSpeakingTag = tag;
    FSpeaker->Speak(text, FLanguageOf(tag));
    // Speak may fail to start, so the button is pressed only if Speaking() then holds.
    ShowSpeaking(FSpeaker->Speaking());
}

void TListenButtons::ShowSpeaking(bool speaking)
{
    // Once the speech ends no pane is marked, so no button stays pressed.
    if (!speaking)
        FSpeakingTag = -1;
    for (int tag = 0; tag < 2; ++tag)
        FButtons[tag]->setChecked(speaking && tag == FSpeakingTag);
}

bool TListenButtons::StopSpeaking()
{
    if (!FSpeaker->Speaking())
        return false;
    FSpeaker->Stop();
    ShowSpeaking(false);
    return true;
}
