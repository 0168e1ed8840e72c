#pragma once

#include "Publisher.h"

#include <QByteArray>
#include <chrono>

// Google's web translation service as the designed request meets it, and the bounds of every
// request.
namespace TranslationService {

// Host name of the service; the request goes to https://Host and the Host header names it.
inline constexpr char Host[] = "translate.google.com";

// Base URL the program uses. Only tests pass another one to THttpClient.
inline QByteArray DefaultBaseUrl()
{
    return QByteArray("https://") + Host;
}

// Path and first query key; the encoded text follows, then "&sl=" and "&tl=".
inline constexpr char TranslatePath[] = "/translate_a/t?client=o&text=";

// The publisher's home page, sent as the referring page.
inline QByteArray Referer()
{
    return Publisher::HomePage.toLatin1();
}

inline constexpr char UserAgent[] =
    "Mozilla/5.0 (Windows; U; Windows NT 6.1; en-US) AppleWebKit/534.13 (KHTML, like Gecko) "
    "Chrome/9.0.597.67 Safari/534";

// Bounds of one request, so that a silent or runaway server cannot hold the program for ever
// or fill its memory: the time to reach the server (name lookup, connection, TLS and proxy
// hand-shakes), the longest silence once the request is under way, and the largest answer.
inline constexpr std::chrono::milliseconds ConnectTimeout{15000};
inline constexpr std::chrono::milliseconds IdleTimeout{30000};
inline constexpr qint64 MaxAnswerSize = 4 * 1024 * 1024;

// A trickling server: an answer slower than this many bytes in the window is abandoned, and so
// is one that has not arrived whole within the total time.
inline constexpr qint64 LowSpeedBytes = 1024;
inline constexpr std::chrono::seconds LowSpeedWindow{30};
inline constexpr std::chrono::milliseconds TotalTimeout{120000};
// A streamed answer (a model writing on the user's own computer, token by token) may take
// longer as a whole while it keeps arriving above the low speed.
inline constexpr std::chrono::milliseconds StreamedTotalTimeout{900000};

} // namespace TranslationService
