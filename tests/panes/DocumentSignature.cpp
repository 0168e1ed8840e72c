/*
 * Turns a document into lines of plain text, so a test can compare two documents by what a reader
 * would see of them. DocumentSignature walks the blocks in order. For each block it writes one
 * line with its list, heading, alignment, margins, indent and any table cell it sits in. Under
 * that it writes one indented line for each fragment with its character formatting and any image.
 * Visible and Brush keep those lines printable and make them compare exactly.
 */
#include "DocumentSignature.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

namespace {

QString Visible(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        // Any character outside printable ASCII becomes its UTF-16 code as four lower-case hex
        // digits in angle brackets, so a failed comparison shows tabs, line separators and
        // accents. For example "é" becomes "<00e9>" and a tab becomes "<0009>".
        if (c.unicode() < 32 || c.unicode() > 126)
            out += QStringLiteral("<%1>").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QString Brush(const QBrush& brush)
{
    // A brush with no style prints as "-" whatever colour it holds, so an unset background differs
    // from a set one. Any other brush prints only its colour, as #AARRGGBB.
    return brush.style() == Qt::NoBrush ? QStringLiteral("-") : brush.color().name(QColor::HexArgb);
}

} // namespace

QStringList DocumentSignature(const QTextDocument& document)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        QString line = QStringLiteral("block '%1'").arg(Visible(block.text()));
        // Only blocks in a list get the list part, with the block's item number in that list, so
        // both nesting and numbering count in a comparison.
        if (const QTextList* list = block.textList())
            line += QStringLiteral(" list(%1,%2,#%3)")
                        .arg(list->format().style())
                        .arg(list->format().indent())
                        .arg(list->itemNumber(block));
        line += QStringLiteral(" h%1 align%2 margins(%3,%4,%5,%6) indent%7 nbl%8 hr%9")
                    .arg(format.headingLevel())
                    .arg(int(format.alignment()))
                    .arg(format.topMargin())
                    .arg(format.bottomMargin())
                    .arg(format.leftMargin())
                    .arg(format.rightMargin())
                    .arg(format.indent())
                    .arg(format.nonBreakableLines())
                    .arg(format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth));
        const QTextCursor cursor(block);
        // A block outside any table gets no cell part; inside one, the cell's place, spans, table
        // size and background are all recorded.
        if (QTextTable* table = cursor.currentTable()) {
            const QTextTableCell cell = table->cellAt(cursor);
            line += QStringLiteral(" cell(%1,%2 span %3x%4 of %5x%6 bg %7)")
                        .arg(cell.row())
                        .arg(cell.column())
                        .arg(cell.rowSpan())
                        .arg(cell.columnSpan())
                        .arg(table->rows())
                        .arg(table->columns())
                        .arg(Brush(cell.format().background()));
        }
        lines << line;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat chars = fragment.charFormat();
            // Pixel size and size adjustment are read with intProperty, which gives 0 when the
            // property is unset. This keeps a size given in pixels or as a relative step apart
            // from a point size.
            QString text = QStringLiteral("  '%1' w%2 i%3 u%4 s%5 fam[%6] pt%7 px%8 adj%9")
                               .arg(Visible(fragment.text()))
                               .arg(chars.fontWeight())
                               .arg(chars.fontItalic())
                               .arg(chars.fontUnderline())
                               .arg(chars.fontStrikeOut())
                               .arg(chars.fontFamilies().toStringList().join(u','))
                               .arg(chars.fontPointSize())
                               .arg(chars.intProperty(QTextFormat::FontPixelSize))
                               .arg(chars.intProperty(QTextFormat::FontSizeAdjustment));
            text +=
                QStringLiteral(" fg%1 bg%2 href[%3] va%4")
                    .arg(Brush(chars.foreground()), Brush(chars.background()), chars.anchorHref())
                    .arg(int(chars.verticalAlignment()));
            if (chars.isImageFormat()) {
                const QTextImageFormat image = chars.toImageFormat();
                text += QStringLiteral(" img[%1 %2x%3]")
                            .arg(image.name())
                            .arg(image.width())
                            .arg(image.height());
            }
            lines << text;
        }
    }
    return lines;
}
