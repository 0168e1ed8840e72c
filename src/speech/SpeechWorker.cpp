#include "SpeechWorker.h"

#include "VoiceChoice.h"

#include <QTextToSpeech>

QTextToSpeech* TSpeechWorker::Engine()
{
    if (!FEngine) {
        FEngine = new QTextToSpeech(QStringLiteral("speechd"), this);
        // The end of a speech is a return to Ready after it began; a late Ready of the speech
        // stopped for this one is not.
        connect(FEngine, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
            if (state == QTextToSpeech::Speaking)
                FStarted = true;
            else if (state == QTextToSpeech::Error || (state == QTextToSpeech::Ready && FStarted))
                emit Finished(FUtterance);
        });
    }
    return FEngine;
}

void TSpeechWorker::UseVoiceOf(const QString& language)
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

void TSpeechWorker::Speak(int utterance, const QString& text, const QString& language)
{
    Stop();
    FUtterance = utterance;
    FStarted = false;
    UseVoiceOf(language);
    Engine()->say(text);
    if (Engine()->state() == QTextToSpeech::Error)
        emit Finished(utterance);
}

void TSpeechWorker::Stop()
{
    if (FEngine && FEngine->state() == QTextToSpeech::Speaking)
        FEngine->stop();
}
