#include "Skin.h"

#include "AppPaths.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

bool SkinH_AttachEx(const QString& skinFile, const QString& password)
{
    Q_UNUSED(password); // skins are plain style sheets; nothing is locked
    const QString path = QFileInfo(skinFile).isAbsolute() ? skinFile : ExecutableDir() + skinFile;
    QFile file(path);
    // A style sheet is small text: anything large or binary is not one.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 1024 * 1024)
        return false;
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString sheet = utf8.decode(bytes);
    if (utf8.hasError() || sheet.contains(QChar(0)))
        return false;
    qApp->setStyleSheet(sheet);
    return true;
}
