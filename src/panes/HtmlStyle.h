#pragma once

#include <QFont>
#include <QList>
#include <QPair>
#include <QString>

class QColor;
class QTextBlockFormat;
class QTextCharFormat;
class QTextFormat;
class QTextLength;
class QTextListFormat;
class QTextTableCellFormat;

// The pieces of the saved HTML that describe formats: style attributes as CSS properties in the
// order the engine reads them, colours, numbers and widths as the writer spells them.

// CSS properties in order, each as name and value.
using THtmlStyle = QList<QPair<QString, QString>>;

// A number as the writer spells it: up to ten significant digits, no trailing zeros.
QString HtmlNumber(double value);
// "#rrggbb", or "rgba(r,g,b,a)" for a colour that is not opaque.
QString HtmlColor(const QColor& color);
// The style as the value of a style attribute: "name: value; name: value".
QString HtmlStyleText(const THtmlStyle& style);

// The colour of the format's background brush; empty when it has none.
QString HtmlBackground(const QTextFormat& format);
// A length as a width attribute gives it: "50%" for a percentage, "120" for a fixed length;
// empty for a length of any other kind.
QString HtmlWidth(const QTextLength& width);

// The character format as CSS: what `format` sets that `base` does not set the same way. With
// neutralForBase, where the base sets a property that the format leaves alone, the neutral value
// is written, so that the format does not inherit it when the source is read back; without it
// (a block's own character format), the font-size keywords of CSS are written too.
THtmlStyle CharacterStyle(const QTextCharFormat& format, const QTextCharFormat& base,
                          bool neutralForBase, const QFont& defaultFont);

// The block format as CSS (alignment, margins, indent, background, white space, line height).
// The engine reads the align attribute and text-align slightly differently (an absolute or a
// vertically centred alignment); each alignment is written in the form that reads back as
// itself, so an alignment that only the attribute keeps goes to alignAttribute instead.
THtmlStyle BlockStyle(const QTextBlockFormat& format, QString& alignAttribute);

// The list's tag name ("ol" or "ul") and the style of its opening tag.
QString ListTagName(const QTextListFormat& format);
THtmlStyle ListStyle(const QTextListFormat& format);

// A table cell's background and vertical alignment.
THtmlStyle CellStyle(const QTextTableCellFormat& format);
