/*
 * Serialises a QTextDocument as HTML text by walking its frame tree and appending to one output
 * string. Write emits the head elements, then the body, whose root frame goes through WriteFlow.
 * WriteFlow turns each frame or table cell into a list of items and hands them on: tables go to
 * WriteTable and WriteCell, which recurse into WriteFlow; list items go to WriteListItem, which
 * tracks open lists in a TListNesting; other blocks go to WriteBlock and WriteBlockElement, whose
 * fragments go to WriteFragment. The indent level passes down each call, and every element begins
 * with CR LF plus that indent.
 */
#include "HtmlWriter.h"

#include "CodePage.h"
#include "HtmlStyle.h"
#include "HtmlText.h"

#include <QList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

namespace {

const QLatin1String CrLf("\r\n");

void AppendIndent(QString& out, int level)
{
    // Two spaces per level, so level 3 gives six spaces.
    out.append(QString(level * 2, u' '));
}

class TWriter
{
public:
    TWriter(const QTextDocument& document, const QString& baseHref, const TCodePage& codePage)
        : FDocument(document), FBaseHref(baseHref), FCodePage(codePage)
    {
        // Only a capacity hint: three output characters per document character plus 256 for the
        // surrounding markup.
        FOut.reserve(qsizetype(document.characterCount()) * 3 + 256);
    }

    QString Write(const QList<THtmlHeadElement>& head)
    {
        FOut.append(QLatin1String("<html>"));
        FOut.append(CrLf);
        WriteHead(head);
        WriteBody();
        FOut.append(QLatin1String("</html>"));
        // Moving out leaves FOut empty, so a writer produces its result once; WriteDocumentHtml
        // uses a temporary for this reason.
        return std::move(FOut);
    }

private:
    // Held by reference: the document and code page must outlive the writer, which the temporary
    // in WriteDocumentHtml ensures.
    const QTextDocument& FDocument;
    QString FBaseHref;
    const TCodePage& FCodePage;
    QString FOut;

    void Escaped(QStringView text) { AppendEscapedHtml(FOut, text, FCodePage); }

    void Attribute(const QString& name, const QString& value)
    {
        FOut.append(u' ');
        FOut.append(name);
        FOut.append(QLatin1String("=\""));
        // The value is escaped, so a double quote inside it cannot end the attribute.
        Escaped(value);
        FOut.append(u'"');
    }

    void StyleAttribute(const THtmlStyle& style)
    {
        // An empty style writes no attribute at all, not an empty style="".
        if (!style.isEmpty())
            Attribute(QStringLiteral("style"), HtmlStyleText(style));
    }

    QString Link(const QString& href) const { return SavedLink(href, FBaseHref); }

    void WriteHead(const QList<THtmlHeadElement>& head)
    {
        AppendIndent(FOut, 1);
        FOut.append(QLatin1String("<head>"));
        bool any = false;
        for (const THtmlHeadElement& element : head) {
            if (element.name == u"base")
                continue; // the base element is not written; links are relative to nothing
            any = true;
            FOut.append(CrLf);
            AppendIndent(FOut, 2);
            FOut.append(u'<');
            FOut.append(element.name);
            for (const auto& attribute : element.attributes) {
                QString value = attribute.second;
                // A meta content that declares the charset as "unicode" is rewritten to name the
                // code page the text is escaped for; other values pass unchanged.
                if (element.name == u"meta" && attribute.first == u"content" &&
                    value.compare(QLatin1String("text/html; charset=unicode"),
                                  Qt::CaseInsensitive) == 0)
                    value = QLatin1String("text/html; charset=") + FCodePage.Name();
                if (element.name == u"link" && attribute.first == u"href")
                    value = Link(value);
                Attribute(attribute.first, value);
            }
            // Only title and style carry text content; every other head element is written
            // self-closed.
            if (element.name == u"title") {
                FOut.append(u'>');
                Escaped(element.text);
                FOut.append(QLatin1String("</title>"));
            } else if (element.name == u"style") {
                FOut.append(u'>');
                AppendStyleSheetText(FOut, element.text, FCodePage);
                FOut.append(QLatin1String("</style>"));
            } else {
                FOut.append(QLatin1String(" />"));
            }
        }
        // With no head element written, the head stays "<head></head>" on one line.
        if (any) {
            FOut.append(CrLf);
            AppendIndent(FOut, 1);
        }
        FOut.append(QLatin1String("</head>"));
        FOut.append(CrLf);
    }

