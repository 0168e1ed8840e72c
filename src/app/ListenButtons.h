#pragma once

#include <QObject>
#include <functional>

class QToolButton;
class QWidget;
class THtmlPane;
class TSpeaker;

// Makes the speaker of the program; tests install one of their own, an empty function
// restores the system's (Qt TextToSpeech).
using TSpeakerFactory = std::function<TSpeaker*(QObject* parent)>;
void SetSpeakerFactory(TSpeakerFactory factory);

// Listen: a button beside each pane (btnListen by the source pane, btnListen2 by the result
// pane, Tag 0 and 1) reads the pane's text aloud in the voice of its language; a second click,
// or Escape in the window, stops it. Without a speech engine the buttons stay hidden.
class TListenButtons : public QObject
{
    Q_OBJECT
public:
    // languageOf gives the language ("en", "fr") of the pane with the tag, as the direction says.
    TListenButtons(QWidget* window, THtmlPane* source, THtmlPane* result,
                   std::function<QString(int tag)> languageOf);

    QToolButton* Button(int tag) const;
    TSpeaker* Speaker() const { return FSpeaker; }
    // Ends the speech; false when nothing was being spoken.
    bool StopSpeaking();

private:
    void ButtonClick(int tag);
    void ShowSpeaking(bool speaking);

    THtmlPane* FPanes[2];
    QToolButton* FButtons[2];
    TSpeaker* FSpeaker;
    std::function<QString(int)> FLanguageOf;
    int FSpeakingTag = -1; // the pane being read aloud
};
