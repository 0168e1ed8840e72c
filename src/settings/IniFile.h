#pragma once

#include <QString>
#include <cstdint>
#include <functional>

// The settings file helpers. Each call opens the file, reads or writes one value and closes
// it again; nothing is cached. Sections and keys match without regard to case; sections, keys
// and comments that the program does not know are kept as they stand.
//
// Reads never fail: a missing file, section or key, or a value of the wrong form, gives the
// default (false, 0, empty). Text values are cut after 2047 characters.
//
// A write replaces the file atomically (a temporary file in the same folder, flushed to disk,
// renamed over the old one) and raises ERavozuvError "Unable to write to <path>" when the
// system refuses it, a read-only file or folder included (no write permission for its owner,
// even where the system would let an administrator write). A file that holds a proxy password or
// a service's key is made readable by its owner only.
// The text of an INI file's bytes (the settings file, a language file): UTF-8 when they are valid
// UTF-8, else the local 8-bit code page; byte-order marks at the start are passed over.
QString DecodeIniText(const QByteArray& bytes);

// A file or folder without write permission for its owner: the user's mark that nothing is to be
// written there, honoured also for an administrator whom the system would let write.
bool IsMarkedReadOnly(const QString& path);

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
