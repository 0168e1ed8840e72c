// Time of one translation (header profile, request, reading the answer) against the fake
// service on loopback, beside the floor: a bare libcurl GET of the same URL, run in turns with
// it. Texts of 1, 4, 16 and 64 KB.
//
//     bench_translation [runs]

#include "BenchSupport.h"
#include "FakeService.h"
#include "ResultReader.h"
#include "ServiceClient.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <curl/curl.h>
#include <vector>

namespace {

using Bench::Clock;
using Bench::SampleText;
using Bench::Since;

// libcurl write callback: it appends each piece it receives to the QByteArray given as
// CURLOPT_WRITEDATA. Returning size * count tells libcurl that all of it was taken; any other
// count would make libcurl fail the transfer.
size_t Collect(char* data, size_t size, size_t count, void* user)
{
    static_cast<QByteArray*>(user)->append(data, qsizetype(size * count));
    return size * count;
}

// Times a whole easy handle from init to cleanup, so every call opens its own connection. The body
// keeps growing across calls, so the caller clears it before each one.
double BareGet(const QByteArray& url, QByteArray& body)
{
    const auto start = Clock::now();
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    // An empty proxy string turns off any proxy set in the environment, so the GET goes straight
    // to the loopback service.
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    const CURLcode code = curl_easy_perform(easy);
    curl_easy_cleanup(easy);
    const double ms = Since(start);
    // Checked only after the time is taken. A failed GET ends the whole bench rather than leaving
    // a wrong time in the results.
    if (code != CURLE_OK) {
        std::fprintf(stderr, "bare GET failed: %s\n", curl_easy_strerror(code));
        std::exit(1);
    }
    return ms;
}

// Times header preparation, the request and parsing as one step. The result goes into translated.
// A parse error ends the bench and prints the first 200 characters of the answer.
double Translation(THttpClient& http, const QString& text, QString& translated)
{
    const auto start = Clock::now();
    PrepareRequestHeaders(http);
    const QString answer =
        RequestTranslation(http, text, QStringLiteral("en"), QStringLiteral("fr"));
    QString error;
    ParseTranslation(answer, translated, error);
    const double ms = Since(start);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "translation failed: %s (%s)\n", qPrintable(error),
                     qPrintable(answer.left(200)));
        std::exit(1);
    }
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A run count given on the command line is raised to at least 5; with no argument, 301 runs
    // are made.
    const int runs = argc > 1 ? std::max(5, std::atoi(argv[1])) : 301;
    // Must come before any easy handle is made. It is paired with curl_global_cleanup after every
    // size has run.
    curl_global_init(CURL_GLOBAL_DEFAULT);

    Bench::PrintHeader();
    double overheadAt1KB = 0;
    for (const int size : {1024, 4 * 1024, 16 * 1024, 64 * 1024}) {
        const QString text = SampleText(size);
        // The service answers with a translation of the same length.
        const QByteArray answer = R"({"sentences":[{"trans":")" + text.toUtf8() +
                                  R"(","orig":"x","backend":1}],"src":"en"})";
        // Each size gets a fresh service, so its default reply carries this size's text.
        TFakeService service;
        service.SetDefaultReply(TFakeReply::Json(answer));
        THttpClient http(service.BaseUrl());
        const QByteArray url =
            TranslationUrl(service.BaseUrl(), text, QStringLiteral("en"), QStringLiteral("fr"));

        std::vector<double> bare;
        std::vector<double> ours;
        QByteArray body;
        QString translated;
        // These ten rounds are discarded. Both sides make their first requests before any time is
        // kept.
        for (int i = 0; i < 10; ++i) { // warm-up
            body.clear();
            BareGet(url, body);
            Translation(http, text, translated);
        }
        for (int i = 0; i < runs; ++i) { // interleaved, so both see the same machine
            body.clear();
            bare.push_back(BareGet(url, body));
            ours.push_back(Translation(http, text, translated));
        }
        // Only the last run is checked. Body was cleared before that GET, so it holds exactly one
        // answer, and translated must equal text because the reply's "trans" field is the text
        // itself.
        if (body != answer || translated != text) {
            std::fprintf(stderr, "unexpected answer\n");
            return 1;
        }
        Bench::PrintInTurns({"translation request", QStringLiteral("%1 KB").arg(size / 1024),
                             size / 1024, "bare libcurl GET (floor)", "client and reader",
                             "above the floor", QStringLiteral("target: at most 1 ms")},
                            bare, ours, overheadAt1KB);
    }
    curl_global_cleanup();
    return 0;
}
