// Time from a click on Translate to the result shown in the result pane, against the fake
// service on loopback, beside the request alone (header profile, request, reading the answer)
// for the same text and answer. Texts of 1 KB, 10 KB and 64 KB, with and without escaped
// characters for the fix-ups; then one answer of about 2.2 MB holding 100,000 escaped
// characters. Runs in turns, in milliseconds.
//
//     bench_translate [runs]

#include "AppPaths.h"
#include "Application.h"
#include "BenchSupport.h"
#include "FakeService.h"
#include "PaneMarkup.h"
#include "PaneOperations.h"
#include "ResultReader.h"
#include "ServiceClient.h"
#include "frm_Main.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// A click on Translate until the result is shown: the translation runs from the event loop.
void ClickTranslate(TfrmMain* window)
{
    QTest::mouseClick(window->btnTranslate, Qt::LeftButton);
    while (window->IsTranslating())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

using Bench::Clock;
using Bench::SampleText;
using Bench::Since;

// The service's answer for a text: its translation in sentences of about 200 characters,
// with an escaped "=" or apostrophe in every sentence when asked.
QByteArray Answer(const QString& text, bool withFixUps)
{
    QByteArray json = "{\"sentences\":[";
    for (qsizetype at = 0; at < text.size(); at += 200) {
        QByteArray piece = text.mid(at, 200).toUtf8();
        if (withFixUps)
            piece += " l\\\\u0026#39;eau x\\\\u003d1 ";
        json += (at ? ",{\"trans\":\"" : "{\"trans\":\"") + piece + "\"}";
    }
    return json + "]}";
}

// An answer of one long sentence in which every piece holds one of the six escaped characters.
QByteArray FixUpAnswer(int fixUps)
{
    static const char* const Escaped[] = {"\\\\u0026lt;",  "\\\\u0026gt;", "\\\\u0026quot;",
                                          "\\\\u0026amp;", "\\\\u003d",    "\\\\u0026#39;"};
    QByteArray trans;
    trans.reserve(fixUps * 22);
    for (int i = 0; i < fixUps; ++i)
        trans += QByteArray("mot ") + Escaped[i % 6] + " x ";
    return "{\"sentences\":[{\"trans\":\"" + trans + "\"}]}";
}

// The text a request carries: in the query of the designed request, in the form body of the
// current one.
QString TextOf(const QByteArray& request)
{
    return FakeRequest::Method(request) == "GET" ? FakeRequest::QueryValue(request, "text")
                                                 : FakeRequest::FormValue(request, "q");
}

// The translated text of an answer, as the Translate command reads it.
QString ParseAnswerText(const QByteArray& answer)
{
    QString translated, error;
    ParseTranslation(QString::fromUtf8(answer), translated, error);
    return translated;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 101;

    QTemporaryDir folder;
    SetExecutableDirOverride(folder.path());
    if (!QFile::copy(QStringLiteral(RAVOZUV_BUSY_BUNDLE),
                     folder.filePath(QStringLiteral("DovaraSys.DLL")))) {
        std::fprintf(stderr, "cannot copy the busy animation bundle\n");
        return 1;
    }
    TFakeService service;
    TfrmMain* window = TfrmRoot::Create<TfrmMain>(nullptr, service.BaseUrl());
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return 1;
    THttpClient http(service.BaseUrl());

    Bench::PrintHeader();
    double aboveAt1KB[2] = {0, 0};
    for (int size : {1024, 10 * 1024, 64 * 1024}) {
        for (bool withFixUps : {false, true}) {
            const QString text = SampleText(size);
            // Each request gets the translation of the piece it carries: a long text goes out
            // in pieces.
            service.SetRoute([withFixUps](const QByteArray& request) {
                return TFakeReply::Json(Answer(TextOf(request), withFixUps));
            });
            SetPaneText(window->E1, text);
            std::vector<double> request, command;
            for (int run = 0; run < runs; ++run) {
                auto start = Clock::now();
                PrepareRequestHeaders(http);
                QString translated, error;
                ParseTranslation(
                    RequestTranslation(http, text, QStringLiteral("en"), QStringLiteral("fr")),
                    translated, error);
                request.push_back(Since(start));
                if (!error.isEmpty()) {
                    std::fprintf(stderr, "request failed: %s\n", qPrintable(error));
                    return 1;
                }

                start = Clock::now();
                ClickTranslate(window);
                command.push_back(Since(start));
            }
            if (GetPaneText(window->e2).contains(QLatin1String("\\u00")) ||
                GetPaneText(window->e2).size() < text.trimmed().size()) {
                std::fprintf(stderr, "the result pane does not show the translation\n");
                return 1;
            }
            const QString name = QStringLiteral("%1 KB, %2")
                                     .arg(size / 1024)
                                     .arg(withFixUps ? QStringLiteral("with fix-ups")
                                                     : QStringLiteral("no fix-ups"));
            Bench::PrintInTurns({"Translate button", name, size / 1024, "request alone",
                                 "click to result shown", "above the request",
                                 QStringLiteral("target: at most 5 ms")},
                                request, command, aboveAt1KB[withFixUps]);
        }
    }

    // 100,000 fix-ups in one paragraph of 100 KB. A text that long goes out in pieces; each
    // answer holds one fix-up per byte of its piece, within the bound an answer has. The request
    // alone sends the whole text at once and gets all the fix-ups in one answer.
    const int fixUps = 100 * 1024;
    std::atomic<qint64> equals{0}; // the fifth of every six escapes is "="
    service.SetRoute([&equals](const QByteArray& request) {
        const int count = int(TextOf(request).toUtf8().size());
        equals += (count + 1) / 6;
        return TFakeReply::Json(FixUpAnswer(count));
    });
    const QString source(fixUps, QLatin1Char('a'));
    SetPaneText(window->E1, source);
    std::vector<double> request, command;
    for (int run = 0; run < std::max(3, runs / 20); ++run) {
        auto start = Clock::now();
        PrepareRequestHeaders(http);
        QString translated, error;
        ParseTranslation(
            RequestTranslation(http, source, QStringLiteral("en"), QStringLiteral("fr")),
            translated, error);
        request.push_back(Since(start));
        equals = 0;
        start = Clock::now();
        ClickTranslate(window);
        command.push_back(Since(start));
    }
    const QString shown = GetPaneText(window->e2);
    if (shown.contains(QLatin1Char('\\')) || shown.count(QLatin1Char('=')) != equals) {
        std::fprintf(stderr, "the result pane does not show the fixed-up translation\n");
        return 1;
    }
    const QString name = QStringLiteral("%1 fix-ups in a 100 KB paragraph").arg(fixUps);
    Bench::PrintRow("Translate button", name + QStringLiteral(", request alone"),
                    Bench::Summarize(request), "ms");
    Bench::PrintRow("Translate button", name + QStringLiteral(", click to result shown"),
                    Bench::Summarize(command), "ms");
    Bench::PrintRow("Translate button", name + QStringLiteral(", above the request"),
                    Bench::Summarize(Bench::Differences(command, request)), "ms");

    // The fix-ups alone, on the whole answer written into the result pane as Translate writes it.
    SetPaneHtml(window->e2, PaneMarkup::MetaElement);
    const QString unfixed = GetPaneHtml(window->e2) + PaneMarkup::BlockStart +
                            TranslationToMarkup(ParseAnswerText(FixUpAnswer(fixUps))) +
                            PaneMarkup::BlockEnd;
    std::vector<double> fixing;
    for (int run = 0; run < std::max(3, runs / 20); ++run) {
        SetPaneHtml(window->e2, unfixed);
        BeginPaneUpdate(window->e2);
        const auto start = Clock::now();
        window->UnescapeResult();
        fixing.push_back(Since(start));
        EndPaneUpdate(window->e2); // the result laid out and shown: not part of the fix-ups
    }
    const QString fixed = GetPaneText(window->e2);
    if (fixed.contains(QLatin1Char('\\')) || fixed.count(QLatin1Char('=')) != (fixUps + 1) / 6) {
        std::fprintf(stderr, "the fix-ups alone give another result\n");
        return 1;
    }
    Bench::PrintRow("Translate button", name + QStringLiteral(", the fix-ups alone"),
                    Bench::Summarize(fixing), "ms", QStringLiteral("target: under 1 s"));
    delete window;
    return 0;
}
