#pragma once

#include <QString>
#include <functional>

class QLabel;
class QWidget;

// How the texts a language file names reach Qt widgets. "Caption" is what the user reads on a
// control: the text of a label, button, check box or radio button, the title of a group box,
// the tab text of a page of a tab widget, the title of a window. "Hint" is the tool-tip of any
// widget. "Tabs" is the list of tab texts of a tab bar.

using TTextSetter = std::function<void(const QString&)>;

// Sets the text property of the widget; empty when the widget has no such property. The
// window itself (isOwner) takes "Caption" as its title.
TTextSetter TextPropertySetter(QWidget* widget, const QString& property, bool isOwner);

// The current text of that property (what the user sees), for checks.
QString TextPropertyValue(const QWidget* widget, const QString& property, bool isOwner = false);

// Lines of a string-list property; -1 when the widget has no such property.
int StringsPropertyCount(const QWidget* widget, const QString& property);
void SetStringsPropertyLine(QWidget* widget, const QString& property, int line,
                            const QString& text);

// A label that shows a picture has no caption of its own (the busy image of the main window).
void MarkWithoutCaption(QWidget* widget);

// A label that sizes itself to its text: whenever a language file sets its caption or the
// window's font, its width follows the text. A right-aligned label keeps its right edge.
void SetLabelAutoSize(QLabel* label, bool autoSize);
bool IsLabelAutoSize(const QWidget* widget);
void AutoSizeLabel(QLabel* label);