    void WriteBody()
    {
        AppendIndent(FOut, 1);
        FOut.append(QLatin1String("<body"));
        const QString background = HtmlBackground(FDocument.rootFrame()->frameFormat());
        if (!background.isEmpty())
            StyleAttribute({{QStringLiteral("background-color"), background}});
        FOut.append(u'>');
        // Comparing the length afterwards tells whether the body got any content; an empty body
        // closes on the same line.
        const qsizetype before = FOut.size();
        WriteFlow(FDocument.rootFrame()->begin(), 2);
        if (FOut.size() != before) {
            FOut.append(CrLf);
            AppendIndent(FOut, 1);
        }
        FOut.append(QLatin1String("</body>"));
        FOut.append(CrLf);
    }

    struct TItem
    {
        // An item holds either a block (with frame null) or a child frame (with block invalid),
        // never both.
        QTextBlock block;
        QTextFrame* frame = nullptr;
    };

    static bool IsPlainEmptyBlock(const QTextBlock& block)
    {
        // A block's length counts its closing separator, so length 1 means no text. A list item or
        // a rule is never treated as a plain empty block.
        return block.length() <= 1 && !block.textList() &&
               !block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
    }

    // How an empty block is written. The engine reads an empty block marked as such as a block
    // of its own, except at the start of a table cell, where the cell already has a block and a
    // marked one would come on top of it. There the block is written unmarked, with an empty
    // inline element in it and one after it: they close the cell's block, so that what follows
    // (the next block of the cell, or the block after the table) starts a block of its own.
    enum class TEmptyForm
    {
        Marked,
        CellStart
    };

    // A block format that the engine gives a block of a document without blocks: none, or only
    // the layout direction and a zero indent, which it sets for an empty body.
    static bool IsNeutralBlockFormat(const QTextBlockFormat& format)
    {
        // Only LayoutDirection and BlockIndent with the value 0 are tolerated. Any other property,
        // or either of these with a non-zero value, makes the format not neutral.
        const auto properties = format.properties();
        for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
            if ((it.key() == QTextFormat::LayoutDirection ||
                 it.key() == QTextFormat::BlockIndent) &&
                it.value().toInt() == 0)
                continue;
            return false;
        }
        return true;
    }

    static QList<TItem> FlowItems(QTextFrame::iterator it)
    {
        QList<TItem> items;
        for (; !it.atEnd(); ++it) {
            // A child frame, such as a table, arrives as a single item; its contents are written
            // later by recursing into that frame.
            if (QTextFrame* frame = it.currentFrame())
                items.append({QTextBlock(), frame});
            else if (it.currentBlock().isValid())
                items.append({it.currentBlock(), nullptr});
        }
        return items;
    }

    // A lone empty block, as the engine makes for an empty document.
    static bool IsEmptyFlow(const QList<TItem>& items)
    {
        // The block's character format must also be empty, so an empty document whose cursor
        // carried a font still writes its block.
        return items.size() == 1 && !items[0].frame && IsPlainEmptyBlock(items[0].block) &&
               IsNeutralBlockFormat(items[0].block.blockFormat()) &&
               items[0].block.charFormat().propertyCount() == 0;
    }

    // The engine puts an empty block after every table, and one before a table that starts a
    // document or cell; they are not content.
    static bool IsBlockAroundFrame(const QList<TItem>& items, qsizetype i)
    {
        // Given the items [empty block, table, empty block], both blocks are skipped: the first
        // because the next item is a frame at index 0, the second because it follows a frame.
        return IsPlainEmptyBlock(items[i].block) &&
               ((i > 0 && items[i - 1].frame) || (i == 0 && items.size() > 1 && items[1].frame));
    }

    // The lists open around the current item, innermost last.
    struct TOpenList
    {
        QTextList* list;
        bool itemOpen;
    };
    struct TListNesting
    {
        QList<TOpenList> lists;
        // The flow's indent level; a list at depth d has its tag at level + 2*(d-1) and its items
        // one space further in.
        int level;
    };

    void CloseItem(TListNesting& nesting)
    {
        // Precondition: at least one list is open.
        if (nesting.lists.last().itemOpen) {
            FOut.append(QLatin1String("</li>"));
            nesting.lists.last().itemOpen = false;
        }
    }

