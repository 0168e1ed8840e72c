/*
 * Turns the formats of Qt's rich-text engine into CSS declarations, held as lists of name and
 * value pairs that HtmlStyleText joins into the text of a style attribute. Character formats go
 * through TCharacterStyle. It writes only what the format sets differently from a base format and,
 * when asked, resets to a neutral value what only the base sets. Block, list and table cell
 * formats are read on their own, and each property is written only when it is set and not zero or
 * default. The colour, number and width helpers give these values a common text form.
 */
#include "HtmlStyle.h"

#include <QColor>
#include <QStringList>
#include <QTextFormat>
#include <utility>

namespace {

// Builds the CSS of a character format against its base (see CharacterStyle).
class TCharacterStyle
{
public:
    // Holds references, so both formats must outlive the object; CharacterStyle builds and uses it
    // in one expression.
    TCharacterStyle(const QTextCharFormat& format, const QTextCharFormat& base, bool neutralForBase)
        : FFormat(format), FBase(base), FNeutralForBase(neutralForBase)
    {}

    // Call this only once, because the collected style is moved out. Declarations come in a fixed
    // order: font, weight, style, decoration, colour, background, vertical alignment.
    THtmlStyle Build(const QFont& defaultFont)
    {
        AddFont(defaultFont);
        // Weights are Qt's numeric ones, so a weight of 700 gives "font-weight: 700"; 400 is the
        // neutral value.
        Add(QTextFormat::FontWeight, QStringLiteral("font-weight"),
            QString::number(FFormat.fontWeight()), QStringLiteral("400"));
        Add(QTextFormat::FontItalic, QStringLiteral("font-style"),
            FFormat.fontItalic() ? QStringLiteral("italic") : QStringLiteral("normal"),
            QStringLiteral("normal"));
        AddDecoration();
        // Colour is written only for a set, visible brush. Its neutral value is empty, so a colour
        // set only by the base is never reset.
        if (FFormat.hasProperty(QTextFormat::ForegroundBrush) &&
            FFormat.foreground().style() != Qt::NoBrush)
            Add(QTextFormat::ForegroundBrush, QStringLiteral("color"),
                HtmlColor(FFormat.foreground().color()), QString());
        const QString background = HtmlBackground(FFormat);
        if (!background.isEmpty())
            Add(QTextFormat::BackgroundBrush, QStringLiteral("background-color"), background,
                QString());
        Add(QTextFormat::TextVerticalAlignment, QStringLiteral("vertical-align"),
            VerticalAlign(FFormat.verticalAlignment()), QStringLiteral("baseline"));
        return std::move(FStyle);
    }

private:
    const QTextCharFormat& FFormat;
    const QTextCharFormat& FBase;
    // When true, properties set by the base and not by the format are written with their neutral
    // value. When false, only differences are written and size keywords are added.
    const bool FNeutralForBase;
    THtmlStyle FStyle;

    bool Differs(QTextFormat::Property property) const
    {
        // A property the format lacks never differs, whatever the base holds; a property the base
        // lacks always differs.
        return FFormat.hasProperty(property) &&
               (!FBase.hasProperty(property) ||
                FBase.property(property) != FFormat.property(property));
    }

    // The property when the format sets it otherwise than the base; its neutral value when only
    // the base sets it.
    void Add(QTextFormat::Property property, const QString& name, const QString& value,
             const QString& neutral)
    {
        // For example, with a base weight of 700 and a format that sets no weight, neutralForBase
        // adds "font-weight: 400"; without it, nothing is added.
        if (Differs(property))
            FStyle.append({name, value});
        else if (!FFormat.hasProperty(property) && FNeutralForBase && FBase.hasProperty(property) &&
                 !neutral.isEmpty())
            FStyle.append({name, neutral});
    }

