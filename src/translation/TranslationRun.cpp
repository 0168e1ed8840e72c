/*
 * Runs one translation from the event loop. Start holds the client busy, plans and submits the
 * batches, and hooks TakeAnswers onto the client's answer-arrived callback. Each TakeAnswers call
 * takes the answers on hand, and End releases everything before emitting Finished. FGeneration
 * changes at every start and every release, so a queued FinishLater or a TakeAnswers loop that
 * outlives its run sees the change and does nothing.
 */
#include "TranslationRun.h"

#include "TranslationBatches.h"

TTranslationRun::TTranslationRun(THttpClient& http, QObject* parent) : QObject(parent), FHttp(http)
{}

TTranslationRun::~TTranslationRun()
{
    Stop();
}

bool TTranslationRun::Start(std::unique_ptr<TEngine> engine, const QString& text,
                            const TLanguagePair& languages)
{
    if (FRunning || !engine)
        return false;
    FEngine = std::move(engine);
    FLanguages = languages;
    FRunning = true;
    ++FGeneration;
    auto busy = std::make_unique<THttpClient::TBusyScope>(FHttp, THttpClient::TBusyInput::Handled);
    // Finished is never emitted from inside Start: early results are queued, and a busy scope that
    // is not kept ends when Start returns.
    if (!busy->Acquired()) {
        FinishLater(FailedTranslation(TFailureKind::Busy, HttpMessages::Busy));
        return true;
    }
    TTranslationPlan plan = PlanTranslation(*FEngine, text, FLanguages);
    if (plan.Immediate) {
        FinishLater(*plan.Immediate);
        return true;
    }
    FBusy = std::move(busy);
    try {
        FBatches = std::make_unique<TTranslationBatches>(FHttp, *FEngine, FLanguages,
                                                         std::move(plan.Split));
        FBatches->SubmitAll();
    } catch (const std::exception& error) {
        Release();
        // Release cleared FRunning and moved FGeneration on. FinishLater captures the new
        // generation, so only FRunning needs restoring for the queued result to be told.
        FRunning = true; // until the failure is told
        FinishLater(
            FailedTranslation(TFailureKind::Unreadable, QString::fromLocal8Bit(error.what())));
        return true;
    }
    FHttp.SetAnswerArrived([this] { TakeAnswers(); });
    emit Progress(0, FBatches->BatchCount());
    return true;
}

void TTranslationRun::FinishLater(const TTranslationResult& result)
{
    const unsigned generation = FGeneration;
    QMetaObject::invokeMethod(
        this,
        [this, result, generation] {
            // A Stop or a new Start before the queued call runs makes it do nothing.
            if (FRunning && generation == FGeneration)
                End(result);
        },
        Qt::QueuedConnection);
}

void TTranslationRun::TakeAnswers()
{
    const unsigned generation = FGeneration;
    THttpClient::TRequestId id = 0;
    THttpAnswer answer;
    while (FRunning && generation == FGeneration && FHttp.TakeAnswer(id, answer)) {
        if (!FBatches->Awaits(id))
            continue;
        const int done = FBatches->BatchesDone();
        std::optional<TTranslationFailure> failure;
        try {
            // An exception from reading an answer becomes an Unreadable failure instead of leaving
            // the client's callback.
            failure = FBatches->Take(id, answer);
        } catch (const std::exception& error) {
            failure =
                FailedTranslation(TFailureKind::Unreadable, QString::fromLocal8Bit(error.what()))
                    .Failure();
        }
        if (failure) {
            End(TTranslationResult::Failed(*failure)); // the others are abandoned
            return;
        }
        if (FBatches->BatchesDone() != done) {
            emit Progress(FBatches->BatchesDone(), FBatches->BatchCount());
            if (!FRunning || generation != FGeneration)
                return; // stopped by a receiver of the signal
        }
        if (FBatches->IsComplete()) {
            End(TTranslationResult::Success(FBatches->Joined()));
            return;
        }
    }
}

void TTranslationRun::End(const TTranslationResult& result)
{
    // Released first, so a receiver of Finished sees IsRunning() false and may Start again; the
    // engine stays.
    Release();
    emit Finished(result);
}

void TTranslationRun::Stop()
{
    if (FRunning)
        Release();
}

void TTranslationRun::Release()
{
    // A client already destroyed is not touched: its requests went with it.
    const bool clientAlive = !FBusy || FBusy->ClientAlive();
    if (FBatches && clientAlive)
        FBatches->CancelPending();
    // FBusy is held whenever the callback has been set.
    if (FBusy && clientAlive)
        FHttp.SetAnswerArrived({});
    FBatches.reset();
    FBusy.reset();
    FRunning = false;
    ++FGeneration;
}
