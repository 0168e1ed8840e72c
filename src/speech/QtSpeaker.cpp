#include "QtSpeaker.h"

#include "VoiceChoice.h"

#include <QTextToSpeech>

namespace {

const QString EngineName = QStringLiteral("speechd");

} // namespace

TQtSpeaker::TQtSpeaker(QObject* parent) : TSpeaker(parent) {}

bool TQtSpeaker::Available() const
{
    return QTextToSpeech::availableEngines().contains(EngineName);
}

QTextToSpeech* TQtSpeaker::Engine()
{
    if (!FEngine) {
        FEngine = new QTextToSpeech(EngineName, this);
        connect(FEngine, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
            if (state == QTextToSpeech::Ready || state == QTextToSpeech::Error)
                SetSpeaking(false);
        });
    }
    return FEngine;
}

void TQtSpeaker::UseVoiceOf(const QString& language)
{
    QTextToSpeech* engine = Engine();
    if (!FVoices.contains(language)) {
        // Qt 6.4 lists the voices of the current locale only: gather those of every locale of
        // the language.
        QList<QVoice> voices;
        QVector<TVoiceName> names;
        for (const QLocale& locale : engine->availableLocales()) {
            if (locale.name().section(QLatin1Char('_'), 0, 0) != language)
                continue;
            engine->setLocale(locale);
            for (const QVoice& voice : engine->availableVoices()) {
                voices.append(voice);
                names.append(TVoiceName{voice.name(), voice.locale().name()});
            }
        }
        const int chosen = ChooseVoice(names, language);
        FVoices.insert(language, chosen >= 0 ? voices[chosen] : QVoice());
    }
    const QVoice voice = FVoices.value(language);
    if (voice.name().isEmpty()) {
        engine->setLocale(QLocale(language));
        return;
    }
    engine->setLocale(voice.locale());
    engine->setVoice(voice);
}

void TQtSpeaker::Speak(const QString& text, const QString& language)
{
    if (!Available())
        return;
    Stop();
    UseVoiceOf(language);
    Engine()->say(text);
    SetSpeaking(Engine()->state() != QTextToSpeech::Error);
}

void TQtSpeaker::Stop()
{
    if (FEngine && FSpeaking)
        FEngine->stop();
    // Without an audio device the engine may stay in its speaking state: the speech is over for
    // the user once stopped.
    SetSpeaking(false);
}

void TQtSpeaker::SetSpeaking(bool speaking)
{
    if (FSpeaking == speaking)
        return;
    FSpeaking = speaking;
    emit SpeakingChanged(speaking);
}
