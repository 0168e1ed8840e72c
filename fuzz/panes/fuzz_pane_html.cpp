// Fuzz target: any bytes read as HTML into a pane, written out and read in again, keep their
// text; a third round gives the same source as the second.
//
// Empty lines are left out of the comparison: from some broken markup the engine builds
// structures that no HTML it reads gives back exactly (an empty list item opening a table
// cell, before more content: it drops such an item, or adds a block before it), so an empty
// line may come or go there. Every line with text must stay as it was, in its place.
#include "PaneOperations.h"

#include <QApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

THtmlPane& Pane()
{
    static int argc = 1;
    static char name[] = "fuzz_pane_html";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
    }();
    static THtmlPane pane;
    return pane;
}

QStringList LinesWithText(const QString& text)
{
    QStringList lines = text.split(QStringLiteral("\r\n"));
    lines.removeAll(QString());
    return lines;
}

void Check(bool condition, const char* what, const QString& before, const QString& after)
{
    if (!condition) {
        std::fprintf(stderr, "round trip broken: %s\n--- before\n%s\n--- after\n%s\n", what,
                     before.toUtf8().constData(), after.toUtf8().constData());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    THtmlPane& pane = Pane();
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    SetPaneHtml(&pane, input);
    const QString first = GetPaneHtml(&pane);
    const QString firstText = GetPaneText(&pane);
    SetPaneHtml(&pane, first);
    const QString second = GetPaneHtml(&pane);
    Check(LinesWithText(GetPaneText(&pane)) == LinesWithText(firstText),
          "text changed after writing and reading", first, second);
    SetPaneHtml(&pane, second);
    Check(GetPaneHtml(&pane) == second, "source not stable", second, GetPaneHtml(&pane));
    return 0;
}
