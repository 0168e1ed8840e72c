#include "TranslationBatches.h"

#include "TranslationText.h"

#include <algorithm>

namespace {

TTranslationFailure Unreadable(int status, const QString& detail)
{
    TTranslationFailure failure;
    failure.Kind = TFailureKind::Unreadable;
    failure.HttpStatus = status;
    failure.Detail = detail;
    return failure;
}

} // namespace

TTranslationBatches::TTranslationBatches(THttpClient& http, const TEngine& engine,
                                         const TLanguagePair& languages, TTextSplit split,
                                         const TTextLimits& limits)
    : FHttp(http), FEngine(engine), FLanguages(languages), FSplit(std::move(split)),
      FBudget(limits), FMaxInFlight(std::clamp(engine.MaxInFlight(), 1, THttpClient::MaxInFlight))
{
    FTranslated.resize(FSplit.Chunks.size());
}

void TTranslationBatches::SubmitAll()
{
    const QList<QList<int>> batches = FEngine.Batches(FSplit.Chunks);
    FBatchCount = int(batches.size());
    for (const QList<int>& indices : batches)
        FWaiting.push_back(TBatch{indices, 0});
    SendWaiting();
}

void TTranslationBatches::SendWaiting()
{
    while (!FWaiting.empty() && int(FPending.size()) < FMaxInFlight) {
        Send(FWaiting.front());
        FWaiting.pop_front();
    }
}

void TTranslationBatches::Send(const TBatch& batch)
{
    QStringList chunks;
    for (int index : batch.ChunkIndices)
        chunks.append(FSplit.Chunks.at(index));
    THttpRequest request = FEngine.Request(chunks, FLanguages, batch.Attempt);
    FBudget.Bound(request, chunks); // the text's limits: answer size, deadline
    FPending.emplace(FHttp.Submit(request), batch);
}

std::optional<TTranslationFailure> TTranslationBatches::Take(THttpClient::TRequestId id,
                                                             const THttpAnswer& answer)
{
    const auto found = FPending.find(id);
    if (found == FPending.end())
        return std::nullopt;
    TBatch batch = found->second;
    FPending.erase(found);
    const int count = int(batch.ChunkIndices.size());
    if (auto failure = FBudget.Take(answer)) // the text's limits: all answers, deadline
        return failure;
    const TEngineReading reading = FEngine.Read(answer, count, batch.Attempt);
    if (reading.Retry) {
        ++batch.Attempt;
        FWaiting.push_front(batch);
        SendWaiting();
        return std::nullopt;
    }
    if (reading.Failure)
        return reading.Failure;
    if (reading.Texts.size() != count)
        return Unreadable(answer.Status,
                          QStringLiteral("The answer holds %1 translations for %2 texts.")
                              .arg(reading.Texts.size())
                              .arg(count));
    for (int i = 0; i < count; ++i) {
        if (reading.Texts[i].isEmpty()) // a chunk is never empty: a lost piece, not a translation
            return Unreadable(answer.Status,
                              QStringLiteral("The answer holds no text for piece %1 of %2.")
                                  .arg(batch.ChunkIndices[i] + 1)
                                  .arg(FSplit.Chunks.size()));
        FTranslated[batch.ChunkIndices[i]] = reading.Texts[i];
    }
    FChunksDone += count;
    ++FBatchesDone;
    SendWaiting();
    return std::nullopt;
}

void TTranslationBatches::CancelPending()
{
    for (const auto& [id, batch] : FPending)
        FHttp.Cancel(id);
    FPending.clear();
    FWaiting.clear();
}

QString TTranslationBatches::Joined() const
{
    if (FEngine.TextForm() != TTextForm::Designed)
        return FSplit.Join(FTranslated);
    TTextSplit joined = FSplit;
    for (QString& gap : joined.Gaps)
        gap = GapAsTranslation(gap);
    return joined.Join(FTranslated);
}

TTranslationResult FailedTranslation(TFailureKind kind, const QString& detail,
                                     TFailureSetting setting)
{
    TTranslationFailure failure;
    failure.Kind = kind;
    failure.Detail = detail;
    failure.Setting = setting;
    return TTranslationResult::Failed(failure);
}

QStringList TranslationSecrets(const THttpClient& http, const TEngine& engine)
{
    return engine.Secrets() + QStringList{http.Proxy.Password};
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
        const TChunkLimit limit = engine.ChunkLimit(languages);
        if (limit.Budget < MinChunkBudget) {
            plan.Immediate = FailedTranslation(
                TFailureKind::Misconfigured,
                QStringLiteral("The service's address leaves %1 bytes of a request for the text; "
                               "at least %2 are needed.")
                    .arg(limit.Budget)
                    .arg(MinChunkBudget),
                TFailureSetting::ServiceAddress);
            return plan;
        }
        plan.Split = SplitText(text, limit);
        if (plan.Split.Chunks.isEmpty())
            plan.Immediate = TTranslationResult::Success(plan.Split.Join({}));
    } catch (const std::exception& error) {
        plan.Immediate =
            FailedTranslation(TFailureKind::Unreadable, QString::fromLocal8Bit(error.what()));
    }
    return plan;
}
