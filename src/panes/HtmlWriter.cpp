#include "HtmlWriter.h"

#include "CodePage.h"
#include "HtmlEntities.h"

#include <QColor>
#include <QDir>
#include <QList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

namespace {

const QLatin1String CrLf("\r\n");

using TStyle = QList<QPair<QString, QString>>;

void AppendIndent(QString& out, int level)
{
    out.append(QString(level * 2, u' '));
}

QString Number(double value)
{
    return QString::number(value, 'g', 10);
}

QString ColorText(const QColor& color)
{
    if (color.alpha() == 255)
        return color.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

QString StyleText(const TStyle& style)
{
    QString text;
    for (const auto& item : style) {
        if (!text.isEmpty())
            text.append(QLatin1String("; "));
        text.append(item.first + QLatin1String(": ") + item.second);
    }
    return text;
}

class TWriter
{
public:
    TWriter(const QTextDocument& document, const QString& baseHref, const TCodePage& codePage)
        : FDocument(document), FBaseHref(baseHref), FCodePage(codePage)
    {
        FOut.reserve(qsizetype(document.characterCount()) * 3 + 256);
    }

    QString Write(const QList<THtmlHeadElement>& head)
    {
        FOut.append(QLatin1String("<html>"));
        FOut.append(CrLf);
        WriteHead(head);
        WriteBody();
        FOut.append(QLatin1String("</html>"));
        return std::move(FOut);
    }

private:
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
        Escaped(value);
        FOut.append(u'"');
    }

    void StyleAttribute(const TStyle& style)
    {
        if (!style.isEmpty())
            Attribute(QStringLiteral("style"), StyleText(style));
    }

    // Local links lose "file://" and the document's base; local paths use the system's
    // separator.
    QString Link(const QString& href) const
    {
        QString link = href;
        if (!FBaseHref.isEmpty() && link.startsWith(FBaseHref, Qt::CaseInsensitive) &&
            link.size() > FBaseHref.size())
            link = link.mid(FBaseHref.size());
        if (link.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)) {
            link = link.mid(7);
#ifdef Q_OS_WIN
            if (link.size() > 2 && link[0] == u'/' && link[2] == u':')
                link = link.mid(1);
#endif
            link = QDir::toNativeSeparators(link);
        }
        return link;
    }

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
                if (element.name == u"meta" && attribute.first == u"content" &&
                    value.compare(QLatin1String("text/html; charset=unicode"),
                                  Qt::CaseInsensitive) == 0)
                    value = QLatin1String("text/html; charset=") + FCodePage.Name();
                if (element.name == u"link" && attribute.first == u"href")
                    value = Link(value);
                Attribute(attribute.first, value);
            }
            if (element.name == u"title") {
                FOut.append(u'>');
                Escaped(element.text);
                FOut.append(QLatin1String("</title>"));
            } else if (element.name == u"style") {
                FOut.append(u'>');
                AppendStyleSheet(element.text);
                FOut.append(QLatin1String("</style>"));
            } else {
                FOut.append(QLatin1String(" />"));
            }
        }
        if (any) {
            FOut.append(CrLf);
            AppendIndent(FOut, 1);
        }
        FOut.append(QLatin1String("</head>"));
        FOut.append(CrLf);
    }

    // Style sheet text is not markup: characters outside the code page become CSS escapes.
    void AppendStyleSheet(const QString& text)
    {
        for (const char32_t codePoint : text.toUcs4()) {
            if (codePoint < 128 || FCodePage.Represents(codePoint))
                FOut.append(QString::fromUcs4(&codePoint, 1));
            else
                FOut.append(QStringLiteral("\\%1 ").arg(uint(codePoint), 0, 16));
        }
    }

    void WriteBody()
    {
        AppendIndent(FOut, 1);
        FOut.append(QLatin1String("<body"));
        const QTextFrameFormat rootFormat = FDocument.rootFrame()->frameFormat();
        if (rootFormat.hasProperty(QTextFormat::BackgroundBrush) &&
            rootFormat.background().style() != Qt::NoBrush)
            StyleAttribute(
                {{QStringLiteral("background-color"), ColorText(rootFormat.background().color())}});
        FOut.append(u'>');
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
        QTextBlock block;
        QTextFrame* frame = nullptr;
    };

    static bool IsPlainEmptyBlock(const QTextBlock& block)
    {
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

    // Blocks and tables of one frame or table cell, lists opened and closed around their items.
    void WriteFlow(QTextFrame::iterator it, int level, bool cell = false)
    {
        QList<TItem> items;
        for (; !it.atEnd(); ++it) {
            if (QTextFrame* frame = it.currentFrame())
                items.append({QTextBlock(), frame});
            else if (it.currentBlock().isValid())
                items.append({it.currentBlock(), nullptr});
        }
        // A lone empty flow (an empty document) is written as nothing.
        if (!cell && items.size() == 1 && !items[0].frame && IsPlainEmptyBlock(items[0].block) &&
            IsNeutralBlockFormat(items[0].block.blockFormat()) &&
            items[0].block.charFormat().propertyCount() == 0)
            return;

        struct TOpenList
        {
            QTextList* list;
            bool itemOpen;
        };
        QList<TOpenList> lists;
        auto closeItem = [&] {
            if (lists.last().itemOpen) {
                FOut.append(QLatin1String("</li>"));
                lists.last().itemOpen = false;
            }
        };
        auto closeList = [&] {
            closeItem();
            FOut.append(CrLf);
            AppendIndent(FOut, level + 2 * (int(lists.size()) - 1));
            FOut.append(ListTag(lists.last().list, true));
            lists.removeLast();
        };

        for (qsizetype i = 0; i < items.size(); ++i) {
            const TItem& item = items[i];
            if (item.frame) {
                while (!lists.isEmpty())
                    closeList();
                if (auto* table = qobject_cast<QTextTable*>(item.frame))
                    WriteTable(table, level);
                else
                    WriteFlow(item.frame->begin(), level);
                continue;
            }
            const QTextBlock& block = item.block;
            // The engine puts an empty block after every table, and one before a table that
            // starts a document or cell; they are not content.
            if (IsPlainEmptyBlock(block) &&
                ((i > 0 && items[i - 1].frame) || (i == 0 && items.size() > 1 && items[1].frame)))
                continue;

            QTextList* list = block.textList();
            if (!list) {
                while (!lists.isEmpty())
                    closeList();
                FOut.append(CrLf);
                AppendIndent(FOut, level);
                if (i > 0 && items[i - 1].frame && block.length() > 1)
                    WriteBlockAfterFrame(block);
                else
                    WriteBlock(block, cell && i == 0 ? TEmptyForm::CellStart : TEmptyForm::Marked);
                continue;
            }
            qsizetype found = -1;
            for (qsizetype k = 0; k < lists.size(); ++k)
                if (lists[k].list == list)
                    found = k;
            if (found >= 0) {
                while (lists.size() > found + 1)
                    closeList();
                closeItem();
            } else {
                while (!lists.isEmpty() &&
                       lists.last().list->format().indent() >= list->format().indent())
                    closeList();
                FOut.append(CrLf);
                AppendIndent(FOut, level + 2 * int(lists.size()));
                FOut.append(ListTag(list, false));
                lists.append({list, false});
            }
            FOut.append(CrLf);
            AppendIndent(FOut, level + 2 * int(lists.size()) - 1);
            WriteBlockElement(block, QStringLiteral("li"), false);
            lists.last().itemOpen = true;
        }
        while (!lists.isEmpty())
            closeList();
    }

    // The width of a cell over `span` columns from `first` on. The engine shares a cell's width
    // out equally among the columns it spans, so the cell gets the sum of theirs, where they
    // are all given the same way; else the first column's.
    static QTextLength SpannedWidth(const QList<QTextLength>& columnWidths, int first, int span)
    {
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
        QString name = QStringLiteral("ul");
        QString type;
        switch (format.style()) {
        case QTextListFormat::ListCircle:
            type = QStringLiteral("circle");
            break;
        case QTextListFormat::ListSquare:
            type = QStringLiteral("square");
            break;
        case QTextListFormat::ListDecimal:
            type = QStringLiteral("decimal");
            break;
        case QTextListFormat::ListLowerAlpha:
            type = QStringLiteral("lower-alpha");
            break;
        case QTextListFormat::ListUpperAlpha:
            type = QStringLiteral("upper-alpha");
            break;
        case QTextListFormat::ListLowerRoman:
            type = QStringLiteral("lower-roman");
            break;
        case QTextListFormat::ListUpperRoman:
            type = QStringLiteral("upper-roman");
            break;
        default:
            type = QStringLiteral("disc");
            break;
        }
        if (format.style() <= QTextListFormat::ListDecimal)
            name = QStringLiteral("ol");
        if (closing)
            return QLatin1String("</") + name + u'>';
        TStyle style{{QStringLiteral("list-style-type"), type},
                     {QStringLiteral("margin-top"), QStringLiteral("0px")},
                     {QStringLiteral("margin-bottom"), QStringLiteral("0px")},
                     {QStringLiteral("margin-left"), QStringLiteral("0px")},
                     {QStringLiteral("margin-right"), QStringLiteral("0px")},
                     {QStringLiteral("-qt-list-indent"), QString::number(format.indent())}};
        QString tag = u'<' + name + QLatin1String(" style=\"");
        QString escaped;
        AppendEscapedHtml(escaped, StyleText(style), FCodePage);
        return tag + escaped + QLatin1String("\">");
    }

    // The block that the engine puts after a table or frame, when it has text: the engine puts
    // a block element there into a block of its own after that one, but inline content into
    // that block itself. Its block format is not written.
    void WriteBlockAfterFrame(const QTextBlock& block)
    {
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
            if (width.type() == QTextLength::PercentageLength && width.rawValue() != 100)
                Attribute(QStringLiteral("width"), Number(width.rawValue()) + u'%');
            else if (width.type() == QTextLength::FixedLength)
                Attribute(QStringLiteral("width"), Number(width.rawValue()));
            FOut.append(QLatin1String(" />"));
            return;
        }
        const int heading = format.headingLevel();
        if (heading >= 1 && heading <= 6)
            WriteBlockElement(block, QStringLiteral("h%1").arg(heading), true, empty);
        else
            WriteBlockElement(block, QStringLiteral("div"), true, empty);
    }

    static bool NeedsPreservedSpace(const QString& text)
    {
        QChar previous = QChar::LineSeparator;
        for (const QChar c : text) {
            if (c == u' ' && (previous == u' ' || previous == QChar::LineSeparator))
                return true;
            if (c != u' ' && c != QChar::Nbsp && c != QChar::LineSeparator && c.isSpace())
                return true; // a tab, a control or wide space, which the engine would fold

            if (c == QChar::LineSeparator && previous == u' ')
                return true;
            previous = c;
        }
        return previous == u' ';
    }

    void WriteBlockElement(const QTextBlock& block, const QString& name, bool close,
                           TEmptyForm empty = TEmptyForm::Marked)
    {
        const QTextBlockFormat format = block.blockFormat();
        TStyle style;
        // The engine reads the align attribute and text-align slightly differently (an absolute
        // or a vertically centred alignment); each alignment is written in the form that reads
        // back as itself.
        QString align;
        QString cssAlign;
        if (format.hasProperty(QTextFormat::BlockAlignment)) {
            const Qt::Alignment alignment = format.alignment();
            const bool absolute = alignment & Qt::AlignAbsolute;
            if (alignment & Qt::AlignRight)
                (absolute ? align : cssAlign) = QStringLiteral("right");
            else if (alignment & Qt::AlignHCenter)
                ((alignment & Qt::AlignVCenter) ? cssAlign : align) = QStringLiteral("center");
            else if (alignment & Qt::AlignJustify)
                cssAlign = QStringLiteral("justify");
            else if (alignment & Qt::AlignLeft)
                (absolute ? align : cssAlign) = QStringLiteral("left");
            if (!cssAlign.isEmpty())
                style.append({QStringLiteral("text-align"), cssAlign});
        }
        const std::pair<QTextFormat::Property, const char*> margins[] = {
            {QTextFormat::BlockTopMargin, "margin-top"},
            {QTextFormat::BlockBottomMargin, "margin-bottom"},
            {QTextFormat::BlockLeftMargin, "margin-left"},
            {QTextFormat::BlockRightMargin, "margin-right"},
            {QTextFormat::TextIndent, "text-indent"}};
        for (const auto& margin : margins) {
            const double value = format.doubleProperty(margin.first);
            if (value != 0)
                style.append({QLatin1String(margin.second), Number(value) + QLatin1String("px")});
        }
        if (format.indent() != 0)
            style.append({QStringLiteral("-qt-block-indent"), QString::number(format.indent())});
        if (format.hasProperty(QTextFormat::BackgroundBrush) &&
            format.background().style() != Qt::NoBrush)
            style.append(
                {QStringLiteral("background-color"), ColorText(format.background().color())});
        const bool nonBreakable = format.nonBreakableLines();
        if (nonBreakable)
            style.append({QStringLiteral("white-space"), QStringLiteral("pre")});
        if (format.hasProperty(QTextFormat::LineHeight) &&
            format.lineHeightType() == QTextBlockFormat::ProportionalHeight &&
            format.lineHeight() != 100)
            style.append({QStringLiteral("line-height"), Number(format.lineHeight()) + u'%'});
        const bool cellStart = block.length() <= 1 && empty == TEmptyForm::CellStart && close;
        if (block.length() <= 1 && !cellStart)
            style.append({QStringLiteral("-qt-paragraph-type"), QStringLiteral("empty")});
        const QTextCharFormat blockChars = block.charFormat();
        for (const auto& item : CharStyle(blockChars, QTextCharFormat(), false)) {
            bool named = false;
            for (const auto& present : style)
                named = named || present.first == item.first;
            if (!named)
                style.append(item);
        }

        FOut.append(u'<');
        FOut.append(name);
        if (!align.isEmpty())
            Attribute(QStringLiteral("align"), align);
        StyleAttribute(style);
        FOut.append(u'>');
        const bool preserve = nonBreakable || NeedsPreservedSpace(block.text());
        if (preserve) {
            FOut.append(QLatin1String("<span style=\"white-space: "));
            FOut.append(nonBreakable ? QLatin1String("pre") : QLatin1String("pre-wrap"));
            FOut.append(QLatin1String("\">"));
        }
        for (auto it = block.begin(); !it.atEnd(); ++it)
            WriteFragment(it.fragment(), blockChars);
        if (preserve)
            FOut.append(QLatin1String("</span>"));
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

    // The character format as CSS: what `format` sets that `base` does not set the same way.
    // Where the base sets a property that the format leaves alone, the neutral value is
    // written, so that the format does not inherit it when the source is read back.
    TStyle CharStyle(const QTextCharFormat& format, const QTextCharFormat& base,
                     bool neutralForBase) const
    {
        TStyle style;
        auto add = [&](QTextFormat::Property property, const QString& name, const QString& value,
                       const QString& neutral) {
            const bool has = format.hasProperty(property);
            if (has && (!base.hasProperty(property) ||
                        base.property(property) != format.property(property)))
                style.append({name, value});
            else if (!has && neutralForBase && base.hasProperty(property) && !neutral.isEmpty())
                style.append({name, neutral});
        };
        const QFont defaultFont = FDocument.defaultFont();
        {
            QStringList families = format.fontFamilies().toStringList();
            if (families.isEmpty() && format.hasProperty(QTextFormat::FontFamily))
                families = QStringList{format.stringProperty(QTextFormat::FontFamily)};
            QStringList quoted;
            for (const QString& family : families)
                quoted.append(u'\'' + family + u'\'');
            add(QTextFormat::FontFamilies, QStringLiteral("font-family"), quoted.join(u','),
                u'\'' + defaultFont.family() + u'\'');
        }
        add(QTextFormat::FontPointSize, QStringLiteral("font-size"),
            Number(format.fontPointSize()) + QLatin1String("pt"),
            defaultFont.pointSizeF() > 0 ? Number(defaultFont.pointSizeF()) + QLatin1String("pt")
                                         : QString());
        add(QTextFormat::FontPixelSize, QStringLiteral("font-size"),
            QString::number(format.intProperty(QTextFormat::FontPixelSize)) + QLatin1String("px"),
            QString());
        if (!neutralForBase) { // block formats: the size keywords of CSS
            static const char* const keywords[] = {"small", "medium", "large", "x-large",
                                                   "xx-large"};
            const int adjustment = format.intProperty(QTextFormat::FontSizeAdjustment);
            if (format.hasProperty(QTextFormat::FontSizeAdjustment) && adjustment >= -1 &&
                adjustment <= 3)
                style.append(
                    {QStringLiteral("font-size"), QLatin1String(keywords[adjustment + 1])});
        }
        add(QTextFormat::FontWeight, QStringLiteral("font-weight"),
            QString::number(format.fontWeight()), QStringLiteral("400"));
        add(QTextFormat::FontItalic, QStringLiteral("font-style"),
            format.fontItalic() ? QStringLiteral("italic") : QStringLiteral("normal"),
            QStringLiteral("normal"));
        {
            const QTextFormat::Property properties[] = {QTextFormat::TextUnderlineStyle,
                                                        QTextFormat::FontOverline,
                                                        QTextFormat::FontStrikeOut};
            bool differs = false;
            bool has = false;
            bool baseHas = false;
            for (const auto property : properties) {
                has = has || format.hasProperty(property);
                baseHas = baseHas || base.hasProperty(property);
                if (format.hasProperty(property) &&
                    (!base.hasProperty(property) ||
                     base.property(property) != format.property(property)))
                    differs = true;
            }
            QStringList lines;
            if (format.fontUnderline())
                lines.append(QStringLiteral("underline"));
            if (format.fontOverline())
                lines.append(QStringLiteral("overline"));
            if (format.fontStrikeOut())
                lines.append(QStringLiteral("line-through"));
            if ((has && differs) || (!has && baseHas && neutralForBase))
                style.append({QStringLiteral("text-decoration"),
                              lines.isEmpty() ? QStringLiteral("none") : lines.join(u' ')});
        }
        if (format.hasProperty(QTextFormat::ForegroundBrush) &&
            format.foreground().style() != Qt::NoBrush)
            add(QTextFormat::ForegroundBrush, QStringLiteral("color"),
                ColorText(format.foreground().color()), QString());
        if (format.hasProperty(QTextFormat::BackgroundBrush) &&
            format.background().style() != Qt::NoBrush)
            add(QTextFormat::BackgroundBrush, QStringLiteral("background-color"),
                ColorText(format.background().color()), QString());
        {
            QString align;
            switch (format.verticalAlignment()) {
            case QTextCharFormat::AlignSuperScript:
                align = QStringLiteral("super");
                break;
            case QTextCharFormat::AlignSubScript:
                align = QStringLiteral("sub");
                break;
            case QTextCharFormat::AlignMiddle:
                align = QStringLiteral("middle");
                break;
            case QTextCharFormat::AlignTop:
                align = QStringLiteral("top");
                break;
            case QTextCharFormat::AlignBottom:
                align = QStringLiteral("bottom");
                break;
            default:
                align = QStringLiteral("baseline");
                break;
            }
            add(QTextFormat::TextVerticalAlignment, QStringLiteral("vertical-align"), align,
                QStringLiteral("baseline"));
        }
        return style;
    }

    void WriteFragment(const QTextFragment& fragment, const QTextCharFormat& blockChars)
    {
        const QTextCharFormat format = fragment.charFormat();
        const QString text = fragment.text();
        QString href;
        QStringList names;
        if (format.isAnchor()) {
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
            for (qsizetype i = 0; i < text.size(); ++i) {
                FOut.append(QLatin1String("<img"));
                Attribute(QStringLiteral("src"), Link(image.name()));
                if (image.hasProperty(QTextFormat::ImageWidth))
                    Attribute(QStringLiteral("width"), Number(image.width()));
                if (image.hasProperty(QTextFormat::ImageHeight))
                    Attribute(QStringLiteral("height"), Number(image.height()));
                FOut.append(QLatin1String(" />"));
            }
        } else {
            const bool sized = format.hasProperty(QTextFormat::FontSizeAdjustment) &&
                               format.property(QTextFormat::FontSizeAdjustment) !=
                                   blockChars.property(QTextFormat::FontSizeAdjustment);
            if (sized) {
                const int size =
                    qBound(1, format.intProperty(QTextFormat::FontSizeAdjustment) + 3, 7);
                FOut.append(QStringLiteral("<font size=\"%1\">").arg(size));
            }
            const TStyle style = CharStyle(format, blockChars, true);
            if (!style.isEmpty()) {
                FOut.append(QLatin1String("<span"));
                StyleAttribute(style);
                FOut.append(u'>');
            }
            qsizetype start = 0;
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

    void WriteTable(QTextTable* table, int level)
    {
        const QTextTableFormat format = table->format();
        FOut.append(CrLf);
        AppendIndent(FOut, level);
        FOut.append(QLatin1String("<table"));
        Attribute(QStringLiteral("border"), Number(format.border()));
        Attribute(QStringLiteral("cellspacing"), Number(format.cellSpacing()));
        Attribute(QStringLiteral("cellpadding"), Number(format.cellPadding()));
        const QTextLength width = format.width();
        if (width.type() == QTextLength::PercentageLength)
            Attribute(QStringLiteral("width"), Number(width.rawValue()) + u'%');
        else if (width.type() == QTextLength::FixedLength)
            Attribute(QStringLiteral("width"), Number(width.rawValue()));
        if (format.hasProperty(QTextFormat::BlockAlignment)) {
            const Qt::Alignment align = format.alignment();
            if (align & Qt::AlignHCenter)
                Attribute(QStringLiteral("align"), QStringLiteral("center"));
            else if (align & Qt::AlignRight)
                Attribute(QStringLiteral("align"), QStringLiteral("right"));
            else if (align & Qt::AlignLeft)
                Attribute(QStringLiteral("align"), QStringLiteral("left"));
        }
        TStyle tableStyle;
        if (format.hasProperty(QTextFormat::BackgroundBrush) &&
            format.background().style() != Qt::NoBrush)
            tableStyle.append(
                {QStringLiteral("background-color"), ColorText(format.background().color())});
        if (format.borderCollapse())
            tableStyle.append({QStringLiteral("border-collapse"), QStringLiteral("collapse")});
        StyleAttribute(tableStyle);
        FOut.append(u'>');
        const QList<QTextLength> columnWidths = format.columnWidthConstraints();
        for (int row = 0; row < table->rows(); ++row) {
            FOut.append(CrLf);
            AppendIndent(FOut, level + 1);
            FOut.append(QLatin1String("<tr>"));
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCell cell = table->cellAt(row, column);
                if (cell.row() != row || cell.column() != column)
                    continue; // covered by a spanning cell
                FOut.append(CrLf);
                AppendIndent(FOut, level + 2);
                FOut.append(QLatin1String("<td"));
                if (cell.rowSpan() > 1)
                    Attribute(QStringLiteral("rowspan"), QString::number(cell.rowSpan()));
                if (cell.columnSpan() > 1)
                    Attribute(QStringLiteral("colspan"), QString::number(cell.columnSpan()));
                if (row == 0 && column < columnWidths.size()) {
                    const QTextLength constraint =
                        SpannedWidth(columnWidths, column, cell.columnSpan());
                    if (constraint.type() == QTextLength::PercentageLength)
                        Attribute(QStringLiteral("width"), Number(constraint.rawValue()) + u'%');
                    else if (constraint.type() == QTextLength::FixedLength)
                        Attribute(QStringLiteral("width"), Number(constraint.rawValue()));
                }
                const QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
                TStyle cellStyle;
                if (cellFormat.hasProperty(QTextFormat::BackgroundBrush) &&
                    cellFormat.background().style() != Qt::NoBrush)
                    cellStyle.append({QStringLiteral("background-color"),
                                      ColorText(cellFormat.background().color())});
                if (cellFormat.hasProperty(QTextFormat::TextVerticalAlignment)) {
                    switch (cellFormat.verticalAlignment()) {
                    case QTextCharFormat::AlignTop:
                        cellStyle.append({QStringLiteral("vertical-align"), QStringLiteral("top")});
                        break;
                    case QTextCharFormat::AlignBottom:
                        cellStyle.append(
                            {QStringLiteral("vertical-align"), QStringLiteral("bottom")});
                        break;
                    case QTextCharFormat::AlignMiddle:
                        cellStyle.append(
                            {QStringLiteral("vertical-align"), QStringLiteral("middle")});
                        break;
                    default:
                        break;
                    }
                }
                StyleAttribute(cellStyle);
                FOut.append(u'>');
                const qsizetype before = FOut.size();
                WriteFlow(cell.begin(), level + 3, true);
                if (FOut.size() != before) {
                    FOut.append(CrLf);
                    AppendIndent(FOut, level + 2);
                }
                FOut.append(QLatin1String("</td>"));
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

void AppendEscapedHtml(QString& out, QStringView text, const TCodePage& codePage)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 128 && unit != u'<' && unit != u'>' && unit != u'&' && unit != u'"') {
            out.append(QChar(unit));
            continue;
        }
        char32_t codePoint = unit;
        qsizetype units = 1;
        if (QChar::isHighSurrogate(unit) && i + 1 < size &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            codePoint = QChar::surrogateToUcs4(unit, text[i + 1].unicode());
            units = 2;
        }
        if (const char* name = HtmlEntityName(codePoint)) {
            out.append(u'&');
            out.append(QLatin1String(name));
            out.append(u';');
        } else if (codePoint >= 128 && codePage.Represents(codePoint)) {
            out.append(text.mid(i, units));
        } else {
            out.append(QLatin1String("&#"));
            out.append(QString::number(uint(codePoint)));
            out.append(u';');
        }
        i += units - 1;
    }
}

QString WriteDocumentHtml(const QTextDocument& document, const QList<THtmlHeadElement>& head,
                          const QString& baseHref, const TCodePage& codePage)
{
    return TWriter(document, baseHref, codePage).Write(head);
}