    void CloseList(TListNesting& nesting)
    {
        CloseItem(nesting);
        FOut.append(CrLf);
        // Uses the depth before removal, so the closing tag lines up with its opening tag; at
        // level 2 an outer list closes at indent 2 and a nested one at indent 4.
        AppendIndent(FOut, nesting.level + 2 * (int(nesting.lists.size()) - 1));
        FOut.append(ListTag(nesting.lists.last().list, true));
        nesting.lists.removeLast();
    }

    void CloseLists(TListNesting& nesting)
    {
        while (!nesting.lists.isEmpty())
            CloseList(nesting);
    }

    // A list item: its list is continued, or opened inside the lists of a smaller indent.
    void WriteListItem(const QTextBlock& block, TListNesting& nesting)
    {
        QTextList* list = block.textList();
        qsizetype found = -1;
        // Finds the list if it is already open at any depth; the last match wins.
        for (qsizetype k = 0; k < nesting.lists.size(); ++k)
            if (nesting.lists[k].list == list)
                found = k;
        if (found >= 0) {
            // Going back to an outer list closes every list opened inside it since.
            while (nesting.lists.size() > found + 1)
                CloseList(nesting);
            CloseItem(nesting);
        } else {
            // A list not yet open closes every open list with an indent at least as large, then
            // opens inside what remains. With open indents [1, 2], a new list of indent 2 closes
            // the indent-2 list and nests inside the indent-1 list's open item.
            while (!nesting.lists.isEmpty() &&
                   nesting.lists.last().list->format().indent() >= list->format().indent())
                CloseList(nesting);
            FOut.append(CrLf);
            AppendIndent(FOut, nesting.level + 2 * int(nesting.lists.size()));
            FOut.append(ListTag(list, false));
            nesting.lists.append({list, false});
        }
        FOut.append(CrLf);
        AppendIndent(FOut, nesting.level + 2 * int(nesting.lists.size()) - 1);
        // The li is left open (close is false) so that nested lists can go inside it; CloseItem
        // ends it at the next item or when the list closes.
        WriteBlockElement(block, QStringLiteral("li"), false);
        nesting.lists.last().itemOpen = true;
    }

    // Blocks and tables of one frame or table cell, lists opened and closed around their items.
    void WriteFlow(QTextFrame::iterator it, int level, bool cell = false)
    {
        const QList<TItem> items = FlowItems(it);
        // A cell is never skipped this way: its lone empty block still goes to WriteBlock in
        // CellStart form.
        if (!cell && IsEmptyFlow(items))
            return; // an empty document is written as nothing
        TListNesting nesting{{}, level};
        for (qsizetype i = 0; i < items.size(); ++i) {
            const TItem& item = items[i];
            if (item.frame) {
                // List markup cannot span a table or frame, so open lists end before it.
                CloseLists(nesting);
                if (auto* table = qobject_cast<QTextTable*>(item.frame))
                    WriteTable(table, level);
                else
                    WriteFlow(item.frame->begin(), level);
                continue;
            }
            if (IsBlockAroundFrame(items, i))
                continue;
            if (item.block.textList()) {
                WriteListItem(item.block, nesting);
                continue;
            }
            CloseLists(nesting);
            FOut.append(CrLf);
            AppendIndent(FOut, level);
            // A block with text after a frame goes through WriteBlockAfterFrame; an empty one was
            // already skipped by IsBlockAroundFrame.
            if (i > 0 && items[i - 1].frame && item.block.length() > 1)
                WriteBlockAfterFrame(item.block);
            else
                WriteBlock(item.block, cell && i == 0 ? TEmptyForm::CellStart : TEmptyForm::Marked);
        }
        CloseLists(nesting);
    }

    // The width of a cell over `span` columns from `first` on. The engine shares a cell's width
    // out equally among the columns it spans, so the cell gets the sum of theirs, where they
    // are all given the same way; else the first column's.
    static QTextLength SpannedWidth(const QList<QTextLength>& columnWidths, int first, int span)
    {
        // Precondition: first is a valid index, which WriteCell checks. With widths [30%, 30%,
        // 40px], column 0 spanning 2 gives 60%. Column 1 spanning 2 meets a fixed width, so the
        // result is just 30%. A span running past the list also gives the first column's width.
        const QTextLength width = columnWidths[first];
        double sum = 0;
        for (int column = first; column < first + span; ++column) {
            if (column >= columnWidths.size() || columnWidths[column].type() != width.type())
                return width;
            sum += columnWidths[column].rawValue();
        }
        return QTextLength(width.type(), sum);
    }

