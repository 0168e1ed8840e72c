// Time of reading and writing a pane's text and HTML for 10 KB, 100 KB and 1 MB documents,
// plain and formatted, with the growth from 100 KB to 1 MB.
//
//     bench_panes [runs]
#include "BenchSupport.h"
#include "PaneOperations.h"

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Builds plain HTML of div blocks from one repeated sentence, with a break after every 4th
// sentence and a new block after every 16th. The loop stops once the size is reached, so the
// result can pass `size` by one sentence and its tags.
QString PlainDocument(qsizetype size)
{
    const QString line = QStringLiteral(
        "Le traducteur lit le texte de la fen\u00EAtre et \u00E9crit la traduction. ");
    QString html = QStringLiteral("<div>");
    int count = 0;
    while (html.size() < size) {
        html += line;
        if (++count % 4 == 0)
            html += QStringLiteral("<br>");
        if (count % 16 == 0)
            html += QStringLiteral("</div><div>");
    }
    return html + QStringLiteral("</div>");
}

// Builds formatted blocks with bold, italic, underline, a styled span and a link numbered by
// `count` so that no two links are the same, plus a list after every 10th block. It ends as soon
// as the size is reached.
QString FormattedDocument(qsizetype size)
{
    QString html;
    int count = 0;
    while (html.size() < size) {
        ++count;
        html += QStringLiteral("<div>Texte <b>gras</b>, <i>italique</i>, <u>soulign\u00E9</u>, "
                               "<span style=\"font-family:'DejaVu Serif'; font-size:12pt; "
                               "color:#aa0000\">color\u00E9</span> et <a href=\"http://example.com/"
                               "%1\">un lien</a>.<br>Deuxi\u00E8me ligne.</div>")
                    .arg(count);
        if (count % 10 == 0)
            html += QStringLiteral("<ul><li>un</li><li>deux</li></ul>");
    }
    return html;
}

// Times each call of `work` on its own and gives the median, minimum and maximum of the `runs`
// times.
Bench::TStats Measure(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Bench::Clock::now();
        work();
        times.push_back(Bench::Since(start));
    }
    return Bench::Summarize(times);
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is set only when none is given, so a platform chosen in the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qsizetype sizes[] = {10 * 1024, 100 * 1024, 1024 * 1024};
    const char* sizeNames[] = {"10 KB", "100 KB", "1 MB"};
    struct TKind
    {
        const char* name;
        QString (*make)(qsizetype);
    } kinds[] = {{"plain", PlainDocument}, {"formatted", FormattedDocument}};

    // At least 3 runs are made; 15 when no count is given.
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
    Bench::PrintHeader();
    for (const TKind& kind : kinds) {
        // Holds the medians at the previous size for each operation. At 1 MB they are the 100 KB
        // figures: 4 ms before and 50 ms now is noted as 12.5× for 10× the size.
        double previous[3] = {0, 0, 0};
        for (int s = 0; s < 3; ++s) {
            const QString html = kind.make(sizes[s]);
            THtmlPane pane;
            pane.resize(478, 180);
            // Adds up the sizes read and is tested below, so the results of the reads are used.
            qsizetype sink = 0;
            // The elements of a braced list run in order, so both reads measure the document just
            // set.
            const Bench::TStats stats[3] = {
                Measure(runs, [&] { SetPaneHtml(&pane, html); }),
                Measure(runs, [&] { sink += GetPaneText(&pane).size(); }),
                Measure(runs, [&] { sink += GetPaneHtml(&pane).size(); }),
            };
            const char* operations[3] = {"SetPaneHtml", "GetPaneText", "GetPaneHtml"};
            for (int op = 0; op < 3; ++op) {
                const QString note = s == 2 ? Bench::GrowthNote(stats[op].Median, previous[op], 10,
                                                                QStringLiteral("100 KB"))
                                            : QString();
                Bench::PrintRow("panes",
                                QStringLiteral("%1 %2, %3")
                                    .arg(QLatin1String(sizeNames[s]), QLatin1String(kind.name),
                                         QLatin1String(operations[op])),
                                stats[op], "ms", note);
                previous[op] = stats[op].Median;
            }
            if (sink < 0)
                return 1;
        }
    }
    return 0;
}
