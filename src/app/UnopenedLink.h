#pragma once

#include <QString>

class QWidget;

// Tells the user that a link found no program to open it: a modal box over the parent with the
// text and, below it, the address, all as plain text that can be selected and copied.
void ShowUnopenedLink(QWidget* parent, const QString& text, const QString& address);
