#pragma once

#include "Speaker.h"

class QThread;
class TSpeechWorker;

// Speech through Qt TextToSpeech's speech-dispatcher engine (espeak-ng voices). The engine lives
// in a thread of its own, created on the first Speak: creating the engine and stopping it wait
// for the speech daemon, which can hang (a daemon whose output module died, no audio device),
// and the window must not hang with it. Whether it speaks is kept here: stopped is stopped for
// the user at once, whatever the daemon does.
class TQtSpeaker : public TSpeaker
{
    Q_OBJECT
public:
    explicit TQtSpeaker(QObject* parent = nullptr);
    ~TQtSpeaker() override;

    bool Available() const override;
    void Speak(const QString& text, const QString& language) override;
    void Stop() override;
    bool Speaking() const override { return FSpeaking; }

private:
    void SetSpeaking(bool speaking);
    void Finished(int utterance);

    QThread* FThread = nullptr;
    TSpeechWorker* FWorker = nullptr;
    int FUtterance = 0; // the number of the speech under way, so a late end of an earlier one
                        // is told apart
    bool FSpeaking = false;
};
