// The General page of the Options dialog: automatic paste and copy, the interface language,
// the tray.
#include "AppPaths.h"
#include "CurrentLanguage.h"
#include "OptionsControls.h"
#include "frm_Options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QTabWidget>

using namespace OptionsControls;

void TfrmOptions::CreateGeneralPage()
{
    tsGeneral = new QWidget;
    tsGeneral->setObjectName(QStringLiteral("tsGeneral"));
    PageControl1->addTab(tsGeneral, QStringLiteral("General"));
    chkAutoPaste = Make<QCheckBox>(tsGeneral, "chkAutoPaste", 10, 12, 407, 17);
    chkAutoPaste->setText(QStringLiteral("Auto paste from clipboard in source language."));
    chkAutoCopy = Make<QCheckBox>(tsGeneral, "chkAutoCopy", 10, 35, 407, 17);
    chkAutoCopy->setText(QStringLiteral("Auto copy to clipboard in target language."));
    rgLang = Make<QGroupBox>(tsGeneral, "rgLang", 10, 67, 407, 55);
    rgLang->setTitle(QStringLiteral("Interface language setting"));
    labLang = MakeLabel(rgLang, "labLang", 12, 27, 187, 14,
                        QStringLiteral("Please select a default Language :"));
    cmbLang = Make<QComboBox>(rgLang, "cmbLang", 253, 23, 136, 22);
    cmbLang->setEditable(false);
    SetEntryHeight(cmbLang, 14);
    chkKeepInTray = Make<QCheckBox>(tsGeneral, "chkKeepInTray", 10, 132, 407, 17);
    chkKeepInTray->setText(QStringLiteral("Keep running in the tray when the window closes"));

    // Only a pick by the user; selecting from code does not come here.
    Bind(cmbLang, &QComboBox::activated, &TfrmOptions::cmbLangChange);
}

QStringList TfrmOptions::ListLanguageFiles()
{
    const QDir folder(ExecutableDir() + QStringLiteral("Languages"));
    // Every kind of entry counts, folders whose name ends in ".lng" included.
    const QStringList entries = folder.entryList(
        {QStringLiteral("*.lng")},
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    QStringList names;
    for (const QString& entry : entries) {
        const QString name = QFileInfo(entry).completeBaseName();
        if (!name.isEmpty()) // ".lng" alone names no language
            names.append(name);
    }
    return names;
}

void TfrmOptions::cmbLangChange()
{
    SaveSettings();
    ResolveLanguageFile();
    ApplyLanguage();
}
