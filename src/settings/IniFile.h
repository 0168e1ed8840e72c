#pragma once

#include "IniLines.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

// A file or folder without write permission for its owner: the user's mark that nothing is to be
// written there, honoured also for an administrator whom the system would let write.
bool IsMarkedReadOnly(const QString& path);

// The largest settings file read; a larger one is unreadable.
constexpr qint64 IniMaxFileSize = 1024 * 1024;

// What reading a settings file found.
enum class TIniFileState
{
    Missing,    // no file of that name
    Read,       // a regular file of at most IniMaxFileSize, read whole
    Unreadable, // anything else: no permission, a folder, device, pipe or socket, too large
};

// A settings file read once, by the rules of the helpers below; its keys are then looked up
// without reading it again. Only a regular file of at most IniMaxFileSize is read (a link is
// followed, and what it points at must be one): a pipe is never waited on and a device never
// read. A missing or unreadable file reads as empty.
class TIniSnapshot
{
public:
    static TIniSnapshot Load(const QString& fileName);
    // The file by its name as the system has it (bytes that need not be UTF-8).
    static TIniSnapshot LoadNative(const QByteArray& nativeName);

    TIniFileState State() const { return FState; }
    QString ReadString(const QString& section, const QString& key) const;
    std::int32_t ReadInteger(const QString& section, const QString& key) const;
    bool ReadBool(const QString& section, const QString& key) const;

private:
    TIniFileState FState = TIniFileState::Missing;
    QList<TIniLine> FLines;
};

// The settings file helpers. Each call opens the file, reads or writes one value and closes
// it again (TIniSnapshot reads many values from one reading). The file is read by the INI line
// rules of IniLines.h: sections and keys match without regard to case, the first section and the
// first key of a name count, values lose their outer blanks and one matching pair of outer quotes,
// and a line that is not valid UTF-8 reads in the Windows 8-bit code page.
//
// Reads never fail: a missing file, section or key, or a value of the wrong form, gives the
// default (false, 0, empty). Text values are cut after 2047 characters.
//
// A write changes the key's own line, or adds it (and its section) when it is missing; every
// other line, with sections, keys and comments that the program does not know, is written back
// byte for byte as it was read. The value is stored in UTF-8, inside one more pair of double
// quotes when it begins and ends with the same quote character, so that it reads back unchanged.
// The file is replaced atomically (a temporary file in the same folder, flushed to disk, renamed
// over the old one), and ERavozuvError "Unable to write to <path>" is raised when the system
// refuses it, a read-only file or folder included (no write permission for its owner, even where
// the system would let an administrator write), and so is a file that cannot be read whole (see
// TIniSnapshot). A file that holds a proxy password, a service's key or a server address with
// credentials in it is made readable and writable by its owner only.
bool IniReadBool(const QString& fileName, const QString& section, const QString& key);
std::int32_t IniReadInteger(const QString& fileName, const QString& section, const QString& key);
QString IniReadString(const QString& fileName, const QString& section, const QString& key);

void IniWriteBool(const QString& fileName, const QString& section, const QString& key, bool value);
void IniWriteInteger(const QString& fileName, const QString& section, const QString& key,
                     std::int32_t value);
void IniWriteString(const QString& fileName, const QString& section, const QString& key,
                    const QString& value);

constexpr int IniMaxTextLength = 2047;

// Test hook: called at each stage of a write, so a test can interrupt it there.
enum class TIniWriteStage
{
    Opened,
    HalfWritten,
    Written,
    Committed
};
void SetIniWriteHook(std::function<void(TIniWriteStage)> hook);
