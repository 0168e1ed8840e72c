#pragma once

#include "Speaker.h"

#include <QHash>
#include <QVoice>

class QTextToSpeech;

// Speech through Qt TextToSpeech's speech-dispatcher engine (espeak-ng voices). The engine is
// created on the first Speak: creating it starts the speech daemon.
class TQtSpeaker : public TSpeaker
{
    Q_OBJECT
public:
    explicit TQtSpeaker(QObject* parent = nullptr);

    bool Available() const override;
    void Speak(const QString& text, const QString& language) override;
    void Stop() override;
    bool Speaking() const override { return FSpeaking; }

private:
    QTextToSpeech* Engine();
    void SetSpeaking(bool speaking);
    // Sets the voice of the language, found once by name among the engine's voices.
    void UseVoiceOf(const QString& language);

    QTextToSpeech* FEngine = nullptr;
    QHash<QString, QVoice> FVoices;
    bool FSpeaking = false;
};
