// Time of reading and writing a pane's text and HTML for 10 KB, 100 KB and 1 MB documents,
// plain and formatted. Prints the median of several runs and the growth from 100 KB to 1 MB.
#include "PaneOperations.h"

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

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

double MedianMs(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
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

    std::printf("%-10s %-8s %14s %14s %14s\n", "document", "size", "SetPaneHtml", "GetPaneText",
                "GetPaneHtml");
    for (const TKind& kind : kinds) {
        double previous[3] = {0, 0, 0};
        for (int s = 0; s < 3; ++s) {
            const QString html = kind.make(sizes[s]);
            THtmlPane pane;
            pane.resize(478, 180);
            const int runs = s == 2 ? 7 : 15;
            const double set = MedianMs(runs, [&] { SetPaneHtml(&pane, html); });
            qsizetype sink = 0;
            const double text = MedianMs(runs, [&] { sink += GetPaneText(&pane).size(); });
            const double source = MedianMs(runs, [&] { sink += GetPaneHtml(&pane).size(); });
            std::printf("%-10s %-8s %11.2f ms %11.2f ms %11.2f ms   (html %lld chars, source "
                        "%lld chars)\n",
                        kind.name, sizeNames[s], set, text, source, (long long)html.size(),
                        (long long)GetPaneHtml(&pane).size());
            if (s == 2)
                std::printf("%-10s 1 MB / 100 KB: %9.1fx %13.1fx %13.1fx\n", kind.name,
                            set / previous[0], text / previous[1], source / previous[2]);
            previous[0] = set;
            previous[1] = text;
            previous[2] = source;
            (void)sink;
        }
    }
    return 0;
}
