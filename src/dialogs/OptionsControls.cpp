/*
 * Creates the Options dialog's controls and changes how they look: labels at fixed geometry,
 * fields that hide their characters, the look of read-only fields, and combo box entries of a
 * fixed height. MakeLabel builds on the header's Make template and then calls SetLabelAutoSize.
 * MakeSecret gives each field its own TAsteriskStyle, owned by that field. SetEntryHeight installs
 * a TFixedHeightDelegate owned by the list.
 */
#include "OptionsControls.h"

#include "WidgetTexts.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProxyStyle>
#include <QStyledItemDelegate>

namespace {

// Every character of a password field shows as "*".
class TAsteriskStyle : public QProxyStyle
{
public:
    // Only the password-character hint is overridden. Every other hint goes to the proxied style,
    // so the field otherwise looks as it did.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

class TFixedHeightDelegate : public QStyledItemDelegate
{
public:
    TFixedHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), FHeight(height)
    {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Keeps the width the base delegate computes and replaces only the height.
        // SetEntryHeight(list, 14) gives every entry a height of 14 pixels.
        return {QStyledItemDelegate::sizeHint(option, index).width(), FHeight};
    }

private:
    int FHeight;
};

} // namespace

namespace OptionsControls {

QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, int width, int height,
                  const QString& text, Qt::Alignment alignment)
{
    auto* label = Make<QLabel>(parent, name, left, top, width, height);
    label->setText(text);
    // Vertical centring is always added to the caller's horizontal choice: Qt::AlignRight becomes
    // right-aligned and vertically centred, and the default AlignLeft becomes left and centred.
    label->setAlignment(alignment | Qt::AlignVCenter);
    SetLabelAutoSize(label, true);
    return label;
}

void MakeSecret(QLineEdit* field)
{
    field->setEchoMode(QLineEdit::Password);
    auto* asterisk = new TAsteriskStyle;
    // Parented to the field, so each field owns its own style object and it is deleted together
    // with the field.
    asterisk->setParent(field);
    field->setStyle(asterisk);
}

void SetFieldState(QLineEdit* field, bool readOnly)
{
    field->setReadOnly(readOnly);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base,
                     QApplication::palette().color(readOnly ? QPalette::Button : QPalette::Base));
    field->setPalette(palette);
}

void SetEntryHeight(QComboBox* list, int height)
{
    // The delegate is parented to the list, so calling this again adds a new delegate while the
    // old one lives on until the list is destroyed.
    list->setItemDelegate(new TFixedHeightDelegate(height, list));
}

} // namespace OptionsControls
