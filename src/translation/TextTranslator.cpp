/*
 * Translates a text while the caller waits. TranslateText holds the client busy and plans the
 * split, then WaitForTranslation submits every batch and blocks on the client's answers until all
 * are taken or one fails. A failure's reason and detail are masked of the client's and the
 * engine's secrets before they are returned.
 */
#include "TextTranslator.h"

#include "TranslationBatches.h"

namespace {

// Waits for the answers of a translation's requests, one after another.
TTranslationResult WaitForTranslation(THttpClient& http, TTranslationBatches& batches,
                                      const TTranslationProgress& progress)
{
    batches.SubmitAll();
    THttpClient::TRequestId id = 0;
    THttpAnswer answer;
    while (!batches.IsComplete() && http.WaitForAnswer(id, answer)) {
        // A cancelled answer ends the wait at once, with no Abandon and no draining of the other
        // answers.
        if (answer.Failure && answer.Failure->Kind == TFailureKind::Cancelled)
            return TTranslationResult::Failed(*answer.Failure); // the client may be gone
        if (!batches.Awaits(id))
            continue;
        const int done = batches.ChunksDone();
        if (auto failure = batches.Take(id, answer)) {
            // After a failure the remaining requests are abandoned, and their answers are drained
            // until the client has none left to wait for.
            http.Abandon();
            while (http.WaitForAnswer(id, answer)) {
            }
            return TTranslationResult::Failed(*failure);
        }
        // Progress is reported only when chunks were filled in; a retried batch fills none in, so
        // it reports nothing.
        if (progress && batches.ChunksDone() != done)
            progress(batches.ChunksDone(), batches.ChunkCount());
    }
    return TTranslationResult::Success(batches.Joined());
}

} // namespace

TTranslationResult TranslateText(THttpClient& http, const TEngine& engine, const QString& text,
                                 const TLanguagePair& languages,
                                 const TTranslationProgress& progress, const TTextLimits& limits)
{
    const THttpClient::TBusyScope busy(http);
    if (!busy.Acquired())
        return FailedTranslation(TFailureKind::Busy, HttpMessages::Busy);
    TTranslationPlan plan = PlanTranslation(engine, text, languages);
    if (plan.Immediate)
        return *plan.Immediate;
    try {
        TTranslationBatches batches(http, engine, languages, std::move(plan.Split), limits);
        const TTranslationResult result = WaitForTranslation(http, batches, progress);
        if (result.Ok())
            return result;
        return TTranslationResult::Failed(
            WithoutSecrets(result.Failure(), TranslationSecrets(http, engine)));
    } catch (const std::exception& error) {
        return FailedTranslation(TFailureKind::Unreadable, QString::fromLocal8Bit(error.what()));
    }
}
