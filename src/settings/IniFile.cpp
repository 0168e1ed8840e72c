#include "IniFile.h"

#include "BoundedRead.h"
#include "Error.h"
#include "IniKeys.h"
#include "IniLines.h"
#include "IntegerText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

namespace {

std::function<void(TIniWriteStage)>& WriteHook()
{
    static std::function<void(TIniWriteStage)> hook;
    return hook;
}

void Stage(TIniWriteStage stage)
{
    if (WriteHook())
        WriteHook()(stage);
}

// The file as it was read: each line's bytes, to be written back as they were, and what the
// line reads as.
struct TIniText
{
    TIniRawText raw;
    QList<TIniLine> lines;
    QByteArray lineEnd = "\n"; // for lines that a write adds
};

// Reads a whole settings file when it is a regular file within the bound.
TIniFileState ReadFileBytes(const QByteArray& nativeName, QByteArray& bytes)
{
    switch (ReadRegularFile(nativeName, IniMaxFileSize, bytes)) {
    case TFileRead::Read:
        return TIniFileState::Read;
    case TFileRead::Missing:
        return TIniFileState::Missing;
    case TFileRead::Unreadable:
        break;
    }
    return TIniFileState::Unreadable;
}

TIniFileState Load(const QByteArray& nativeName, TIniText& ini)
{
    QByteArray bytes;
    const TIniFileState state = ReadFileBytes(nativeName, bytes);
    ini.raw = SplitIniLines(bytes);
    ini.lines.reserve(ini.raw.Lines.size());
    for (const TIniRawLine& line : std::as_const(ini.raw.Lines)) {
        ini.lines.append(ParseIniLine(DecodeIniLine(line.Text)));
        if (line.End == "\r\n")
            ini.lineEnd = line.End;
    }
    return state;
}

struct TLocation
{
    int sectionLine = -1; // header of the first section of that name
    int sectionEnd = -1;  // one past its last line that holds something
    int keyLine = -1;
    QString value;
};

TLocation Find(const QList<TIniLine>& lines, const QString& section, const QString& key)
{
    TLocation at;
    for (int i = 0; i < lines.size(); ++i) {
        const TIniLine& line = lines[i];
        if (line.Kind == TIniLineKind::Section) {
            if (at.sectionLine >= 0)
                break; // the first section of the name is the one that counts
            if (line.Name.compare(section, Qt::CaseInsensitive) == 0) {
                at.sectionLine = i;
                at.sectionEnd = i + 1;
            }
            continue;
        }
        if (at.sectionLine < 0)
            continue;
        if (line.Kind != TIniLineKind::Blank)
            at.sectionEnd = i + 1;
        if (at.keyLine < 0 && line.Kind == TIniLineKind::Key &&
            line.Name.compare(key, Qt::CaseInsensitive) == 0) {
            at.keyLine = i;
            at.value = line.Value;
        }
    }
    return at;
}

[[noreturn]] void Refused(const QString& fileName)
{
    throw ERavozuvError(QStringLiteral("Unable to write to %1").arg(fileName));
}

// A proxy password, a service's key or credentials in a server's address: a file holding one is
// for its owner's eyes only.
bool HoldsSecret(const TIniText& ini)
{
    const std::pair<const QString&, const QString&> secrets[] = {
        {IniKeys::Connection, IniKeys::Password},
        {IniKeys::Service, IniKeys::DeepLKey},
        {IniKeys::Service, IniKeys::ServerKey},
        {IniKeys::Service, IniKeys::ModelServerKey},
    };
    for (const auto& [section, key] : secrets) {
        const TLocation at = Find(ini.lines, section, key);
        if (at.keyLine >= 0 && !at.value.isEmpty())
            return true;
    }
    // "scheme://user:password@host/…": an '@' in the authority, parsed or not.
    for (const QString& key : {IniKeys::ServerAddress, IniKeys::ModelServerAddress}) {
        const QString address = Find(ini.lines, IniKeys::Service, key).value;
        const qsizetype start = address.indexOf(QLatin1String("://"));
        const QString authority =
            address.mid(start < 0 ? 0 : start + 3).section(QLatin1Char('/'), 0, 0);
        if (!QUrl(address.trimmed()).userInfo().isEmpty() || authority.contains(QLatin1Char('@')))
            return true;
    }
    return false;
}

// A file marked read-only is refused, and so is a write into a folder marked read-only, where
// every write puts its temporary file.
void CheckWritable(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (info.exists() && (!info.isFile() || !info.isWritable() || IsMarkedReadOnly(fileName)))
        Refused(fileName);
    if (QFileInfo(info.absolutePath()).isDir() && IsMarkedReadOnly(info.absolutePath()))
        Refused(fileName);
}

// Puts a line the write makes at the given place (a new line when insert is set), with the
// file's line end.
void PutLine(TIniText& ini, int index, const QByteArray& text, bool insert)
{
    const TIniLine parsed = ParseIniLine(DecodeIniLine(text));
    if (insert) {
        ini.raw.Lines.insert(index, TIniRawLine{text, ini.lineEnd});
        ini.lines.insert(index, parsed);
    } else {
        ini.raw.Lines[index].Text = text;
        ini.lines[index] = parsed;
    }
}

// Sets the key in the file's lines. Only the key's own line changes, or new lines come in:
// every other line keeps its bytes.
void SetKey(TIniText& ini, const QString& section, const QString& key, const QString& value)
{
    const QByteArray stored = '=' + QuoteIniValue(value).toUtf8();
    const TLocation at = Find(ini.lines, section, key);
    if (at.keyLine >= 0) {
        const QByteArray& old = ini.raw.Lines[at.keyLine].Text;
        PutLine(ini, at.keyLine, old.left(old.indexOf('=')).trimmed() + stored, false);
    } else if (at.sectionLine >= 0) {
        PutLine(ini, at.sectionEnd, key.toUtf8() + stored, true);
    } else {
        int end = int(ini.lines.size());
        if (end > 0 && ini.lines.back().Kind != TIniLineKind::Blank)
            PutLine(ini, end++, QByteArray(), true);
        PutLine(ini, end++, '[' + section.toUtf8() + ']', true);
        PutLine(ini, end, key.toUtf8() + stored, true);
    }
}

QByteArray FileBytes(const TIniText& ini)
{
    QByteArray bytes = ini.raw.MarkCount > 0 ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    const qsizetype count = ini.raw.Lines.size();
    for (qsizetype i = 0; i < count; ++i) {
        const TIniRawLine& line = ini.raw.Lines[i];
        bytes += line.Text;
        // A last line without a line end that now has lines after it gets one.
        bytes += line.End.isEmpty() && i + 1 < count ? ini.lineEnd : line.End;
    }
    return bytes;
}

// Replaces the file with the bytes. Unbuffered, so a write that the system cuts short (a full
// disk, a file size limit) is seen here and not lost in a late flush that the commit would not
// report.
void Commit(const QString& fileName, const QByteArray& bytes, bool ownerOnly)
{
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        Refused(fileName);
    Stage(TIniWriteStage::Opened);
    const qint64 half = bytes.size() / 2;
    if (out.write(bytes.constData(), half) != half)
        Refused(fileName);
    Stage(TIniWriteStage::HalfWritten);
    if (out.write(bytes.constData() + half, bytes.size() - half) != bytes.size() - half)
        Refused(fileName);
    Stage(TIniWriteStage::Written);
    if (ownerOnly)
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!out.commit())
        Refused(fileName);
    Stage(TIniWriteStage::Committed);
}

