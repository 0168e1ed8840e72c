/*
 * Keeps the cookies libcurl reports as Netscape lines in one list, oldest first, and builds each
 * request's Cookie header from them. Store parses each line, drops the kept cookie with the same
 * domain, path and name, then appends the new one only if it is small enough and unexpired,
 * trimming its domain to MaxPerHost. HeaderValue filters by expiry, scheme, host and path, keeps
 * the newest matches that fit the line bound and orders them by path length.
 */
#include "CookieJar.h"

#include <algorithm>

// libcurl marks HttpOnly cookies with this prefix, so it is stripped rather than read as a
// comment; ".Example.org" becomes "example.org", and a non-numeric expiry rejects the line.
bool THttpCookieJar::Parse(const QByteArray& line, TCookie& cookie)
{
    QByteArray text = line;
    const QByteArray httpOnly = "#HttpOnly_";
    if (text.startsWith(httpOnly))
        text = text.mid(httpOnly.size());
    else if (text.startsWith('#'))
        return false;
    const QList<QByteArray> fields = text.split('\t');
    if (fields.size() < 7)
        return false;
    QByteArray domain = fields[0].toLower();
    while (domain.startsWith('.'))
        domain.remove(0, 1);
    if (domain.isEmpty())
        return false;
    bool ok = false;
    cookie.Domain = domain;
    cookie.TailMatch = fields[1] == "TRUE";
    cookie.Path = fields[2].isEmpty() ? QByteArray("/") : fields[2];
    cookie.Secure = fields[3] == "TRUE";
    cookie.Expires = fields[4].toLongLong(&ok);
    if (!ok)
        return false;
    cookie.Name = fields[5];
    // A value may itself hold tabs; everything after the name belongs to it.
    cookie.Value = fields.mid(6).join('\t');
    return true;
}

void THttpCookieJar::Store(const QList<QByteArray>& netscapeLines, qint64 nowSeconds)
{
    for (const QByteArray& line : netscapeLines) {
        TCookie cookie;
        if (!Parse(line, cookie))
            continue;
        // The namesake goes before the size and expiry checks, so an oversized or expired line
        // still deletes it, which is how a server clears a cookie.
        FCookies.removeIf([&](const TCookie& kept) {
            return kept.Domain == cookie.Domain && kept.Path == cookie.Path &&
                   kept.Name == cookie.Name;
        });
        if (cookie.Name.size() + cookie.Value.size() > MaxCookieBytes)
            continue;
        if (cookie.Expires == 0 || cookie.Expires > nowSeconds) {
            FCookies.append(cookie); // the newest last
            DropOldestOf(cookie.Domain);
        }
    }
}

void THttpCookieJar::DropOldestOf(const QByteArray& domain)
{
    const auto sameDomain = [&](const TCookie& kept) { return kept.Domain == domain; };
    qsizetype count = std::count_if(FCookies.cbegin(), FCookies.cend(), sameDomain);
    // Erases from the front, where the oldest are: with 51 for one domain only the first of them
    // goes.
    for (auto it = FCookies.begin(); count > MaxPerHost && it != FCookies.end();) {
        if (sameDomain(*it)) {
            it = FCookies.erase(it);
            --count;
        } else {
            ++it;
        }
    }
}

namespace {

bool DomainMatches(const QByteArray& domain, bool tailMatch, const QByteArray& host)
{
    if (host == domain)
        return true;
    return tailMatch && host.size() > domain.size() && host.endsWith(domain) &&
           host[host.size() - domain.size() - 1] == '.';
}

bool PathMatches(const QByteArray& cookiePath, const QByteArray& requestPath)
{
    // "/docs" matches "/docs" and "/docs/a" but not "/docsx"; "/" matches every path.
    if (!requestPath.startsWith(cookiePath))
        return false;
    return requestPath.size() == cookiePath.size() || cookiePath.endsWith('/') ||
           requestPath[cookiePath.size()] == '/';
}

} // namespace

QByteArray THttpCookieJar::HeaderValue(bool secure, const QByteArray& host, const QByteArray& path,
                                       qint64 nowSeconds) const
{
    const QByteArray lowerHost = host.toLower();
    QList<const TCookie*> matching;
    for (const TCookie& cookie : FCookies) {
        if (cookie.Expires != 0 && cookie.Expires <= nowSeconds)
            continue;
        if (cookie.Secure && !secure)
            continue;
        if (!DomainMatches(cookie.Domain, cookie.TailMatch, lowerHost) ||
            !PathMatches(cookie.Path, path))
            continue;
        matching.append(&cookie);
    }
    // The newest that fit under the line's bound: kept cookies are in age order.
    qsizetype length = 0;
    // Walks newest to oldest counting name, "=", value and "; "; the first cookie that would reach
    // the bound is removed together with every older one.
    for (qsizetype i = matching.size() - 1; i >= 0; --i) {
        const qsizetype size = matching[i]->Name.size() + 1 + matching[i]->Value.size() + 2;
        if (length + size >= MaxLineBytes - 8) { // "Cookie: " goes before it
            matching.remove(0, i + 1);
            break;
        }
        length += size;
    }
    // Stable, so cookies of equal path length keep their age order.
    std::stable_sort(matching.begin(), matching.end(), [](const TCookie* a, const TCookie* b) {
        return a->Path.size() > b->Path.size();
    });
    QByteArray value;
    for (const TCookie* cookie : matching) {
        if (!value.isEmpty())
            value += "; ";
        value += cookie->Name + '=' + cookie->Value;
    }
    return value;
}
