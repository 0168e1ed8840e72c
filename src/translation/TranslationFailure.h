#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// What went wrong with a translation, as the core reports it. The texts the user sees are made
// from it at the edge (the window, the command line).
enum class TFailureKind
{
    Unreachable,   // name lookup failed, connection refused, proxy down or refusing us
    TimedOut,      // no answer in time: connection, silence, a trickle or the whole answer
    Tls,           // certificate or TLS hand-shake
    Refused,       // the service refused the request (401, 403)
    KeyRefused,    // the service refused the key it was given
    QuotaExceeded, // the key's quota is used up
    RateLimited,   // too many requests (429, or Google's "unusual traffic" page)
    TooLong,       // the text or the request was too long (413, 414)
    ServerError,   // 5xx
    BadStatus,     // any other status outside 200-299, redirections included
    Unreadable,    // an answer that is not a translation (wrong shape, bad UTF-8, too large)
    Closed,        // the server closed the connection without an answer
    Cancelled,     // the program abandoned the request (window closed, client gone)
    Busy,          // another translation was under way
    ModelNotFound, // the server does not have the model asked for
    Misconfigured, // the settings cannot work (a proxy port out of range)
};

// The setting a Misconfigured failure is about, so the remedy can name it.
enum class TFailureSetting
{
    Unknown,
    Proxy,          // the proxy's address, port or credentials
    DeepLKey,       // [Service] DeepLKey
    ServerAddress,  // [Service] ServerAddress, LibreTranslate's server
    ServiceAddress, // where the requests go (a local mirror's address)
};

// The name of a kind, for logs and tests ("rate-limited").
QString FailureKindName(TFailureKind kind);

struct TTranslationFailure
{
    TFailureKind Kind = TFailureKind::Unreadable;
    int HttpStatus = 0; // 0: no HTTP answer
    QString Reason;     // the server's short reason (status line's reason, a JSON message)
    QString Detail;     // technical detail: status line, libcurl's message
    // The address of a server the user chose (a model server), for the words that name it;
    // without user name or password.
    QString ServerAddress{};
    TFailureSetting Setting = TFailureSetting::Unknown; // Misconfigured: which setting
};

// A translated text or the reason there is none.
class TTranslationResult
{
public:
    TTranslationResult() = default;
    static TTranslationResult Success(QString text);
    static TTranslationResult Failed(TTranslationFailure failure);

    bool Ok() const { return !FFailure.has_value(); }
    const QString& Text() const { return FText; } // empty after a failure
    const TTranslationFailure& Failure() const { return *FFailure; }

private:
    QString FText;
    std::optional<TTranslationFailure> FFailure;
};

// The text with every secret (a key, a password) replaced by "…", without regard to letter
// case, longer secrets first. Empty secrets are passed over.
QString MaskSecrets(QString text, QStringList secrets);

// The failure with every secret masked in its reason and detail.
TTranslationFailure WithoutSecrets(TTranslationFailure failure, const QStringList& secrets);

// The failure an HTTP status outside 200-299 stands for, with the status line as detail.
// Engines with statuses of their own map those first.
TTranslationFailure FailureFromStatus(int status, const QByteArray& statusLine,
                                      const QByteArray& body);