    void AddFont(const QFont& defaultFont)
    {
        // Falls back to the single family property when no family list is set. Each name is
        // single-quoted, giving for example 'Arial','Sans'.
        QStringList families = FFormat.fontFamilies().toStringList();
        if (families.isEmpty() && FFormat.hasProperty(QTextFormat::FontFamily))
            families = QStringList{FFormat.stringProperty(QTextFormat::FontFamily)};
        QStringList quoted;
        for (const QString& family : families)
            quoted.append(u'\'' + family + u'\'');
        Add(QTextFormat::FontFamilies, QStringLiteral("font-family"), quoted.join(u','),
            u'\'' + defaultFont.family() + u'\'');
        // pointSizeF is -1 for a font sized in pixels, so such a font gets no neutral size.
        Add(QTextFormat::FontPointSize, QStringLiteral("font-size"),
            HtmlNumber(FFormat.fontPointSize()) + QLatin1String("pt"),
            defaultFont.pointSizeF() > 0
                ? HtmlNumber(defaultFont.pointSizeF()) + QLatin1String("pt")
                : QString());
        // A pixel size is written as a further font-size declaration, beside any point size, and
        // is never reset.
        Add(QTextFormat::FontPixelSize, QStringLiteral("font-size"),
            QString::number(FFormat.intProperty(QTextFormat::FontPixelSize)) + QLatin1String("px"),
            QString());
        if (!FNeutralForBase)
            AddSizeKeyword();
    }

    // Block formats: the size keywords of CSS.
    void AddSizeKeyword()
    {
        static const char* const keywords[] = {"small", "medium", "large", "x-large", "xx-large"};
        // intProperty gives 0 when the property is unset, which would read as medium, hence the
        // hasProperty test. The values -1 to 3 map to small through xx-large; for example, 2 gives
        // x-large.
        const int adjustment = FFormat.intProperty(QTextFormat::FontSizeAdjustment);
        if (FFormat.hasProperty(QTextFormat::FontSizeAdjustment) && adjustment >= -1 &&
            adjustment <= 3)
            FStyle.append({QStringLiteral("font-size"), QLatin1String(keywords[adjustment + 1])});
    }

    // Underline, overline and strike-out share one CSS property.
    void AddDecoration()
    {
        const QTextFormat::Property properties[] = {
            QTextFormat::TextUnderlineStyle, QTextFormat::FontOverline, QTextFormat::FontStrikeOut};
        // The three properties are handled as one. They are written when the format sets any of
        // them and at least one differs, or, in neutral mode, when only the base sets them.
        bool differs = false;
        bool has = false;
        bool baseHas = false;
        for (const auto property : properties) {
            has = has || FFormat.hasProperty(property);
            baseHas = baseHas || FBase.hasProperty(property);
            differs = differs || Differs(property);
        }
        QStringList lines;
        if (FFormat.fontUnderline())
            lines.append(QStringLiteral("underline"));
        if (FFormat.fontOverline())
            lines.append(QStringLiteral("overline"));
        if (FFormat.fontStrikeOut())
            lines.append(QStringLiteral("line-through"));
        // Every line comes from the format, so a format that sets none gives "none", as when only
        // the base underlines. Underline plus strike-out gives "underline line-through".
        if ((has && differs) || (!has && baseHas && FNeutralForBase))
            FStyle.append({QStringLiteral("text-decoration"),
                           lines.isEmpty() ? QStringLiteral("none") : lines.join(u' ')});
    }

