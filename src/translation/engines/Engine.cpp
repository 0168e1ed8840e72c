/*
 * Holds the engine interface's default behaviour and its small value types. A chunk limit sums
 * per-code-point costs against a budget. Each reading factory sets exactly one outcome: texts, a
 * failure or a retry.
 */
#include "Engine.h"

bool TChunkLimit::Fits(QStringView text) const
{
    qsizetype total = 0;
    for (const char32_t c : text.toUcs4()) {
        total += CostOf(c);
        // Stops at the first code point that pushes the total past Budget; an empty text always
        // fits.
        if (total > Budget)
            return false;
    }
    return true;
}

TChunkLimit TChunkLimit::Characters(qsizetype budget)
{
    TChunkLimit limit;
    limit.Budget = budget;
    // Each code point costs 1, so "héllo" costs 5 and fits a budget of 5.
    limit.CostOf = [](char32_t) -> qsizetype { return 1; };
    return limit;
}

TEngineReading TEngineReading::Translated(QStringList texts)
{
    TEngineReading reading;
    reading.Texts = std::move(texts);
    return reading;
}

TEngineReading TEngineReading::Failed(TTranslationFailure failure)
{
    TEngineReading reading;
    reading.Failure = std::move(failure);
    return reading;
}

TEngineReading TEngineReading::TryAgain()
{
    TEngineReading reading;
    reading.Retry = true;
    return reading;
}

QList<QList<int>> TEngine::Batches(const QStringList& chunks) const
{
    QList<QList<int>> batches;
    // Puts one chunk index in each batch, in order.
    for (int i = 0; i < chunks.size(); ++i)
        batches.append(QList<int>{i});
    return batches;
}

std::optional<TTranslationFailure> TEngine::SettingsProblem() const
{
    return std::nullopt;
}

int TEngine::MaxInFlight() const
{
    return THttpClient::MaxInFlight;
}
