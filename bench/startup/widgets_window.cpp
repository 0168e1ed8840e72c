/*
 * Builds a dialog that looks like the program's main window without any of the program's code. The
 * skin file becomes the application's style sheet, a 12-pixel Tahoma font is set on the window,
 * and then captions, two text panes, a column of tool buttons, the direction group, two push
 * buttons and a status bar are placed at fixed pixel positions. Every widget is a child of the
 * window, so it is deleted with the window.
 */
#include "widgets_window.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolButton>

namespace {

// A bold dark-red label; adjustSize runs last so the label is sized to its text in the bold font.
void AddCaption(QWidget& window, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, &window);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
    label->setPalette(palette);
    label->move(left, top);
    label->adjustSize();
}

// One flat 16×16 square of a single colour, shared by every button that shows an icon.
QIcon FlatIcon()
{
    QPixmap picture(16, 16);
    picture.fill(QColor(0x3d, 0x7b, 0xd9));
    return QIcon(picture);
}

void AddToolButtons(QWidget& window, const QIcon& icon)
{
    // Thirteen buttons in one column at x = 491, with uneven gaps (for example 172 to 215, and 215
    // to 260).
    for (const int top : {22, 52, 82, 112, 142, 172, 215, 260, 290, 320, 350, 380, 410}) {
        auto* button = new QToolButton(&window);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::TabFocus);
        button->setIcon(icon);
        button->setIconSize(QSize(16, 16));
        button->setGeometry(491, top, 25, 25);
    }
}

void AddDirection(QWidget& window)
{
    auto* group = new QGroupBox(QStringLiteral("Translation Direction"), &window);
    group->setGeometry(12, 429, 475, 48);
    // Both radio buttons share the group as parent, so checking one unchecks the other; English to
    // French starts checked.
    auto* english = new QRadioButton(QStringLiteral("Translate English to French"), group);
    english->setGeometry(27, 20, 203, 17);
    english->setChecked(true);
    (new QRadioButton(QStringLiteral("Translate French to English"), group))
        ->setGeometry(251, 20, 203, 17);
}

} // namespace

bool AddMainWindowWidgets(QWidget& window, const QString& skinFile)
{
    QFile skin(skinFile);
    // When the skin cannot be opened, nothing has been added yet and the caller reports the
    // failure.
    if (!skin.open(QIODevice::ReadOnly))
        return false;
    // Set on the application, the style sheet applies to every widget in the process, not only
    // this window.
    qApp->setStyleSheet(QString::fromUtf8(skin.readAll()));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(12);
    window.setFont(font);
    AddCaption(window, QStringLiteral("Translate from :"), 9, 17);
    AddCaption(window, QStringLiteral("English"), 121, 17);
    AddCaption(window, QStringLiteral("Translate into :"), 9, 223);
    AddCaption(window, QStringLiteral("French"), 116, 223);
    auto* source = new QTextEdit(&window);
    source->setGeometry(8, 37, 478, 180);
    (new QTextEdit(&window))->setGeometry(8, 245, 478, 180);
    const QIcon icon = FlatIcon();
    AddToolButtons(window, icon);
    AddDirection(window);
    (new QPushButton(icon, QStringLiteral("&Help"), &window))->setGeometry(13, 488, 88, 25);
    auto* translate = new QPushButton(icon, QStringLiteral("&Translate"), &window);
    translate->setGeometry(373, 488, 113, 25);
    translate->setDefault(true);
    auto* bar = new QStatusBar(&window);
    bar->setSizeGripEnabled(false);
    bar->setGeometry(0, 523, 528, 22);
    bar->addWidget(
        new QLabel(QStringLiteral("Copyright (C) 2026 Ravozuv Software. GPLv3 or later.")));
    source->setFocus();
    return true;
}
