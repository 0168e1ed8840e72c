/*
 * Keeps one translation's requests. SubmitAll sends one request for each batch the engine forms
 * and keys it in FPending by the client's request id. Take matches each answer to its batch, then
 * either re-sends the batch on a retry or writes its translations into FTranslated by chunk index.
 * The translation is complete when FPending is empty, and Joined then puts the translations back
 * between the split's gaps. PlanTranslation and FailedTranslation are the steps shared before any
 * request goes out.
 */
#include "TranslationBatches.h"

#include "TranslationText.h"

TTranslationBatches::TTranslationBatches(THttpClient& http, const TEngine& engine,
                                         const TLanguagePair& languages, TTextSplit split)
    : FHttp(http), FEngine(engine), FLanguages(languages), FSplit(std::move(split))
{
    // Sized to the chunk count up front, so Take can write each chunk's translation at its own
    // index whatever order the answers arrive in.
    FTranslated.resize(FSplit.Chunks.size());
}

void TTranslationBatches::SubmitAll()
{
    const QList<QList<int>> batches = FEngine.Batches(FSplit.Chunks);
    FBatchCount = int(batches.size());
    for (const QList<int>& indices : batches)
        Send(TBatch{indices, 0});
}

void TTranslationBatches::Send(const TBatch& batch)
{
    QStringList chunks;
    for (int index : batch.ChunkIndices)
        chunks.append(FSplit.Chunks.at(index));
    FPending.emplace(FHttp.Submit(FEngine.Request(chunks, FLanguages, batch.Attempt)), batch);
}

std::optional<TTranslationFailure> TTranslationBatches::Take(THttpClient::TRequestId id,
                                                             const THttpAnswer& answer)
{
    const auto found = FPending.find(id);
    if (found == FPending.end())
        return std::nullopt;
    // Copied before erase, which invalidates found.
    TBatch batch = found->second;
    FPending.erase(found);
    const int count = int(batch.ChunkIndices.size());
    const TEngineReading reading = FEngine.Read(answer, count, batch.Attempt);
    if (reading.Retry) {
        // A retry goes out under a new request id with the next attempt number, so IsComplete
        // stays false until that request is answered.
        ++batch.Attempt;
        Send(batch);
        return std::nullopt;
    }
    if (reading.Failure)
        return reading.Failure;
    // Each chunk needs exactly one text; any other count ends the whole translation as Unreadable,
    // carrying the answer's status.
    if (reading.Texts.size() != count) {
        TTranslationFailure failure;
        failure.Kind = TFailureKind::Unreadable;
        failure.HttpStatus = answer.Status;
        failure.Detail = QStringLiteral("The answer holds %1 translations for %2 texts.")
                             .arg(reading.Texts.size())
                             .arg(count);
        return failure;
    }
    for (int i = 0; i < count; ++i)
        FTranslated[batch.ChunkIndices[i]] = reading.Texts[i];
    FChunksDone += count;
    ++FBatchesDone;
    return std::nullopt;
}

void TTranslationBatches::CancelPending()
{
    for (const auto& [id, batch] : FPending)
        FHttp.Cancel(id);
    FPending.clear();
}

QString TTranslationBatches::Joined() const
{
    // Works on a copy, so FSplit keeps the source gaps and Joined can be called more than once.
    TTextSplit joined = FSplit;
    for (QString& gap : joined.Gaps)
        gap = GapAsTranslation(gap);
    return joined.Join(FTranslated);
}

TTranslationResult FailedTranslation(TFailureKind kind, const QString& detail)
{
    TTranslationFailure failure;
    failure.Kind = kind;
    failure.Detail = detail;
    return TTranslationResult::Failed(failure);
}

TTranslationPlan PlanTranslation(const TEngine& engine, const QString& text,
                                 const TLanguagePair& languages)
{
    TTranslationPlan plan;
    if (auto problem = engine.SettingsProblem()) {
        plan.Immediate = TTranslationResult::Failed(*problem); // nothing goes out
        return plan;
    }
    try {
        plan.Split = SplitText(text, engine.ChunkLimit(languages));
        // No chunks means nothing to send: the result is the split joined with no translations.
        if (plan.Split.Chunks.isEmpty())
            plan.Immediate = TTranslationResult::Success(plan.Split.Join({}));
    } catch (const std::exception& error) {
        plan.Immediate =
            FailedTranslation(TFailureKind::Unreadable, QString::fromLocal8Bit(error.what()));
    }
    return plan;
}
