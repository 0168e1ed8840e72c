#pragma once

#include "CookieJar.h"
#include "ServiceProfile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>
#include <memory>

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

// Where requests go through: a proxy is used only when Server is not empty. With a user
// name, the credentials are offered to the proxy when it asks for them.
struct TProxySettings
{
    QString Server;
    int Port = 0;
    QString UserName;
    QString Password;
};

// Outcome of one GET: the body on success, else the message of the failure.
struct THttpResult
{
    bool Ok = false;
    QByteArray Body;
    QString ErrorMessage;
};

// The main window's HTTP client. It holds the request header profile, the proxy settings and
// the cookies of the run, and sends one GET at a time over a fresh connection. Redirections
// are not followed; every status outside 200-299 is a failure.
//
// A request blocks its caller, but while it waits it keeps processing every event except
// user input (paint, timers, posted events), so the window repaints and animations move. A
// request started from such an event while another one runs fails at once instead of
// overlapping it.
class THttpClient
{
public:
    explicit THttpClient(
        QByteArray baseUrl = TranslationService::DefaultBaseUrl(),
        std::chrono::milliseconds connectTimeout = TranslationService::ConnectTimeout,
        std::chrono::milliseconds idleTimeout = TranslationService::IdleTimeout,
        qint64 maxAnswerSize = TranslationService::MaxAnswerSize);
    ~THttpClient();
    THttpClient(const THttpClient&) = delete;
    THttpClient& operator=(const THttpClient&) = delete;

    // Header lines of the next requests, in the order they go on the wire. A Cookie line
    // follows them when cookies of earlier answers match.
    QList<THttpHeader> RequestHeaders;
    THttpVersion HttpVersion = THttpVersion::Http11;
    TProxySettings Proxy;

    // Back to the client's own defaults: no header lines of ours.
    void ResetRequest() { RequestHeaders.clear(); }

    const QByteArray& BaseUrl() const { return FBaseUrl; }
    // The base URL's host, with the port when it is not the scheme's default.
    QByteArray HostHeaderValue() const;
    std::chrono::milliseconds ConnectTimeout() const { return FConnectTimeout; }
    std::chrono::milliseconds IdleTimeout() const { return FIdleTimeout; }
    qint64 MaxAnswerSize() const { return FMaxAnswerSize; }
    const THttpCookieJar& Cookies() const { return FCookies; }
    bool IsBusy() const { return FBusy; }

    // Sends one GET for an absolute URL and reads the whole answer. Never throws.
    THttpResult Get(const QByteArray& url);

private:
    QByteArray FBaseUrl;
    std::chrono::milliseconds FConnectTimeout;
    std::chrono::milliseconds FIdleTimeout;
    qint64 FMaxAnswerSize;
    THttpCookieJar FCookies;
    bool FBusy = false;
    // Cleared when the client is destroyed, so a request whose wait ran the client's
    // destruction (a posted event closing the window) does not touch it afterwards.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// Messages of the failures the client reports itself.
namespace HttpMessages {
inline const QString ClosedGracefully = QStringLiteral("Connection Closed Gracefully.");
inline const QString ReadTimedOut = QStringLiteral("Read timed out.");
inline const QString Busy = QStringLiteral("A translation request is already in progress.");
inline const QString ClientGone = QStringLiteral("The request was cancelled.");
QString AnswerTooLarge(qint64 limit);
} // namespace HttpMessages
