#pragma once

#include "TranslationText.h"

#include <QString>

// HTML pieces that the Translate, Open and Swap commands write into the panes.
namespace PaneMarkup {
// The first document of a pane written by the program.
inline const QString MetaElement =
    QStringLiteral("<meta content=\"text/html; charset=UTF-8\" http-equiv=\"content-type\" />");
inline const QString BlockStart = QStringLiteral("<div>");
inline const QString BlockEnd = QStringLiteral("</div>");
// A block whose blanks show as they are, as in plain text.
inline const QString PlainBlockStart = QStringLiteral("<div style=\"white-space: pre-wrap\">");
} // namespace PaneMarkup

// Plain pane text as markup that shows every character and line break as it was, inside a
// block that keeps blanks (PlainBlockStart).
QString PlainTextToMarkup(const QString& text);
