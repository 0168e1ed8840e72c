#pragma once

#include <QHash>
#include <QObject>
#include <QVoice>

class QTextToSpeech;

// The speech engine on the speech thread: says a text in the voice of its language and tells
// when that speech has ended. Used by TQtSpeaker only.
class TSpeechWorker : public QObject
{
    Q_OBJECT
public:
    void Speak(int utterance, const QString& text, const QString& language);
    void Stop();

signals:
    void Finished(int utterance);

private:
    QTextToSpeech* Engine();
    // Sets the voice of the language, found once by name among the engine's voices.
    void UseVoiceOf(const QString& language);

    QTextToSpeech* FEngine = nullptr;
    QHash<QString, QVoice> FVoices;
    int FUtterance = 0;
    bool FStarted = false; // the engine has begun to say the current speech
};
