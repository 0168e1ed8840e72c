#pragma once

#include "HttpTypes.h"
#include "TranslationFailure.h"

#include <QStringList>
#include <chrono>
#include <optional>

// The bounds of one whole text's translation, beyond those of every request: how large each
// answer may be for the text it translates, how large all answers of the text may be together,
// and by when the whole text must be done. They keep a hostile or broken service from holding
// the program for ever or filling its memory a piece at a time.
struct TTextLimits
{
    // An answer holds at most AnswerBase + AnswerPerSourceByte x the UTF-8 size of the texts
    // its request carries, and never more than MaxAnswer.
    qint64 MaxAnswer = 4 * 1024 * 1024;
    qint64 AnswerBase = 64 * 1024;
    qint64 AnswerPerSourceByte = 32;
    // All answers of one text together.
    qint64 MaxAllAnswers = 64 * 1024 * 1024;
    // From the start of the translation to its last answer.
    std::chrono::milliseconds Deadline = std::chrono::minutes(10);
};

// What one text's translation has used of its limits. The orchestration asks it twice: when a
// request goes out (Bound) and when an answer comes in (Take).
class TTextBudget
{
public:
    using Clock = std::chrono::steady_clock;

    explicit TTextBudget(const TTextLimits& limits = {}, Clock::time_point start = Clock::now());

    // The most an answer to a request carrying these texts may hold.
    qint64 AnswerBound(const QStringList& texts) const;

    // Puts the answer bound and the deadline on a request for these texts.
    void Bound(THttpRequest& request, const QStringList& texts) const;

    // Counts an answer in: the failure that ends the text when the answers together are over
    // their bound, or when the answer is a time-out past the text's deadline (told as such).
    std::optional<TTranslationFailure> Take(const THttpAnswer& answer);

    bool Expired(Clock::time_point now = Clock::now()) const { return now >= FDeadline; }
    qint64 AnswersSize() const { return FAnswersSize; }

private:
    TTextLimits FLimits;
    Clock::time_point FDeadline;
    qint64 FAnswersSize = 0;
};
