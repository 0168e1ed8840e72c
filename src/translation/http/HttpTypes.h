#pragma once

#include "ServiceProfile.h"
#include "TranslationFailure.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>
#include <optional>

// What the HTTP client and its transfers share: requests, answers, limits and the messages of
// the failures the client reports itself.

struct THttpHeader
{
    QByteArray Name;
    QByteArray Value;
    bool operator==(const THttpHeader& other) const
    {
        return Name == other.Name && Value == other.Value;
    }
};

enum class THttpVersion
{
    Http10,
    Http11
};

enum class THttpMethod
{
    Get,
    Post
};

// Where requests go through: a proxy is used only when Server is not empty. With a user
// name, the credentials are offered to the proxy when it asks for them.
struct TProxySettings
{
    QString Server;
    int Port = 0;
    QString UserName;
    QString Password;
};

// One request as an engine describes it.
struct THttpRequest
{
    THttpMethod Method = THttpMethod::Get;
    QByteArray Url;             // absolute
    QList<THttpHeader> Headers; // in wire order; a Cookie line follows when cookies match
    QByteArray Body;            // sent with POST; its type is among the headers
    THttpVersion Version = THttpVersion::Http11;
    // A new connection, closed after the answer; otherwise an open connection to the same
    // server is used again when there is one.
    bool FreshConnection = true;
    // An answer that keeps arriving as it is made (server-sent events of a model writing its
    // text): bounded by silence, the low speed and the longer StreamedTotal, not by Total.
    bool Streamed = false;
    // Bounds of this request beyond the client's own: the largest answer (0: the client's) and
    // the moment by which it must have ended (none: the client's time limits alone).
    qint64 MaxAnswerSize = 0;
    std::optional<std::chrono::steady_clock::time_point> Deadline;
};

// What came back for one request: the answer's status line, status and body, or why there is
// no answer (Failure set). A status outside 200-299 is an answer, not a failure: engines read
// the bodies of refusals.
struct THttpAnswer
{
    std::optional<TTranslationFailure> Failure;
    // With a failure: the connection ended before the end the answer announced (its length, or
    // the last chunk of a chunked body).
    bool Cut = false;
    int Status = 0;
    QByteArray StatusLine;
    QByteArray Body;

    bool Arrived() const { return !Failure.has_value(); }
    bool IsSuccess() const { return Arrived() && Status >= 200 && Status <= 299; }
};

// Bounds of every request, so that a silent, trickling or runaway server cannot hold the
// program for ever or fill its memory.
struct THttpLimits
{
    std::chrono::milliseconds Connect = TranslationService::ConnectTimeout;
    std::chrono::milliseconds Idle = TranslationService::IdleTimeout; // longest silence
    // An answer slower than LowSpeedBytes in any LowSpeedWindow is abandoned.
    qint64 LowSpeedBytes = TranslationService::LowSpeedBytes;
    std::chrono::seconds LowSpeedWindow = TranslationService::LowSpeedWindow;
    std::chrono::milliseconds Total = TranslationService::TotalTimeout; // the whole exchange
    std::chrono::milliseconds StreamedTotal = TranslationService::StreamedTotalTimeout;
    qint64 MaxAnswerSize = TranslationService::MaxAnswerSize;
};

// Outcome of one GET of the designed kind: the body on success, else the message of the
// failure.
struct THttpResult
{
    bool Ok = false;
    QByteArray Body;
    QString ErrorMessage;
};

// The host of a base URL as a Host header names it, with the port when it is not the scheme's
// default.
QByteArray HostHeaderOf(const QByteArray& baseUrl);

// Messages of the failures the client reports itself.
namespace HttpMessages {
inline const QString ClosedGracefully = QStringLiteral("Connection Closed Gracefully.");
inline const QString ReadTimedOut = QStringLiteral("Read timed out.");
inline const QString Busy = QStringLiteral("A translation request is already in progress.");
inline const QString ClientGone = QStringLiteral("The request was cancelled.");
QString AnswerTooLarge(qint64 limit);
} // namespace HttpMessages
