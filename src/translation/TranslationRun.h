#pragma once

#include "Engine.h"
#include "HttpClient.h"

#include <QMetaType>
#include <QObject>
#include <memory>

class TTranslationBatches;

// One translation at a time over a client, driven from the event loop: Start returns at once,
// and the caller hears of it through signals while its window goes on handling input. The
// rules are those of TranslateText: the text is split to the engine's limit, the engine's
// batches go out (at most THttpClient::MaxInFlight at once), retries the engine asks for go out
// again, the translations are joined in source order with the text between the chunks, and a
// failure of one request abandons the others and is the result. An engine whose settings
// cannot work gives its SettingsProblem() without sending anything; a client that another
// caller holds busy gives Busy.
//
// The run holds the client busy while it runs (input is not held back). The client must
// outlive the run.
class TTranslationRun : public QObject
{
    Q_OBJECT
public:
    explicit TTranslationRun(THttpClient& http, QObject* parent = nullptr);
    ~TTranslationRun() override; // stops a run under way
    TTranslationRun(const TTranslationRun&) = delete;
    TTranslationRun& operator=(const TTranslationRun&) = delete;

    // Starts translating `text` with `engine`, which the run keeps until the next Start.
    // Returns false, and changes nothing, while a run is under way. Otherwise Finished follows
    // later, from the event loop, unless Stop comes first; Start itself emits only
    // Progress(0, total) once the requests are known.
    bool Start(std::unique_ptr<TEngine> engine, const QString& text,
               const TLanguagePair& languages);

    // Ends the run under way: every request still pending is abandoned and none goes out any
    // more. No signal follows, Finished included. Nothing happens when no run is under way.
    void Stop();

    // From Start until Finished is emitted or Stop is called.
    bool IsRunning() const { return FRunning; }

    // The engine of the last Start, or null; still there while Finished is handled.
    const TEngine* Engine() const { return FEngine.get(); }

signals:
    // Requests answered so far, of how many the text needs (retries are not counted again):
    // Progress(0, n) at the start, then once for each request answered.
    void Progress(int done, int total);
    // The run's end: the whole translation, or what went wrong.
    void Finished(const TTranslationResult& result);

private:
    void TakeAnswers();
    void FinishLater(const TTranslationResult& result);
    void End(const TTranslationResult& result);
    void Release();

    THttpClient& FHttp;
    std::unique_ptr<TEngine> FEngine;
    TLanguagePair FLanguages;
    std::unique_ptr<THttpClient::TBusyScope> FBusy;
    std::unique_ptr<TTranslationBatches> FBatches;
    bool FRunning = false;
    unsigned FGeneration = 0; // a new one at every start and end: late calls see they are late
};

Q_DECLARE_METATYPE(TTranslationResult)