    static QString VerticalAlign(QTextCharFormat::VerticalAlignment alignment)
    {
        // AlignNormal, AlignBaseline and any other value fall back to baseline, which is Build's
        // neutral value.
        switch (alignment) {
        case QTextCharFormat::AlignSuperScript:
            return QStringLiteral("super");
        case QTextCharFormat::AlignSubScript:
            return QStringLiteral("sub");
        case QTextCharFormat::AlignMiddle:
            return QStringLiteral("middle");
        case QTextCharFormat::AlignTop:
            return QStringLiteral("top");
        case QTextCharFormat::AlignBottom:
            return QStringLiteral("bottom");
        default:
            return QStringLiteral("baseline");
        }
    }
};

QString ListStyleType(QTextListFormat::Style style)
{
    // Disc, and any style not listed, become disc.
    switch (style) {
    case QTextListFormat::ListCircle:
        return QStringLiteral("circle");
    case QTextListFormat::ListSquare:
        return QStringLiteral("square");
    case QTextListFormat::ListDecimal:
        return QStringLiteral("decimal");
    case QTextListFormat::ListLowerAlpha:
        return QStringLiteral("lower-alpha");
    case QTextListFormat::ListUpperAlpha:
        return QStringLiteral("upper-alpha");
    case QTextListFormat::ListLowerRoman:
        return QStringLiteral("lower-roman");
    case QTextListFormat::ListUpperRoman:
        return QStringLiteral("upper-roman");
    default:
        return QStringLiteral("disc");
    }
}

} // namespace

QString HtmlNumber(double value)
{
    // Uses ten significant digits with no trailing zeros: 12.0 gives "12" and 1.5 gives "1.5".
    // Very large or very small values take an exponent.
    return QString::number(value, 'g', 10);
}

