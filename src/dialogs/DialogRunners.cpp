/*
 * Each dialog is made by TfrmRoot::Create and held by a unique_ptr, so after exec's modal loop it
 * is destroyed on every way out, a throwing afterClose included.
 */
#include "DialogRunners.h"

#include "frm_About.h"
#include "frm_Options.h"

#include <memory>

void ShowOptionsDialog(const std::function<void()>& afterClose, const QByteArray& serviceUrl)
{
    const std::unique_ptr<TfrmOptions> dialog(TfrmRoot::Create<TfrmOptions>());
    dialog->ServiceUrl = serviceUrl;
    dialog->exec();
    if (afterClose)
        afterClose();
}

void ShowAboutDialog()
{
    const std::unique_ptr<TfrmAbout> dialog(TfrmRoot::Create<TfrmAbout>());
    dialog->exec();
}
