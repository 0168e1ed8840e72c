#pragma once

#include "Speaker.h"

#include <QPair>
#include <QVector>

// A speaker for the tests: records what it was asked to say, in which language, and how often
// it was stopped; speaks until stopped or until the test lets it finish. Needs no speech engine
// and no audio device.
class TFakeSpeaker : public TSpeaker
{
    Q_OBJECT
public:
    explicit TFakeSpeaker(bool available, QObject* parent = nullptr)
        : TSpeaker(parent), FAvailable(available)
    {}

    bool Available() const override { return FAvailable; }
    void Speak(const QString& text, const QString& language) override
    {
        Stop();
        Spoken.append({text, language});
        FSpeaking = true;
        emit SpeakingChanged(true);
    }
    void Stop() override
    {
        ++StopCalls;
        if (!FSpeaking)
            return;
        FSpeaking = false;
        emit SpeakingChanged(false);
    }
    bool Speaking() const override { return FSpeaking; }

    // The speech comes to its end by itself.
    void Finish()
    {
        FSpeaking = false;
        emit SpeakingChanged(false);
    }

    QVector<QPair<QString, QString>> Spoken; // text and language, in order
    int StopCalls = 0;

private:
    bool FAvailable;
    bool FSpeaking = false;
};
