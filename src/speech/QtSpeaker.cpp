#include "QtSpeaker.h"

#include "SpeechWorker.h"

#include <QTextToSpeech>
#include <QThread>

namespace {

// How long the end of the program waits for the speech thread; a daemon that hangs is left
// behind rather than holding the program open.
constexpr unsigned long ThreadEndWaitMs = 2000;

} // namespace

TQtSpeaker::TQtSpeaker(QObject* parent) : TSpeaker(parent) {}

TQtSpeaker::~TQtSpeaker()
{
    if (!FThread)
        return;
    // The daemon would go on speaking for a window that is gone.
    QMetaObject::invokeMethod(FWorker, [worker = FWorker] { worker->Stop(); });
    FThread->quit();
    if (FThread->wait(ThreadEndWaitMs)) {
        delete FWorker;
        delete FThread;
    }
}

bool TQtSpeaker::Available() const
{
    return QTextToSpeech::availableEngines().contains(QStringLiteral("speechd"));
}

void TQtSpeaker::Speak(const QString& text, const QString& language)
{
    if (!Available())
        return;
    Stop();
    if (!FThread) {
        FThread = new QThread; // not a child: it may outlive this speaker, see the destructor
        FThread->setObjectName(QStringLiteral("Speech"));
        FWorker = new TSpeechWorker;
        FWorker->moveToThread(FThread);
        connect(FWorker, &TSpeechWorker::Finished, this, &TQtSpeaker::Finished);
        FThread->start();
    }
    const int utterance = ++FUtterance;
    QMetaObject::invokeMethod(FWorker, [worker = FWorker, utterance, text, language] {
        worker->Speak(utterance, text, language);
    });
    SetSpeaking(true);
}

void TQtSpeaker::Stop()
{
    if (FWorker && FSpeaking)
        QMetaObject::invokeMethod(FWorker, [worker = FWorker] { worker->Stop(); });
    // Without an audio device the engine may stay in its speaking state: the speech is over for
    // the user once stopped.
    SetSpeaking(false);
}

void TQtSpeaker::Finished(int utterance)
{
    if (utterance == FUtterance)
        SetSpeaking(false);
}

void TQtSpeaker::SetSpeaking(bool speaking)
{
    if (FSpeaking == speaking)
        return;
    FSpeaking = speaking;
    emit SpeakingChanged(speaking);
}