void Store(const QString& fileName, const QString& section, const QString& key, QString value)
{
    // A value is one line: line breaks in it would break the file apart.
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));

    CheckWritable(fileName);
    TIniText ini;
    if (Load(QFile::encodeName(fileName), ini) == TIniFileState::Unreadable)
        Refused(fileName);
    SetKey(ini, section, key, value);
    Commit(fileName, FileBytes(ini), HoldsSecret(ini));
}

} // namespace

bool IsMarkedReadOnly(const QString& path)
{
    return !(QFileInfo(QDir::cleanPath(path)).permissions() & QFileDevice::WriteOwner);
}

TIniSnapshot TIniSnapshot::Load(const QString& fileName)
{
    return LoadNative(QFile::encodeName(fileName));
}

TIniSnapshot TIniSnapshot::LoadNative(const QByteArray& nativeName)
{
    TIniText ini;
    TIniSnapshot snapshot;
    snapshot.FState = ::Load(nativeName, ini);
    snapshot.FLines = std::move(ini.lines);
    return snapshot;
}

QString TIniSnapshot::ReadString(const QString& section, const QString& key) const
{
    return Find(FLines, section, key).value.left(IniMaxTextLength);
}

std::int32_t TIniSnapshot::ReadInteger(const QString& section, const QString& key) const
{
    std::int32_t value = 0;
    return TryParseInteger(ReadString(section, key), value) ? value : 0;
}

bool TIniSnapshot::ReadBool(const QString& section, const QString& key) const
{
    return ReadInteger(section, key) != 0;
}

QString IniReadString(const QString& fileName, const QString& section, const QString& key)
{
    return TIniSnapshot::Load(fileName).ReadString(section, key);
}

std::int32_t IniReadInteger(const QString& fileName, const QString& section, const QString& key)
{
    return TIniSnapshot::Load(fileName).ReadInteger(section, key);
}

bool IniReadBool(const QString& fileName, const QString& section, const QString& key)
{
    return TIniSnapshot::Load(fileName).ReadBool(section, key);
}

void IniWriteString(const QString& fileName, const QString& section, const QString& key,
                    const QString& value)
{
    Store(fileName, section, key, value);
}

void IniWriteInteger(const QString& fileName, const QString& section, const QString& key,
                     std::int32_t value)
{
    Store(fileName, section, key, QString::number(value));
}

void IniWriteBool(const QString& fileName, const QString& section, const QString& key, bool value)
{
    Store(fileName, section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void SetIniWriteHook(std::function<void(TIniWriteStage)> hook)
{
    WriteHook() = std::move(hook);
}
