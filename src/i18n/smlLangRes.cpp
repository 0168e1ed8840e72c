/*
 * Base of the localisation components: setting a file name or switching a component on both end in
 * Apply while it is active, which loads the file anew and passes it to the derived ApplyFile;
 * LanguageKeysRead joins each component's section to the keys it reads.
 */
#include "smlLangRes.h"

#include "CurrentLanguage.h"
#include "LangFile.h"

#include <QWidget>

TsmlLangRes::TsmlLangRes(QWidget* owner) : QObject(owner), FOwner(owner)
{
    // FActive is still false at this point, so this only records the names and applies nothing.
    SetLangFileName(QStringLiteral("English.ini"));
}

QString TsmlLangRes::Section() const
{
    return QString::fromLatin1(FOwner->metaObject()->className());
}

void TsmlLangRes::SetLangFileName(const QString& fileName)
{
    FLangFileName = fileName;
    FFileToRead = LangFilePath(fileName); // the name is not resolved
    if (FActive)
        Apply();
}

void TsmlLangRes::SetActive(bool active)
{
    FActive = active;
    if (FActive)
        Apply();
}

void TsmlLangRes::Apply()
{
    const TLangFile file = TLangFile::Load(FFileToRead);
    if (!file.IsEmpty())
        ApplyFile(file);
}

QStringList LanguageKeysRead(const QWidget* window)
{
    QStringList keys;
    for (const TsmlLangRes* component :
         window->findChildren<TsmlLangRes*>(QString(), Qt::FindDirectChildrenOnly))
        for (const QString& key : component->KeysRead())
            keys.append(component->Section() + QLatin1Char('/') + key);
    return keys;
}
