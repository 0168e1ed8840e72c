#pragma once

#include "Engine.h"
#include "HttpClient.h"
#include "TextSplitter.h"

#include <map>
#include <optional>

// The requests of one translation and what has come back, kept alike whether the caller waits
// for the answers (TranslateText) or is told of them from the event loop (TTranslationRun).
// Each batch of chunks the engine forms is one request; an answer fills its chunks in, asks
// for the request again (a retry the engine wants) or ends the translation with a failure.
class TTranslationBatches
{
public:
    TTranslationBatches(THttpClient& http, const TEngine& engine, const TLanguagePair& languages,
                        TTextSplit split);
    TTranslationBatches(const TTranslationBatches&) = delete;
    TTranslationBatches& operator=(const TTranslationBatches&) = delete;

    // Queues the request of every batch on the client, in order; the client starts at most
    // THttpClient::MaxInFlight of them at once.
    void SubmitAll();

    // Whether a request is one of this translation's, not yet answered.
    bool Awaits(THttpClient::TRequestId id) const { return FPending.count(id) != 0; }

    // Takes the answer to one of this translation's requests in: its chunks are filled in, or
    // its request goes out again, or the failure that ends the whole translation comes back.
    std::optional<TTranslationFailure> Take(THttpClient::TRequestId id, const THttpAnswer& answer);

    // Ends the requests still pending on the client; none of them is answered.
    void CancelPending();

    bool IsComplete() const { return FPending.empty(); }
    int ChunkCount() const { return int(FSplit.Chunks.size()); }
    int ChunksDone() const { return FChunksDone; }
    int BatchCount() const { return FBatchCount; }
    int BatchesDone() const { return FBatchesDone; }

    // The whole translation: the chunks' translations in source order, with the text between
    // them in the form of a translation. Only once IsComplete().
    QString Joined() const;

private:
    struct TBatch
    {
        QList<int> ChunkIndices;
        int Attempt = 0;
    };
    void Send(const TBatch& batch);

    THttpClient& FHttp;
    const TEngine& FEngine;
    TLanguagePair FLanguages;
    TTextSplit FSplit;
    QStringList FTranslated;
    std::map<THttpClient::TRequestId, TBatch> FPending;
    int FChunksDone = 0;
    int FBatchCount = 0;
    int FBatchesDone = 0;
};

// How a translation begins, before anything is sent: either its result already (the engine's
// settings cannot work, or the text is empty) or the text split to the engine's limit.
struct TTranslationPlan
{
    std::optional<TTranslationResult> Immediate;
    TTextSplit Split;
};
// Never throws: a failure to split is an Unreadable result.
TTranslationPlan PlanTranslation(const TEngine& engine, const QString& text,
                                 const TLanguagePair& languages);

// A failed result of this kind with this detail.
TTranslationResult FailedTranslation(TFailureKind kind, const QString& detail);
