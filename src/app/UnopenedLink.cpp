#include "UnopenedLink.h"

#include "ErrorReport.h"

#include <QLabel>
#include <QMessageBox>

void ShowUnopenedLink(QWidget* parent, const QString& text, const QString& address)
{
    QMessageBox box(QMessageBox::Warning, ApplicationTitle(), QString(), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("UnopenedLink"));
    box.setTextFormat(Qt::PlainText);
    const QString prefix = text + QStringLiteral("\n\n");
    box.setText(prefix + address);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The box opens with the address selected and the focus on it, so Ctrl+C copies it at
    // once; Enter and Escape still close the box.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        label->setFocus();
        label->setSelection(int(prefix.size()), int(address.size()));
    }
    box.exec();
}
