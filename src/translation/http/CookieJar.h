#pragma once

#include <QByteArray>
#include <QList>

// The cookies the translation service has set during this run, in memory only. Cookies are
// kept in the Netscape line format that libcurl reports (domain, tail-match flag, path,
// secure flag, expiry, name, value, separated by tabs).
//
// The jar is bounded, so a service that sets cookies without end cannot grow the requests or
// the memory: at most MaxPerHost cookies per domain (the oldest go first), none larger than
// MaxCookieBytes (name and value), and a Cookie line under MaxLineBytes (the oldest matching
// cookies are left out of it).
class THttpCookieJar
{
public:
    static constexpr int MaxPerHost = 50;
    static constexpr qsizetype MaxCookieBytes = 4096;
    static constexpr qsizetype MaxLineBytes = 8192;

    // Takes the cookies one answer set; a cookie with the same domain, path and name as a
    // kept one replaces it (and counts as new), and an expired one removes it.
    void Store(const QList<QByteArray>& netscapeLines, qint64 nowSeconds);

    // Value of the Cookie header for a request (name=value pairs joined by "; ", longest path
    // first), empty when no kept cookie matches.
    QByteArray HeaderValue(bool secure, const QByteArray& host, const QByteArray& path,
                           qint64 nowSeconds) const;

    qsizetype Count() const { return FCookies.size(); }

    bool IsEmpty() const { return FCookies.isEmpty(); }
    void Clear() { FCookies.clear(); }

private:
    struct TCookie
    {
        QByteArray Domain; // lower case, without a leading dot
        bool TailMatch = false;
        QByteArray Path;
        bool Secure = false;
        qint64 Expires = 0; // 0: for the session
        QByteArray Name;
        QByteArray Value;
    };
    static bool Parse(const QByteArray& line, TCookie& cookie);
    void DropOldestOf(const QByteArray& domain);
    QList<TCookie> FCookies;
};
