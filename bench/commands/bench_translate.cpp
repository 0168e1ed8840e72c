// Time from a click on Translate to the result shown in the result pane, against the fake
// service on loopback, beside the request alone (header profile, request, reading the answer)
// for the same text and answer. Texts of 1 KB, 10 KB and 64 KB, with and without escaped
// characters for the fix-ups. Runs in turns, in milliseconds.
//
//     bench_translate [runs]

#include "AppPaths.h"
#include "Application.h"
#include "BenchSupport.h"
#include "FakeService.h"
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
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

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
            const QByteArray answer = Answer(text, withFixUps);
            service.SetDefaultReply(TFakeReply::Json(answer));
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
                QTest::mouseClick(window->btnTranslate, Qt::LeftButton);
                command.push_back(Since(start));
            }
            if (GetPaneText(window->e2).contains(QLatin1String("\\u00")) ||
                GetPaneText(window->e2).size() < text.size()) {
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
    delete window;
    return 0;
}
