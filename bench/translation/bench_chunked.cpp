// A long text in chunks against the fake service with a 50 ms delay on each answer: the chunks
// sent four at a time on kept connections (TranslateText with the current web request), beside
// the same chunks sent one after another on new connections, as other clients do, and beside a
// single 1 KB translation on the same link.
//
//     bench_chunked [runs]

#include "BenchSupport.h"
#include "FakeService.h"
#include "GoogleWebEngine.h"
#include "TextTranslator.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Bench::Clock;
using Bench::Since;

const TLanguagePair EnglishToFrench{QStringLiteral("en"), QStringLiteral("fr")};

// Paragraphs of sample text, about `size` characters in all.
QString Paragraphs(int size)
{
    QString text;
    while (text.size() < size)
        text += Bench::SampleText(900) + QStringLiteral("\n\n");
    return text.trimmed();
}

double Together(THttpClient& http, const TEngine& engine, const QString& text)
{
    const auto start = Clock::now();
    const TTranslationResult result = TranslateText(http, engine, text, EnglishToFrench);
    const double ms = Since(start);
    if (!result.Ok()) {
        std::fprintf(stderr, "translation failed: %s\n", qPrintable(result.Failure().Detail));
        std::exit(1);
    }
    return ms;
}

double OneAfterAnother(THttpClient& http, const TEngine& engine, const TTextSplit& split)
{
    const auto start = Clock::now();
    for (const QString& chunk : split.Chunks) {
        THttpRequest request = engine.Request({chunk}, EnglishToFrench, 0);
        request.FreshConnection = true;
        if (!engine.Read(http.Send(request), 1, 0).Failure.has_value())
            continue;
        std::fprintf(stderr, "chunk failed\n");
        std::exit(1);
    }
    return Since(start);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(5, std::atoi(argv[1])) : 41;
    TFakeService service;
    service.SetKeepAlive(true);
    const TFakeRoute google = GoogleRoute();
    service.SetRoute([google](const QByteArray& request) { return google(request).WithDelay(50); });
    THttpClient http(service.BaseUrl());
    const TGoogleWebEngine engine(service.BaseUrl());

    const QString text = Paragraphs(20 * 1024);
    const TTextSplit split = SplitText(text, engine.ChunkLimit(EnglishToFrench));
    const QString small = Bench::SampleText(1024);
    std::vector<double> together;
    std::vector<double> sequential;
    std::vector<double> single;
    for (int i = 0; i < 3; ++i) { // warm-up
        Together(http, engine, text);
        OneAfterAnother(http, engine, split);
    }
    for (int i = 0; i < runs; ++i) { // in turns, so all three see the same machine
        together.push_back(Together(http, engine, text));
        sequential.push_back(OneAfterAnother(http, engine, split));
        single.push_back(Together(http, engine, small));
    }
    const Bench::TStats t = Bench::Summarize(together);
    const Bench::TStats s = Bench::Summarize(sequential);
    const Bench::TStats one = Bench::Summarize(single);
    const QString name =
        QStringLiteral("20 KB in %1 chunks, 50 ms per answer").arg(split.Chunks.size());
    Bench::PrintHeader();
    Bench::PrintRow("chunked translation",
                    name + QStringLiteral(", one after another, new connections"), s, "ms");
    Bench::PrintRow("chunked translation",
                    name + QStringLiteral(", four at a time, kept connections"), t, "ms",
                    QStringLiteral("%1× the sequential time (target: at most 0.5×), %2× a 1 KB "
                                   "translation (target: at most 3×)")
                        .arg(t.Median / s.Median, 0, 'f', 2)
                        .arg(t.Median / one.Median, 0, 'f', 2));
    Bench::PrintRow("chunked translation", QStringLiteral("1 KB, one request"), one, "ms");
    return 0;
}
