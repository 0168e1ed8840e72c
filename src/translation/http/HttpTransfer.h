#pragma once

#include "HttpTypes.h"

#include <curl/curl.h>

// One request under way in THttpClient: its easy handle, the header lists it points at, and
// what has arrived so far.
struct THttpTransfer
{
    using Clock = std::chrono::steady_clock;

    struct TEasyDeleter
    {
        void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
    };
    struct TListDeleter
    {
        void operator()(curl_slist* list) const { curl_slist_free_all(list); }
    };

    THttpRequest Request;
    std::unique_ptr<CURL, TEasyDeleter> Easy;
    std::unique_ptr<curl_slist, TListDeleter> Headers;
    std::unique_ptr<curl_slist, TListDeleter> ProxyHeaders;
    QByteArray ProxyName;
    QByteArray ProxyUser;
    QByteArray ProxyPassword;
    char ErrorBuffer[CURL_ERROR_SIZE] = {};

    QByteArray Body;
    QByteArray StatusLine; // of the last response head seen
    qint64 MaxSize = 0;
    bool TooLarge = false;
    Clock::time_point LastByte;
};

// Set-up: makes the easy handle of a request with the client's proxy, limits and cookie line.
// A failure that needs no network (a proxy port out of range) is returned instead.
std::optional<TTranslationFailure> SetUpTransfer(THttpTransfer& transfer,
                                                 const TProxySettings& proxy,
                                                 const THttpLimits& limits,
                                                 const QByteArray& cookieLine);

// Result: the answer of a finished transfer, given libcurl's code for it.
THttpAnswer TransferAnswer(THttpTransfer& transfer, CURLcode code, const THttpLimits& limits);

// The failure a libcurl code stands for, with its message as detail.
TTranslationFailure FailureFromCurl(CURLcode code, const char* errorBuffer);
