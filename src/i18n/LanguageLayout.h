#pragma once

class QWidget;

// Places the language names after their labels on the main window: each name 4 pixels after
// the end of its label, the busy image 20 pixels after the second name. Only horizontal
// positions change; the widths are those the labels have at the time of the call.
void LayoutLanguageLabels(QWidget* labFrom, QWidget* labFromLang, QWidget* labTo,
                          QWidget* labToLang, QWidget* imgLoad);
