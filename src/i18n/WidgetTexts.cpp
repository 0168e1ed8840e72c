/*
 * Maps a language file's property names ("Caption", "Hint", "Tabs") onto Qt widgets.
 * TextPropertySetter returns a function that writes a text into the right place for the widget's
 * type, and TextPropertyValue reads that place back. The Strings functions handle single lines of
 * a tab bar. Two dynamic properties mark widgets to be left without a caption and labels that
 * resize to their text.
 */
#include "WidgetTexts.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QVariant>

namespace {

// These are dynamic properties set on widgets. An unset one reads as an invalid QVariant, which is
// false.
const char* const NoCaptionProperty = "ravozuvNoCaption";
const char* const AutoSizeProperty = "ravozuvAutoSize";

// The tab widget whose page this widget is, or nothing.
QTabWidget* TabWidgetOfPage(const QWidget* widget)
{
    // A QTabWidget keeps its pages in an internal QStackedWidget, so a page's parent is the stack
    // and the stack's parent is the tab widget. indexOf confirms the widget is one of its pages.
    auto* stack = qobject_cast<QStackedWidget*>(widget->parentWidget());
    if (!stack)
        return nullptr;
    auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
    if (!tabs || tabs->indexOf(const_cast<QWidget*>(widget)) < 0)
        return nullptr;
    return tabs;
}

// A tool-tip shows its text as rich text when it looks like markup; a text from a language
// file is shown as the text it is.
QString PlainToolTip(const QString& text)
{
    // Conversion escapes the markup characters so they show literally; text that does not look
    // like markup is kept as it is.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

} // namespace

TTextSetter TextPropertySetter(QWidget* widget, const QString& property, bool isOwner)
{
    // An empty function means the widget has no place for this property, and the caller must test
    // for it before calling.
    if (property == QLatin1String("Hint"))
        return [widget](const QString& text) { widget->setToolTip(PlainToolTip(text)); };
    if (property != QLatin1String("Caption"))
        return {};
    // The owner is the window itself, whose caption is its title.
    if (isOwner)
        return [widget](const QString& text) { widget->setWindowTitle(text); };
    // This is checked after the owner case, so a marked window still gets its title.
    if (widget->property(NoCaptionProperty).toBool())
        return {};
    if (auto* label = qobject_cast<QLabel*>(widget))
        return [label](const QString& text) {
            label->setTextFormat(Qt::PlainText); // a caption is never markup
            label->setText(text);
            // The label is resized after the text is set, since the width comes from the new size
            // hint.
            if (IsLabelAutoSize(label))
                AutoSizeLabel(label);
        };
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return [button](const QString& text) { button->setText(text); };
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        return [group](const QString& text) { group->setTitle(text); };
    // Tried last, so a page that is also a label or group box gets that type's text instead. The
    // tab index is looked up at each call, so the setter follows tabs moved after it was made.
    if (QTabWidget* tabs = TabWidgetOfPage(widget))
        return
            [tabs, widget](const QString& text) { tabs->setTabText(tabs->indexOf(widget), text); };
    return {};
}

QString TextPropertyValue(const QWidget* widget, const QString& property, bool isOwner)
{
    if (property == QLatin1String("Hint"))
        return widget->toolTip();
    if (property != QLatin1String("Caption"))
        return {};
    if (isOwner)
        return widget->windowTitle();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    if (QTabWidget* tabs = TabWidgetOfPage(widget))
        return tabs->tabText(tabs->indexOf(const_cast<QWidget*>(widget)));
    return {};
}

int StringsPropertyCount(const QWidget* widget, const QString& property)
{
    if (property == QLatin1String("Tabs"))
        if (const auto* bar = qobject_cast<const QTabBar*>(widget))
            return bar->count();
    // Returns -1 when the widget has no string list for this property.
    return -1;
}

void SetStringsPropertyLine(QWidget* widget, const QString& property, int line, const QString& text)
{
    if (property == QLatin1String("Tabs"))
        if (auto* bar = qobject_cast<QTabBar*>(widget))
            bar->setTabText(line, text);
}

void MarkWithoutCaption(QWidget* widget)
{
    widget->setProperty(NoCaptionProperty, true);
}

void SetLabelAutoSize(QLabel* label, bool autoSize)
{
    label->setProperty(AutoSizeProperty, autoSize);
}

bool IsLabelAutoSize(const QWidget* widget)
{
    return qobject_cast<const QLabel*>(widget) && widget->property(AutoSizeProperty).toBool();
}

void AutoSizeLabel(QLabel* label)
{
    const int width = label->sizeHint().width();
    QRect bounds = label->geometry();
    // A right-aligned label keeps its right edge: at x 100 with width 50 the right edge is 149,
    // and a size hint of 80 gives left = 149 + 1 - 80 = 70. Otherwise the left edge stays and the
    // width becomes 80.
    if (label->alignment() & Qt::AlignRight)
        bounds.setLeft(bounds.right() + 1 - width);
    else
        bounds.setWidth(width);
    label->setGeometry(bounds);
}
