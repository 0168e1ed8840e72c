#include "IntegerText.h"
#include "LangFile.h"
#include "WidgetTexts.h"
#include "smlLangRes.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTabBar>
#include <QWidget>
#include <cstdlib>

struct TsmlFormLangRes::TTarget
{
    QString key;
    TTextSetter set;
};

namespace {

// Qt's own parts inside a control (a tab bar's scroll buttons, a spin box's edit field) are
// not the window's controls; of the parts Qt names itself, only those that hold the window's
// controls are looked into.
bool HoldsOnlyQtParts(const QWidget* widget)
{
    if (qobject_cast<const QTabBar*>(widget) || qobject_cast<const QComboBox*>(widget) ||
        qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
        qobject_cast<const QAbstractButton*>(widget))
        return true;
    const QString name = widget->objectName();
    if (name.startsWith(QLatin1String("_q_")))
        return true;
    return name.startsWith(QLatin1String("qt_")) &&
           name != QLatin1String("qt_tabwidget_stackedwidget") &&
           name != QLatin1String("qt_scrollarea_viewport");
}

// The window's controls in the order they were made (each parent before its children; the
// pages of a stack in their order). Menus and other windows are not the window's controls;
// objects that are no widgets carry no texts.
void CollectControls(const QWidget* parent, QList<QWidget*>& controls)
{
    QList<QWidget*> children;
    if (const auto* stack = qobject_cast<const QStackedWidget*>(parent)) {
        for (int i = 0; i < stack->count(); ++i)
            children.append(stack->widget(i));
    }
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !children.contains(widget))
            children.append(widget);
    }
    for (QWidget* widget : children) {
        if (qobject_cast<QMenu*>(widget) || widget->isWindow())
            continue;
        controls.append(widget);
        if (!HoldsOnlyQtParts(widget))
            CollectControls(widget, controls);
    }
}

// Qt's own inner parts of a control (a tab widget's tab bar, a scroll area's viewport) and
// unnamed widgets have no keys; their children may.
bool HasKeys(const QWidget* widget)
{
    const QString name = widget->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

QString Key(const QString& name, const QString& property)
{
    return name + QLatin1Char('_') + property;
}

QString LineKey(const QString& name, const QString& property, int line)
{
    return Key(name, property) + QLatin1Char('[') + QString::number(line) + QLatin1Char(']');
}

constexpr int MaxFontSize = 512;

} // namespace

QList<TsmlFormLangRes::TTarget> TsmlFormLangRes::Targets() const
{
    QList<TTarget> targets;
    auto addWidget = [&](QWidget* widget, bool isOwner) {
        const QString name = widget->objectName();
        for (const QString& property : StringProperties) {
            if (isOwner && IgnoreFormCaption && property == QLatin1String("Caption"))
                continue;
            if (TTextSetter set = TextPropertySetter(widget, property, isOwner))
                targets.append({Key(name, property), std::move(set)});
        }
        for (const QString& property : StringsProperties) {
            const int lines = StringsPropertyCount(widget, property);
            for (int line = 0; line < lines; ++line)
                targets.append(
                    {LineKey(name, property, line), [widget, property, line](const QString& text) {
                         SetStringsPropertyLine(widget, property, line, text);
                     }});
        }
    };

    QWidget* window = Owner();
    if (!window->objectName().isEmpty())
        addWidget(window, true);
    QList<QWidget*> controls;
    CollectControls(window, controls);
    for (QWidget* control : controls)
        if (HasKeys(control) && !IgnoreControls.contains(control->objectName()))
            addWidget(control, false);
    return targets;
}

QStringList TsmlFormLangRes::FontKeys(const QString& windowName)
{
    return {windowName + QStringLiteral("_FontName"), windowName + QStringLiteral("_FontSize"),
            windowName + QStringLiteral("_FontCharset")};
}

QStringList TsmlFormLangRes::KeysRead() const
{
    QStringList keys = FontKeys(Owner()->objectName());
    for (const TTarget& target : Targets())
        keys.append(target.key);
    return keys;
}

bool TsmlFormLangRes::ApplyFont(const TLangFile& file)
{
    QWidget* window = Owner();
    const QStringList keys = FontKeys(window->objectName());
    QFont font = window->font();
    bool changed = false;

    const QString name = file.Read(Section(), keys[0]);
    if (!name.isEmpty() && !StripEnclosingBrackets(name).isEmpty()) {
        font.setFamily(StripEnclosingBrackets(name));
        changed = true;
    }
    std::int32_t size = 0;
    if (TryParseInteger(file.Read(Section(), keys[1]), size) && size != 0 &&
        std::abs(size) <= MaxFontSize) {
        // A negative size is a character height in pixels.
        if (size > 0)
            font.setPointSize(size);
        else
            font.setPixelSize(-size);
        changed = true;
    }
    std::int32_t charset = -1;
    if (TryParseInteger(file.Read(Section(), keys[2]), charset) && charset != -1) {
        // Qt picks glyphs by writing system itself; the number is kept with the window for
        // whoever needs it.
        window->setProperty("FontCharset", charset);
    }
    if (changed)
        window->setFont(font);
    return changed;
}

void TsmlFormLangRes::ApplyFile(const TLangFile& file)
{
    const bool fontChanged = ApplyFont(file);
    const QString section = Section();
    for (const TTarget& target : Targets()) {
        const QString value = file.Read(section, target.key);
        if (!value.isEmpty())
            target.set(StripEnclosingBrackets(value));
    }
    if (fontChanged)
        for (QLabel* label : Owner()->findChildren<QLabel*>())
            if (IsLabelAutoSize(label))
                AutoSizeLabel(label);
}