    QString ListTag(QTextList* list, bool closing) const
    {
        const QTextListFormat format = list->format();
        const QString name = ListTagName(format);
        if (closing)
            return QLatin1String("</") + name + u'>';
        QString escaped;
        // The list style is escaped because it is written into a double-quoted attribute.
        AppendEscapedHtml(escaped, HtmlStyleText(ListStyle(format)), FCodePage);
        return u'<' + name + QLatin1String(" style=\"") + escaped + QLatin1String("\">");
    }

    // The block that the engine puts after a table or frame, when it has text: the engine puts
    // a block element there into a block of its own after that one, but inline content into
    // that block itself. Its block format is not written.
    void WriteBlockAfterFrame(const QTextBlock& block)
    {
        // An empty base character format is passed, so each fragment writes all of its own
        // character properties.
        const bool preserve = NeedsPreservedSpace(block.text());
        if (preserve)
            FOut.append(QLatin1String("<span style=\"white-space: pre-wrap\">"));
        for (auto it = block.begin(); !it.atEnd(); ++it)
            WriteFragment(it.fragment(), QTextCharFormat());
        if (preserve)
            FOut.append(QLatin1String("</span>"));
    }

    void WriteBlock(const QTextBlock& block, TEmptyForm empty)
    {
        const QTextBlockFormat format = block.blockFormat();
        // A rule with text in its block (from broken markup) is written as a block, so the
        // text is not lost.
        if (format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth) &&
            block.length() <= 1) {
            FOut.append(QLatin1String("<hr"));
            const QTextLength width =
                format.lengthProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
            // A rule is as wide as its block unless it says otherwise.
            if (width.type() != QTextLength::PercentageLength || width.rawValue() != 100)
                WidthAttribute(width);
            FOut.append(QLatin1String(" />"));
            return;
        }
        const int heading = format.headingLevel();
        // Heading levels 1 to 6 become h1 to h6; any other level, including 0, becomes a div.
        if (heading >= 1 && heading <= 6)
            WriteBlockElement(block, QStringLiteral("h%1").arg(heading), true, empty);
        else
            WriteBlockElement(block, QStringLiteral("div"), true, empty);
    }

    static bool NeedsPreservedSpace(const QString& text)
    {
        // Starting as if after a line break makes a leading space count as one that would fold. So
        // " a", "a  b", "a\tb" and "a " need preserving, and "a b" does not.
        QChar previous = QChar::LineSeparator;
        for (const QChar c : text) {
            if (c == u' ' && (previous == u' ' || previous == QChar::LineSeparator))
                return true;
            if (c != u' ' && c != QChar::Nbsp && c != QChar::LineSeparator && c.isSpace())
                return true; // a tab, a control or wide space, which the engine would fold

            // A space just before a line break would also be dropped on reading.
            if (c == QChar::LineSeparator && previous == u' ')
                return true;
            previous = c;
        }
        return previous == u' ';
    }

    // The block's style: its block format, the empty-block mark, then what its character
    // format adds.
    THtmlStyle BlockElementStyle(const QTextBlock& block, bool markEmpty, QString& align) const
    {
        // The block format comes first, so when a character property has the same CSS name, the
        // block's value is kept and the character one is dropped.
        THtmlStyle style = BlockStyle(block.blockFormat(), align);
        if (markEmpty)
            style.append({QStringLiteral("-qt-paragraph-type"), QStringLiteral("empty")});
        const THtmlStyle chars =
            CharacterStyle(block.charFormat(), QTextCharFormat(), false, FDocument.defaultFont());
        for (const auto& item : chars) {
            bool named = false;
            for (const auto& present : style)
                named = named || present.first == item.first;
            if (!named)
                style.append(item);
        }
        return style;
    }

    void WriteBlockElement(const QTextBlock& block, const QString& name, bool close,
                           TEmptyForm empty = TEmptyForm::Marked)
    {
        // The cell-start form applies only to an empty block that gets a closing tag; a list item
        // (close is false) always uses the marked form.
        const bool cellStart = block.length() <= 1 && empty == TEmptyForm::CellStart && close;
        QString align;
        const THtmlStyle style = BlockElementStyle(block, block.length() <= 1 && !cellStart, align);
        FOut.append(u'<');
        FOut.append(name);
        if (!align.isEmpty())
            Attribute(QStringLiteral("align"), align);
        StyleAttribute(style);
        FOut.append(u'>');
        const bool nonBreakable = block.blockFormat().nonBreakableLines();
        // Non-breakable lines always get "pre"; otherwise "pre-wrap" is used only when the text
        // has spaces the reader would fold.
        const bool preserve = nonBreakable || NeedsPreservedSpace(block.text());
        if (preserve) {
            FOut.append(QLatin1String("<span style=\"white-space: "));
            FOut.append(nonBreakable ? QLatin1String("pre") : QLatin1String("pre-wrap"));
            FOut.append(QLatin1String("\">"));
        }
        const QTextCharFormat blockChars = block.charFormat();
        // Fragments are written against the block's character format, so only what differs from it
        // appears in their spans.
        for (auto it = block.begin(); !it.atEnd(); ++it)
            WriteFragment(it.fragment(), blockChars);
        if (preserve)
            FOut.append(QLatin1String("</span>"));
        // One empty span inside the element and one after it, as the TEmptyForm comment describes.
        if (cellStart)
            FOut.append(QLatin1String("<span></span>"));
        if (close) {
            FOut.append(QLatin1String("</"));
            FOut.append(name);
            FOut.append(u'>');
        }
        if (cellStart)
            FOut.append(QLatin1String("<span></span>"));
    }

    void WriteFragment(const QTextFragment& fragment, const QTextCharFormat& blockChars)
    {
        const QTextCharFormat format = fragment.charFormat();
        const QString text = fragment.text();
        QString href;
        QStringList names;
        if (format.isAnchor()) {
            // Anchor data is read only from an anchor format; an anchor with neither href nor
            // names gets no a element.
            href = format.anchorHref();
            names = format.anchorNames();
        }
        const bool anchor = !href.isEmpty() || !names.isEmpty();
        if (anchor) {
            FOut.append(QLatin1String("<a"));
            if (!href.isEmpty())
                Attribute(QStringLiteral("href"), Link(href));
            if (!names.isEmpty())
                Attribute(QStringLiteral("name"), names.first());
            FOut.append(u'>');
        }
        if (format.isImageFormat()) {
            const QTextImageFormat image = format.toImageFormat();
            // One img is written per character, since each image is one object replacement
            // character; a fragment of two such characters with the same format gives two img
            // elements.
            for (qsizetype i = 0; i < text.size(); ++i) {
                FOut.append(QLatin1String("<img"));
                Attribute(QStringLiteral("src"), Link(image.name()));
                if (image.hasProperty(QTextFormat::ImageWidth))
                    Attribute(QStringLiteral("width"), HtmlNumber(image.width()));
                if (image.hasProperty(QTextFormat::ImageHeight))
                    Attribute(QStringLiteral("height"), HtmlNumber(image.height()));
                FOut.append(QLatin1String(" />"));
            }
        } else {
            // A font element is used only when the size adjustment differs from the block's. It
            // maps adjustment 0 to size 3 and +2 to 5, and clamps to the range 1 to 7, so -4 gives
            // 1.
            const bool sized = format.hasProperty(QTextFormat::FontSizeAdjustment) &&
                               format.property(QTextFormat::FontSizeAdjustment) !=
                                   blockChars.property(QTextFormat::FontSizeAdjustment);
            if (sized) {
                const int size =
                    qBound(1, format.intProperty(QTextFormat::FontSizeAdjustment) + 3, 7);
                FOut.append(QStringLiteral("<font size=\"%1\">").arg(size));
            }
            const THtmlStyle style =
                CharacterStyle(format, blockChars, true, FDocument.defaultFont());
            if (!style.isEmpty()) {
                FOut.append(QLatin1String("<span"));
                StyleAttribute(style);
                FOut.append(u'>');
            }
            qsizetype start = 0;
            // The loop runs one past the end to flush the last run. Line separators become br, and
            // object replacement characters in non-image text are dropped.
            for (qsizetype i = 0; i <= text.size(); ++i) {
                if (i < text.size() && text[i] != QChar::LineSeparator &&
                    text[i] != QChar::ObjectReplacementCharacter)
                    continue;
                Escaped(QStringView(text).mid(start, i - start));
                if (i < text.size() && text[i] == QChar::LineSeparator)
                    FOut.append(QLatin1String("<br />"));
                start = i + 1;
            }
            if (!style.isEmpty())
                FOut.append(QLatin1String("</span>"));
            if (sized)
                FOut.append(QLatin1String("</font>"));
        }
        if (anchor)
            FOut.append(QLatin1String("</a>"));
    }

    void WidthAttribute(const QTextLength& width)
    {
        const QString text = HtmlWidth(width);
        // A length that HtmlWidth cannot express, such as a variable one, writes no width
        // attribute.
        if (!text.isEmpty())
            Attribute(QStringLiteral("width"), text);
    }

    void WriteTableStart(const QTextTableFormat& format)
    {
        FOut.append(QLatin1String("<table"));
        // Border, spacing and padding are always written, even at their defaults.
        Attribute(QStringLiteral("border"), HtmlNumber(format.border()));
        Attribute(QStringLiteral("cellspacing"), HtmlNumber(format.cellSpacing()));
        Attribute(QStringLiteral("cellpadding"), HtmlNumber(format.cellPadding()));
        WidthAttribute(format.width());
        if (format.hasProperty(QTextFormat::BlockAlignment)) {
            const Qt::Alignment align = format.alignment();
            // Only the horizontal part is written, with centre checked first; justified or purely
            // vertical alignment writes no align.
            if (align & Qt::AlignHCenter)
                Attribute(QStringLiteral("align"), QStringLiteral("center"));
            else if (align & Qt::AlignRight)
                Attribute(QStringLiteral("align"), QStringLiteral("right"));
            else if (align & Qt::AlignLeft)
                Attribute(QStringLiteral("align"), QStringLiteral("left"));
        }
        THtmlStyle style;
        const QString background = HtmlBackground(format);
        if (!background.isEmpty())
            style.append({QStringLiteral("background-color"), background});
        if (format.borderCollapse())
            style.append({QStringLiteral("border-collapse"), QStringLiteral("collapse")});
        StyleAttribute(style);
        FOut.append(u'>');
    }

    // One cell; the cells of the first row carry the column widths.
    void WriteCell(const QTextTableCell& cell, const QList<QTextLength>& columnWidths, int level)
    {
        FOut.append(CrLf);
        AppendIndent(FOut, level);
        FOut.append(QLatin1String("<td"));
        if (cell.rowSpan() > 1)
            Attribute(QStringLiteral("rowspan"), QString::number(cell.rowSpan()));
        if (cell.columnSpan() > 1)
            Attribute(QStringLiteral("colspan"), QString::number(cell.columnSpan()));
        // Widths go only on first-row cells whose column has a constraint; a spanning cell gets
        // the combined width from SpannedWidth.
        if (cell.row() == 0 && cell.column() < columnWidths.size())
            WidthAttribute(SpannedWidth(columnWidths, cell.column(), cell.columnSpan()));
        StyleAttribute(CellStyle(cell.format().toTableCellFormat()));
        FOut.append(u'>');
        const qsizetype before = FOut.size();
        // Cell contents sit one level deeper and use the cell form of empty blocks.
        WriteFlow(cell.begin(), level + 1, true);
        // A cell whose flow writes nothing closes on the same line, as "<td></td>".
        if (FOut.size() != before) {
            FOut.append(CrLf);
            AppendIndent(FOut, level);
        }
        FOut.append(QLatin1String("</td>"));
    }

    void WriteTable(QTextTable* table, int level)
    {
        FOut.append(CrLf);
        AppendIndent(FOut, level);
        WriteTableStart(table->format());
        const QList<QTextLength> columnWidths = table->format().columnWidthConstraints();
        for (int row = 0; row < table->rows(); ++row) {
            FOut.append(CrLf);
            AppendIndent(FOut, level + 1);
            FOut.append(QLatin1String("<tr>"));
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCell cell = table->cellAt(row, column);
                // cellAt returns the spanning cell for every position it covers, so each cell is
                // written only at its top-left row and column.
                if (cell.row() == row && cell.column() == column) // else covered by a spanning cell
                    WriteCell(cell, columnWidths, level + 2);
            }
            FOut.append(CrLf);
            AppendIndent(FOut, level + 1);
            FOut.append(QLatin1String("</tr>"));
        }
        FOut.append(CrLf);
        AppendIndent(FOut, level);
        FOut.append(QLatin1String("</table>"));
    }
};

} // namespace

QString WriteDocumentHtml(const QTextDocument& document, const QList<THtmlHeadElement>& head,
                          const QString& baseHref, const TCodePage& codePage)
{
    // The temporary writer lives for this one call, so the document and code page references stay
    // valid throughout.
    return TWriter(document, baseHref, codePage).Write(head);
}
