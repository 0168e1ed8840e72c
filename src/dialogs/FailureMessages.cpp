#include "FailureMessages.h"

#include "smlLangRes.h"

#include <array>

namespace {

struct TKindTexts
{
    TFailureKind Kind;
    const char* Key; // strCause<Key>, strRemedy<Key>
    const char* Cause;
    const char* Remedy;
};

const std::array<TKindTexts, 15> KindTexts{{
    {TFailureKind::Unreachable, "Unreachable", "The service could not be reached",
     "Check the Internet connection and the proxy settings in Options."},
    {TFailureKind::TimedOut, "TimedOut", "The service did not answer in time",
     "Try again later, or check the proxy settings in Options."},
    {TFailureKind::Tls, "Tls", "The secure connection to the service failed",
     "Check the computer's date and time, or the proxy settings in Options."},
    {TFailureKind::Refused, "Refused", "The service refused the request",
     "Choose another service or Google client in Options."},
    {TFailureKind::KeyRefused, "KeyRefused", "The service refused the key",
     "Check the key in Options."},
    {TFailureKind::QuotaExceeded, "QuotaExceeded", "The key's quota is used up",
     "Wait until the quota is renewed, or choose another service in Options."},
    {TFailureKind::RateLimited, "RateLimited", "The service refused the request: too many requests",
     "Wait a while, or choose another service in Options."},
    {TFailureKind::TooLong, "TooLong", "The service refused the text as too long",
     "Translate a shorter text, or choose another service in Options."},
    {TFailureKind::ServerError, "ServerError", "The service failed", "Try again later."},
    {TFailureKind::BadStatus, "BadStatus", "The service gave an unexpected answer",
     "Choose another service in Options."},
    {TFailureKind::Unreadable, "Unreadable", "The service's answer could not be read",
     "Choose another service or Google client in Options."},
    {TFailureKind::Closed, "Closed", "The service closed the connection without an answer",
     "Try again later."},
    {TFailureKind::Cancelled, "Cancelled", "The translation was cancelled", "Translate again."},
    {TFailureKind::Busy, "Busy", "Another translation is under way", "Wait until it has ended."},
    {TFailureKind::Misconfigured, "Misconfigured", "The connection settings cannot work",
     "Check the proxy settings in Options."},
}};

const TKindTexts& TextsOf(TFailureKind kind)
{
    for (const TKindTexts& texts : KindTexts) {
        if (texts.Kind == kind)
            return texts;
    }
    return KindTexts[10]; // unreadable
}

const char* const HttpStatusKey = "strHttpStatus";
const char* const HttpStatusText = "HTTP %s";

QString Lookup(const TsmlMsgLangRes& messages, const QString& key, const char* fallback)
{
    const QString text = messages.LookupMessage(key);
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

QString WithoutFullStop(QString text)
{
    while (text.endsWith(QLatin1Char('.')) || text.endsWith(QChar(0x3002)))
        text.chop(1);
    return text;
}

} // namespace

QStringList FailureMessages::Defaults()
{
    QStringList entries;
    for (const TKindTexts& texts : KindTexts) {
        entries.append(QStringLiteral("strCause") + QLatin1String(texts.Key) + QLatin1Char('=') +
                       QString::fromUtf8(texts.Cause));
        entries.append(QStringLiteral("strRemedy") + QLatin1String(texts.Key) + QLatin1Char('=') +
                       QString::fromUtf8(texts.Remedy));
    }
    entries.append(QLatin1String(HttpStatusKey) + QLatin1Char('=') +
                   QString::fromUtf8(HttpStatusText));
    return entries;
}

QString FailureMessages::Cause(const TTranslationFailure& failure, const TsmlMsgLangRes& messages)
{
    const TKindTexts& texts = TextsOf(failure.Kind);
    QString cause = WithoutFullStop(
        Lookup(messages, QStringLiteral("strCause") + QLatin1String(texts.Key), texts.Cause));
    if (failure.HttpStatus > 0) {
        QString status = Lookup(messages, QLatin1String(HttpStatusKey), HttpStatusText);
        status.replace(QLatin1String("%s"), QString::number(failure.HttpStatus));
        cause += QStringLiteral(" (") + status + QLatin1Char(')');
    }
    return cause + QLatin1Char('.');
}

QString FailureMessages::CauseAndRemedy(const TTranslationFailure& failure,
                                        const TsmlMsgLangRes& messages)
{
    const TKindTexts& texts = TextsOf(failure.Kind);
    return Cause(failure, messages) + QLatin1Char(' ') +
           Lookup(messages, QStringLiteral("strRemedy") + QLatin1String(texts.Key), texts.Remedy);
}

QString FailureMessages::Technical(const TTranslationFailure& failure)
{
    QString technical = FailureKindName(failure.Kind);
    if (!failure.Detail.isEmpty())
        technical += QStringLiteral(": ") + failure.Detail;
    if (!failure.Reason.isEmpty() && !failure.Detail.contains(failure.Reason))
        technical += QStringLiteral(" (") + failure.Reason + QLatin1Char(')');
    return technical;
}
