#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QMenu;
class QWidget;
class TLangFile;

// Base of the localisation components. A component lives on its window (the owner, also its
// QObject parent) and applies a language file to it: it reads the section named by the
// window's class and keys named after the window's and its controls' object names.
//
// A new component points at the design-time file "English.ini" in the program's folder and is
// not active. Making it active applies its file; while it is active, pointing it at another
// file applies that file at once. A file that cannot be read changes nothing.
class TsmlLangRes : public QObject
{
    Q_OBJECT
public:
    explicit TsmlLangRes(QWidget* owner);

    QWidget* Owner() const { return FOwner; }
    QString Section() const;

    // Relative to the program's folder: "./Languages/French.lng". The folder is taken when the
    // name is set.
    QString LangFileName() const { return FLangFileName; }
    void SetLangFileName(const QString& fileName);
    QString FileToRead() const { return FFileToRead; }

    bool Active() const { return FActive; }
    void SetActive(bool active);

    // Reads the file anew and applies it to the owner.
    void Apply();

    // The keys of its section that applying reads on the window as it stands now, in the
    // order they are read.
    virtual QStringList KeysRead() const = 0;

protected:
    virtual void ApplyFile(const TLangFile& file) = 0;

private:
    QWidget* FOwner;
    QString FLangFileName;
    QString FFileToRead;
    bool FActive = false;
};

// Texts of the window and its controls; also the window's font.
class TsmlFormLangRes : public TsmlLangRes
{
    Q_OBJECT
public:
    using TsmlLangRes::TsmlLangRes;

    QStringList StringProperties{QStringLiteral("Caption"), QStringLiteral("Hint")};
    QStringList StringsProperties{QStringLiteral("Tabs")};
    QStringList IgnoreControls; // object names, exact
    bool IgnoreFormCaption = false;

    QStringList KeysRead() const override;

    static QStringList FontKeys(const QString& windowName);

protected:
    void ApplyFile(const TLangFile& file) override;

private:
    struct TTarget;
    QList<TTarget> Targets() const;
    bool ApplyFont(const TLangFile& file);
};

// Message texts that code looks up: entries "key=text", English by design.
class TsmlMsgLangRes : public TsmlLangRes
{
    Q_OBJECT
public:
    using TsmlLangRes::TsmlLangRes;

    QStringList MsgList;

    // The text of the first entry whose key equals the given key without regard to case;
    // empty when there is none. Reads only the list.
    QString LookupMessage(const QString& key) const;

    QStringList KeysRead() const override;

protected:
    void ApplyFile(const TLangFile& file) override;
};

// Captions of a menu's items, by the items' object names + "_Caption"; separators are skipped
// with everything below them.
class TsmlMenuLangRes : public TsmlLangRes
{
    Q_OBJECT
public:
    using TsmlLangRes::TsmlLangRes;

    QPointer<QMenu> Menu;

    QStringList KeysRead() const override;

protected:
    void ApplyFile(const TLangFile& file) override;
};

// Every key the window's localisation components read, as "section/key".
QStringList LanguageKeysRead(const QWidget* window);
