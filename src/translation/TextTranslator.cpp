#include "TextTranslator.h"

#include "TranslationText.h"

#include <map>

namespace {

TTranslationFailure Unreadable(int status, const QString& detail)
{
    TTranslationFailure failure;
    failure.Kind = TFailureKind::Unreadable;
    failure.HttpStatus = status;
    failure.Detail = detail;
    return failure;
}

// One request of a translation: which chunks it carries and how often it was sent again.
struct TBatch
{
    QList<int> ChunkIndices;
    int Attempt = 0;
};

class TRun
{
public:
    TRun(THttpClient& http, const TEngine& engine, const TLanguagePair& languages,
         const TTextSplit& split, const TTranslationProgress& progress, const TTextLimits& limits)
        : FHttp(http), FEngine(engine), FLanguages(languages), FSplit(split), FProgress(progress),
          FBudget(limits), FTranslated(split.Chunks.size())
    {}

    TTranslationResult Run()
    {
        for (const QList<int>& indices : FEngine.Batches(FSplit.Chunks))
            Send(TBatch{indices, 0});
        THttpClient::TRequestId id = 0;
        THttpAnswer answer;
        while (FHttp.WaitForAnswer(id, answer)) {
            if (answer.Failure && answer.Failure->Kind == TFailureKind::Cancelled)
                return TTranslationResult::Failed(*answer.Failure); // the client may be gone
            const auto found = FPending.find(id);
            if (found == FPending.end())
                continue;
            const TBatch batch = found->second;
            FPending.erase(found);
            if (auto failure = Take(batch, answer)) {
                FHttp.Abandon();
                while (FHttp.WaitForAnswer(id, answer)) {
                }
                return TTranslationResult::Failed(*failure);
            }
        }
        QStringList pieces;
        for (const QString& piece : FTranslated)
            pieces.append(piece);
        if (FEngine.TextForm() != TTextForm::Designed)
            return TTranslationResult::Success(FSplit.Join(pieces));
        TTextSplit joined = FSplit;
        for (QString& gap : joined.Gaps)
            gap = GapAsTranslation(gap);
        return TTranslationResult::Success(joined.Join(pieces));
    }

private:
    void Send(const TBatch& batch)
    {
        QStringList chunks;
        for (int index : batch.ChunkIndices)
            chunks.append(FSplit.Chunks.at(index));
        THttpRequest request = FEngine.Request(chunks, FLanguages, batch.Attempt);
        FBudget.Bound(request, chunks); // the text's limits: answer size, deadline
        FPending.emplace(FHttp.Submit(request), batch);
    }

    // Takes one answer in; the failure that ends the translation, if any.
    std::optional<TTranslationFailure> Take(TBatch batch, const THttpAnswer& answer)
    {
        const int count = int(batch.ChunkIndices.size());
        if (auto failure = FBudget.Take(answer)) // the text's limits: all answers, deadline
            return failure;
        const TEngineReading reading = FEngine.Read(answer, count, batch.Attempt);
        if (reading.Retry) {
            ++batch.Attempt;
            Send(batch);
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
            if (reading.Texts[i].isEmpty())
                return Unreadable(answer.Status,
                                  QStringLiteral("The answer holds no text for piece %1 of %2.")
                                      .arg(batch.ChunkIndices[i] + 1)
                                      .arg(FSplit.Chunks.size()));
            FTranslated[batch.ChunkIndices[i]] = reading.Texts[i];
        }
        FDone += count;
        if (FProgress)
            FProgress(FDone, int(FSplit.Chunks.size()));
        return std::nullopt;
    }

    THttpClient& FHttp;
    const TEngine& FEngine;
    const TLanguagePair& FLanguages;
    const TTextSplit& FSplit;
    const TTranslationProgress& FProgress;
    TTextBudget FBudget;
    QList<QString> FTranslated;
    std::map<THttpClient::TRequestId, TBatch> FPending;
    int FDone = 0;
};

TTranslationResult Failure(TFailureKind kind, const QString& detail,
                           TFailureSetting setting = TFailureSetting::Unknown)
{
    TTranslationFailure failure;
    failure.Kind = kind;
    failure.Detail = detail;
    failure.Setting = setting;
    return TTranslationResult::Failed(failure);
}

} // namespace

TTranslationResult TranslateText(THttpClient& http, const TEngine& engine, const QString& text,
                                 const TLanguagePair& languages,
                                 const TTranslationProgress& progress, const TTextLimits& limits)
{
    const THttpClient::TBusyScope busy(http);
    if (!busy.Acquired())
        return Failure(TFailureKind::Busy, HttpMessages::Busy);
    if (auto problem = engine.SettingsProblem())
        return TTranslationResult::Failed(*problem); // nothing goes out
    const QStringList secrets = engine.Secrets() + QStringList{http.Proxy.Password};
    try {
        const TChunkLimit limit = engine.ChunkLimit(languages);
        if (limit.Budget < MinChunkBudget) {
            return Failure(TFailureKind::Misconfigured,
                           QStringLiteral("The service's address leaves %1 bytes of a request for "
                                          "the text; at least %2 are needed.")
                               .arg(limit.Budget)
                               .arg(MinChunkBudget),
                           TFailureSetting::ServiceAddress);
        }
        const TTextSplit split = SplitText(text, limit);
        if (split.Chunks.isEmpty())
            return TTranslationResult::Success(split.Join({}));
        const TTranslationResult result =
            TRun(http, engine, languages, split, progress, limits).Run();
        if (result.Ok())
            return result;
        return TTranslationResult::Failed(WithoutSecrets(result.Failure(), secrets));
    } catch (const std::exception& error) {
        return Failure(TFailureKind::Unreadable, QString::fromLocal8Bit(error.what()));
    }
}
