#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

class QComboBox;
class QLineEdit;

// Helpers shared by the pages of the Options dialog: controls made at their designed place.
namespace OptionsControls {

template <class T>
T* Make(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* control = new T(parent);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(left, top, width, height);
    return control;
}

// A label that sizes itself to its text.
QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, int width, int height,
                  const QString& text, Qt::Alignment alignment = Qt::AlignLeft);

// A field whose characters all show as "*" (passwords and keys).
void MakeSecret(QLineEdit* field);

// A read-only field has the colour of a button face; it still takes the focus and lets its text
// be selected and copied.
void SetFieldState(QLineEdit* field, bool readOnly);

// Entries of the list are height pixels high.
void SetEntryHeight(QComboBox* list, int height);

} // namespace OptionsControls
