#pragma once

#include <QObject>
#include <QString>

// Reads a text aloud. The windows speak through this interface only, so the tests give them a
// speaker of their own and never need a speech engine or an audio device.
class TSpeaker : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether a speech engine is there; without one the program offers no Listen.
    virtual bool Available() const = 0;
    // Speaks the text in a voice of its language ("en", "fr"), ending what was being spoken.
    virtual void Speak(const QString& text, const QString& language) = 0;
    // Ends the speech at once; nothing when there is none.
    virtual void Stop() = 0;
    virtual bool Speaking() const = 0;

signals:
    // Speech began, or ended: finished, stopped or failed.
    void SpeakingChanged(bool speaking);
};

// The speaker of the system: Qt TextToSpeech with the speech-dispatcher engine when the program
// was built with it, else one that is never available. The engine is started on the first
// Speak, not here.
TSpeaker* MakeSystemSpeaker(QObject* parent);
