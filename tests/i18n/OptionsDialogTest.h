#pragma once

// Helpers of the Options dialog's tests: the dialog opened as the Help menu opens it, and a
// value as the dialog stored it.

#include "IniFile.h"
#include "Params.h"
#include "frm_Options.h"

#include <QTest>
#include <memory>

// The dialog created, shown and activated, as the main window's Options entry does.
inline std::unique_ptr<TfrmOptions> OpenOptionsDialog()
{
    std::unique_ptr<TfrmOptions> dialog(TfrmRoot::Create<TfrmOptions>());
    dialog->show();
    dialog->activateWindow();
    if (!QTest::qWaitForWindowActive(dialog.get()))
        qWarning("dialog not active");
    return dialog;
}

// A value of the settings file as stored.
inline QString Stored(const char* section, const char* key)
{
    return IniReadString(IniFileName, QLatin1String(section), QLatin1String(key));
}