QString HtmlColor(const QColor& color)
{
    // Opaque colours take the #rrggbb form. Any other alpha is written as its 0–255 integer, so
    // red at alpha 128 gives rgba(255,0,0,128).
    if (color.alpha() == 255)
        return color.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

QString HtmlStyleText(const THtmlStyle& style)
{
    QString text;
    for (const auto& item : style) {
        // Declarations are separated by "; " with none at the end; an empty style gives an empty
        // string.
        if (!text.isEmpty())
            text.append(QLatin1String("; "));
        text.append(item.first + QLatin1String(": ") + item.second);
    }
    return text;
}

QString HtmlBackground(const QTextFormat& format)
{
    // An empty result means no background; callers append a declaration only when the result is
    // not empty.
    if (!format.hasProperty(QTextFormat::BackgroundBrush) ||
        format.background().style() == Qt::NoBrush)
        return {};
    return HtmlColor(format.background().color());
}

QString HtmlWidth(const QTextLength& width)
{
    // A percentage gains a '%', so 50 gives "50%". A fixed length is a bare number, and a variable
    // length gives an empty string.
    if (width.type() == QTextLength::PercentageLength)
        return HtmlNumber(width.rawValue()) + u'%';
    if (width.type() == QTextLength::FixedLength)
        return HtmlNumber(width.rawValue());
    return {};
}

THtmlStyle CharacterStyle(const QTextCharFormat& format, const QTextCharFormat& base,
                          bool neutralForBase, const QFont& defaultFont)
{
    return TCharacterStyle(format, base, neutralForBase).Build(defaultFont);
}

THtmlStyle BlockStyle(const QTextBlockFormat& format, QString& alignAttribute)
{
    THtmlStyle style;
    // alignAttribute is written only when an alignment goes to the attribute, so otherwise it
    // keeps whatever the caller passed in.
    if (format.hasProperty(QTextFormat::BlockAlignment)) {
        QString cssAlign;
        const Qt::Alignment alignment = format.alignment();
        const bool absolute = alignment & Qt::AlignAbsolute;
        // Absolute left and right, and horizontal centring without vertical centring, go to the
        // align attribute; everything else goes to text-align. Qt::AlignCenter holds AlignVCenter
        // too and so becomes text-align: center, while AlignHCenter alone becomes the attribute.
        if (alignment & Qt::AlignRight)
            (absolute ? alignAttribute : cssAlign) = QStringLiteral("right");
        else if (alignment & Qt::AlignHCenter)
            ((alignment & Qt::AlignVCenter) ? cssAlign : alignAttribute) = QStringLiteral("center");
        else if (alignment & Qt::AlignJustify)
            cssAlign = QStringLiteral("justify");
        else if (alignment & Qt::AlignLeft)
            (absolute ? alignAttribute : cssAlign) = QStringLiteral("left");
        if (!cssAlign.isEmpty())
            style.append({QStringLiteral("text-align"), cssAlign});
    }
    // doubleProperty gives 0 for an unset property, so unset and zero margins alike are left out.
    // A left margin of 12 gives "margin-left: 12px".
    const std::pair<QTextFormat::Property, const char*> margins[] = {
        {QTextFormat::BlockTopMargin, "margin-top"},
        {QTextFormat::BlockBottomMargin, "margin-bottom"},
        {QTextFormat::BlockLeftMargin, "margin-left"},
        {QTextFormat::BlockRightMargin, "margin-right"},
        {QTextFormat::TextIndent, "text-indent"}};
    for (const auto& margin : margins) {
        const double value = format.doubleProperty(margin.first);
        if (value != 0)
            style.append({QLatin1String(margin.second), HtmlNumber(value) + QLatin1String("px")});
    }
    // The indent level is written as a count in the engine's own -qt- property.
    if (format.indent() != 0)
        style.append({QStringLiteral("-qt-block-indent"), QString::number(format.indent())});
    const QString background = HtmlBackground(format);
    if (!background.isEmpty())
        style.append({QStringLiteral("background-color"), background});
    if (format.nonBreakableLines())
        style.append({QStringLiteral("white-space"), QStringLiteral("pre")});
    // Only proportional line heights other than 100 are written, so 150 gives "line-height: 150%".
    // Fixed and other height types are left out.
    if (format.hasProperty(QTextFormat::LineHeight) &&
        format.lineHeightType() == QTextBlockFormat::ProportionalHeight &&
        format.lineHeight() != 100)
        style.append({QStringLiteral("line-height"), HtmlNumber(format.lineHeight()) + u'%'});
    return style;
}

QString ListTagName(const QTextListFormat& format)
{
    // In Qt's enum, ListDisc is -1 and each further style is lower. Decimal, alpha and roman
    // styles (-4 and below) therefore give ol, while disc, circle and square give ul.
    return format.style() <= QTextListFormat::ListDecimal ? QStringLiteral("ol")
                                                          : QStringLiteral("ul");
}

THtmlStyle ListStyle(const QTextListFormat& format)
{
    // The list's margins are always written as zero; its nesting depth goes in -qt-list-indent.
    return {{QStringLiteral("list-style-type"), ListStyleType(format.style())},
            {QStringLiteral("margin-top"), QStringLiteral("0px")},
            {QStringLiteral("margin-bottom"), QStringLiteral("0px")},
            {QStringLiteral("margin-left"), QStringLiteral("0px")},
            {QStringLiteral("margin-right"), QStringLiteral("0px")},
            {QStringLiteral("-qt-list-indent"), QString::number(format.indent())}};
}

THtmlStyle CellStyle(const QTextTableCellFormat& format)
{
    THtmlStyle style;
    const QString background = HtmlBackground(format);
    if (!background.isEmpty())
        style.append({QStringLiteral("background-color"), background});
    // Without a vertical alignment, only the background is written.
    if (!format.hasProperty(QTextFormat::TextVerticalAlignment))
        return style;
    // Top, bottom and middle are written; baseline and any other value add nothing.
    switch (format.verticalAlignment()) {
    case QTextCharFormat::AlignTop:
        style.append({QStringLiteral("vertical-align"), QStringLiteral("top")});
        break;
    case QTextCharFormat::AlignBottom:
        style.append({QStringLiteral("vertical-align"), QStringLiteral("bottom")});
        break;
    case QTextCharFormat::AlignMiddle:
        style.append({QStringLiteral("vertical-align"), QStringLiteral("middle")});
        break;
    default:
        break;
    }
    return style;
}
