#include "TextTranslator.h"

#include "TranslationText.h"

#include <algorithm>
#include <deque>
#include <map>

namespace {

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
         const TTextSplit& split, const TTranslationProgress& progress)
        : FHttp(http), FEngine(engine), FLanguages(languages), FSplit(split), FProgress(progress),
          FTranslated(split.Chunks.size()),
          FMaxInFlight(std::clamp(engine.MaxInFlight(), 1, THttpClient::MaxInFlight))
    {}

    TTranslationResult Run()
    {
        for (const QList<int>& indices : FEngine.Batches(FSplit.Chunks))
            FWaiting.push_back(TBatch{indices, 0});
        SendWaiting();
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
            SendWaiting();
        }
        QStringList pieces;
        for (const QString& piece : FTranslated)
            pieces.append(piece);
        TTextSplit joined = FSplit;
        for (QString& gap : joined.Gaps)
            gap = GapAsTranslation(gap);
        return TTranslationResult::Success(joined.Join(pieces));
    }

private:
    // Sends the batches still waiting, as long as the engine allows more requests at once.
    void SendWaiting()
    {
        while (!FWaiting.empty() && int(FPending.size()) < FMaxInFlight) {
            Send(FWaiting.front());
            FWaiting.pop_front();
        }
    }

    void Send(const TBatch& batch)
    {
        QStringList chunks;
        for (int index : batch.ChunkIndices)
            chunks.append(FSplit.Chunks.at(index));
        FPending.emplace(FHttp.Submit(FEngine.Request(chunks, FLanguages, batch.Attempt)), batch);
    }

    // Takes one answer in; the failure that ends the translation, if any.
    std::optional<TTranslationFailure> Take(TBatch batch, const THttpAnswer& answer)
    {
        const int count = int(batch.ChunkIndices.size());
        const TEngineReading reading = FEngine.Read(answer, count, batch.Attempt);
        if (reading.Retry) {
            ++batch.Attempt;
            FWaiting.push_front(batch);
            return std::nullopt;
        }
        if (reading.Failure)
            return reading.Failure;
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
    QList<QString> FTranslated;
    std::map<THttpClient::TRequestId, TBatch> FPending;
    std::deque<TBatch> FWaiting; // not sent yet
    const int FMaxInFlight;
    int FDone = 0;
};

TTranslationResult Failure(TFailureKind kind, const QString& detail)
{
    TTranslationFailure failure;
    failure.Kind = kind;
    failure.Detail = detail;
    return TTranslationResult::Failed(failure);
}

} // namespace

TTranslationResult TranslateText(THttpClient& http, const TEngine& engine, const QString& text,
                                 const TLanguagePair& languages,
                                 const TTranslationProgress& progress)
{
    const THttpClient::TBusyScope busy(http);
    if (!busy.Acquired())
        return Failure(TFailureKind::Busy, HttpMessages::Busy);
    if (auto problem = engine.SettingsProblem())
        return TTranslationResult::Failed(*problem); // nothing goes out
    try {
        const TTextSplit split = SplitText(text, engine.ChunkLimit(languages));
        if (split.Chunks.isEmpty())
            return TTranslationResult::Success(split.Join({}));
        return TRun(http, engine, languages, split, progress).Run();
    } catch (const std::exception& error) {
        return Failure(TFailureKind::Unreadable, QString::fromLocal8Bit(error.what()));
    }
}
