/*
 * Names the failure kinds, builds results, masks secrets in failures, and maps an HTTP status,
 * status line and body to a failure. FailureFromStatus fills in the status, the reason words of
 * the status line and a detail, then picks the kind. WithoutSecrets runs MaskSecrets over the two
 * text fields of a failure.
 */
#include "TranslationFailure.h"

#include <QList>
#include <algorithm>

QString FailureKindName(TFailureKind kind)
{
    switch (kind) {
    case TFailureKind::Unreachable:
        return QStringLiteral("unreachable");
    case TFailureKind::TimedOut:
        return QStringLiteral("timed-out");
    case TFailureKind::Tls:
        return QStringLiteral("tls");
    case TFailureKind::Refused:
        return QStringLiteral("refused");
    case TFailureKind::KeyRefused:
        return QStringLiteral("key-refused");
    case TFailureKind::QuotaExceeded:
        return QStringLiteral("quota-exceeded");
    case TFailureKind::RateLimited:
        return QStringLiteral("rate-limited");
    case TFailureKind::TooLong:
        return QStringLiteral("too-long");
    case TFailureKind::ServerError:
        return QStringLiteral("server-error");
    case TFailureKind::BadStatus:
        return QStringLiteral("bad-status");
    case TFailureKind::Unreadable:
        return QStringLiteral("unreadable");
    case TFailureKind::Closed:
        return QStringLiteral("closed");
    case TFailureKind::Cancelled:
        return QStringLiteral("cancelled");
    case TFailureKind::Busy:
        return QStringLiteral("busy");
    case TFailureKind::ModelNotFound:
        return QStringLiteral("model-not-found");
    case TFailureKind::Misconfigured:
        return QStringLiteral("misconfigured");
    }
    // Reached only for a value outside the listed kinds.
    return QStringLiteral("unknown");
}

TTranslationResult TTranslationResult::Success(QString text)
{
    TTranslationResult result;
    result.FText = std::move(text);
    return result;
}

TTranslationResult TTranslationResult::Failed(TTranslationFailure failure)
{
    TTranslationResult result;
    result.FFailure = std::move(failure);
    return result;
}

QString MaskSecrets(QString text, QStringList secrets)
{
    // Longer secrets go first, so a secret that contains a shorter one is masked whole. With "abc"
    // and "abcdef", masking "abc" first would leave "…def". The list is taken by value, so the
    // sort does not change the caller's list.
    std::sort(secrets.begin(), secrets.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& secret : secrets) {
        if (!secret.isEmpty())
            text.replace(secret, QStringLiteral("…"), Qt::CaseInsensitive);
    }
    return text;
}

TTranslationFailure WithoutSecrets(TTranslationFailure failure, const QStringList& secrets)
{
    // Only Reason and Detail are masked; the other fields pass through as they are.
    failure.Reason = MaskSecrets(failure.Reason, secrets);
    failure.Detail = MaskSecrets(failure.Detail, secrets);
    return failure;
}

namespace {

// Google answers a blocked client with an HTML page, under 429 or sometimes 503.
bool IsUnusualTrafficPage(const QByteArray& body)
{
    return body.contains("unusual traffic");
}

QString ReasonOf(const QByteArray& statusLine)
{
    // "HTTP/1.1 429 Too Many Requests": the words after the code.
    const QList<QByteArray> parts = statusLine.split(' ');
    // For "HTTP/1.1 429 Too Many Requests" the first two parts are 8 and 3 bytes long, so mid(8 +
    // 3 + 2) = mid(13) gives "Too Many Requests". A line with no words after the code gives an
    // empty reason.
    return parts.size() > 2
               ? QString::fromLatin1(statusLine.mid(parts[0].size() + parts[1].size() + 2))
               : QString();
}

} // namespace

TTranslationFailure FailureFromStatus(int status, const QByteArray& statusLine,
                                      const QByteArray& body)
{
    TTranslationFailure failure;
    failure.HttpStatus = status;
    failure.Reason = ReasonOf(statusLine);
    // An empty status line still gives a detail, such as "HTTP status 502".
    failure.Detail = statusLine.isEmpty() ? QStringLiteral("HTTP status %1").arg(status)
                                          : QString::fromLatin1(statusLine);
    // The order decides overlapping cases. The "unusual traffic" page is checked first, so a 503
    // that carries it is RateLimited rather than ServerError. Any status not matched here, 3xx and
    // other 4xx included, is BadStatus.
    if (status == 429 || IsUnusualTrafficPage(body))
        failure.Kind = TFailureKind::RateLimited;
    else if (status == 401 || status == 403)
        failure.Kind = TFailureKind::Refused;
    else if (status == 413 || status == 414)
        failure.Kind = TFailureKind::TooLong;
    else if (status == 407)
        failure.Kind = TFailureKind::Unreachable; // the proxy wants credentials we lack
    else if (status >= 500 && status <= 599)
        failure.Kind = TFailureKind::ServerError;
    else
        failure.Kind = TFailureKind::BadStatus;
    return failure;
}
