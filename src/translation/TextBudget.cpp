/*
 * Bound stamps each outgoing request of one text with a size cap scaled to the texts it carries
 * and with the text's deadline, which is fixed once from the start time. Take counts each answer's
 * body toward the running total and turns a time-out at that deadline into the text's own failure.
 */
#include "TextBudget.h"

#include <algorithm>

TTextBudget::TTextBudget(const TTextLimits& limits, Clock::time_point start)
    : FLimits(limits), FDeadline(start + limits.Deadline)
{}

qint64 TTextBudget::AnswerBound(const QStringList& texts) const
{
    qint64 sourceBytes = 0;
    for (const QString& text : texts)
        sourceBytes += text.toUtf8().size();
    // room is the largest source size whose bound stays under MaxAnswer, and comparing against it
    // avoids multiplying a huge size. With the defaults, (4194304 - 65536) / 32 = 129024, so 1000
    // source bytes give 65536 + 32000 = 97536.
    const qint64 room =
        (FLimits.MaxAnswer - FLimits.AnswerBase) / std::max<qint64>(1, FLimits.AnswerPerSourceByte);
    if (sourceBytes >= room)
        return FLimits.MaxAnswer;
    return std::min(FLimits.MaxAnswer,
                    FLimits.AnswerBase + FLimits.AnswerPerSourceByte * sourceBytes);
}

void TTextBudget::Bound(THttpRequest& request, const QStringList& texts) const
{
    request.MaxAnswerSize = AnswerBound(texts);
    request.Deadline = FDeadline;
}

std::optional<TTranslationFailure> TTextBudget::Take(const THttpAnswer& answer)
{
    TTranslationFailure failure;
    if (answer.Failure) {
        // A request bounded by the deadline ends at about that moment, by libcurl's clock.
        if (answer.Failure->Kind != TFailureKind::TimedOut ||
            !Expired(Clock::now() + std::chrono::seconds(1)))
            return std::nullopt; // the engine reads it as it stands
        failure.Kind = TFailureKind::TimedOut;
        failure.Detail =
            QStringLiteral("The text was not translated within %1 seconds.")
                .arg(std::chrono::duration_cast<std::chrono::seconds>(FLimits.Deadline).count());
        return failure;
    }
    // Only answers without a failure count toward the total.
    FAnswersSize += answer.Body.size();
    if (FAnswersSize <= FLimits.MaxAllAnswers)
        return std::nullopt;
    failure.Kind = TFailureKind::Unreadable;
    failure.Detail = QStringLiteral("The answers for this text are larger than %1 bytes together.")
                         .arg(FLimits.MaxAllAnswers);
    return failure;
}
