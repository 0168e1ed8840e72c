#include "IniFile.h"

#include "Error.h"
#include "IntegerText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringConverter>
#include <QStringList>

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

// The file as lines, with what is needed to write it back as it was.
struct TIniText
{
    QStringList lines;
    QString lineEnd = QStringLiteral("\n");
    bool bom = false;
};

bool Load(const QString& fileName, TIniText& ini)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    ini.bom = bytes.startsWith("\xEF\xBB\xBF");
    const QString text = DecodeIniText(bytes);
    if (text.contains(QLatin1String("\r\n")))
        ini.lineEnd = QStringLiteral("\r\n");
    ini.lines = text.split(QLatin1Char('\n'));
    for (QString& line : ini.lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    if (!ini.lines.isEmpty() && ini.lines.back().isEmpty())
        ini.lines.removeLast(); // the final line end
    return true;
}

bool IsComment(const QString& trimmed)
{
    return trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
}

// "[name]" → name; empty when the line is no section header.
bool SectionName(const QString& line, QString& name)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    const int close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return false;
    name = t.mid(1, close - 1).trimmed();
    return true;
}

bool KeyLine(const QString& line, QString& key, QString& value)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || IsComment(t))
        return false;
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    key = line.left(eq).trimmed();
    value = line.mid(eq + 1).trimmed();
    return !key.isEmpty();
}

struct TLocation
{
    int sectionLine = -1; // header of the first section of that name
    int sectionEnd = -1;  // one past its last line that holds something
    int keyLine = -1;
    QString value;
};

TLocation Find(const TIniText& ini, const QString& section, const QString& key)
{
    TLocation at;
    for (int i = 0; i < ini.lines.size(); ++i) {
        QString name;
        if (SectionName(ini.lines[i], name)) {
            if (at.sectionLine >= 0)
                break; // the first section of the name is the one that counts
            if (name.compare(section, Qt::CaseInsensitive) == 0) {
                at.sectionLine = i;
                at.sectionEnd = i + 1;
            }
            continue;
        }
        if (at.sectionLine < 0)
            continue;
        if (!ini.lines[i].trimmed().isEmpty())
            at.sectionEnd = i + 1;
        QString k, v;
        if (at.keyLine < 0 && KeyLine(ini.lines[i], k, v) &&
            k.compare(key, Qt::CaseInsensitive) == 0) {
            at.keyLine = i;
            at.value = v;
        }
    }
    return at;
}

[[noreturn]] void Refused(const QString& fileName)
{
    throw ERavozuvError(QStringLiteral("Unable to write to %1").arg(fileName));
}

// A proxy password or a service's key: a file holding one is for its owner's eyes only.
bool HoldsSecret(const TIniText& ini)
{
    static const std::pair<const char*, const char*> secrets[] = {
        {"Connection", "Password"},
        {"Service", "DeepLKey"},
        {"Service", "ServerKey"},
    };
    for (const auto& [section, key] : secrets) {
        const TLocation at = Find(ini, QString::fromLatin1(section), QString::fromLatin1(key));
        if (at.keyLine >= 0 && !at.value.isEmpty())
            return true;
    }
    return false;
}

void Store(const QString& fileName, const QString& section, const QString& key, QString value)
{
    // A value is one line: line breaks in it would break the file apart.
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));

    // A file marked read-only is refused, and so is a write into a folder marked read-only,
    // where every write puts its temporary file.
    const QFileInfo info(fileName);
    if (info.exists() && (!info.isFile() || !info.isWritable() || IsMarkedReadOnly(fileName)))
        Refused(fileName);
    if (QFileInfo(info.absolutePath()).isDir() && IsMarkedReadOnly(info.absolutePath()))
        Refused(fileName);

    TIniText ini;
    if (info.exists() && !Load(fileName, ini))
        Refused(fileName);
    const TLocation at = Find(ini, section, key);
    if (at.keyLine >= 0) {
        const QString& old = ini.lines[at.keyLine];
        ini.lines[at.keyLine] =
            old.left(old.indexOf(QLatin1Char('='))).trimmed() + QLatin1Char('=') + value;
    } else if (at.sectionLine >= 0) {
        ini.lines.insert(at.sectionEnd, key + QLatin1Char('=') + value);
    } else {
        if (!ini.lines.isEmpty() && !ini.lines.back().trimmed().isEmpty())
            ini.lines.append(QString());
        ini.lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        ini.lines.append(key + QLatin1Char('=') + value);
    }

    QByteArray bytes = ini.bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    bytes += (ini.lines.join(ini.lineEnd) + ini.lineEnd).toUtf8();

    // Unbuffered, so a write that the system cuts short (a full disk, a file size limit) is seen
    // here and not lost in a late flush that the commit would not report.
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
    if (HoldsSecret(ini))
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!out.commit())
        Refused(fileName);
    Stage(TIniWriteStage::Committed);
}

} // namespace

QString DecodeIniText(const QByteArray& bytes)
{
    // Every mark at the start goes (a file may have gained several from editors); nothing
    // after them is taken for a mark, so each reading sees the same text.
    QByteArrayView data(bytes);
    while (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    return QString::fromLocal8Bit(data); // an older file in the local 8-bit code page
}

bool IsMarkedReadOnly(const QString& path)
{
    return !(QFileInfo(QDir::cleanPath(path)).permissions() & QFileDevice::WriteOwner);
}

QString IniReadString(const QString& fileName, const QString& section, const QString& key)
{
    TIniText ini;
    if (!Load(fileName, ini))
        return {};
    return Find(ini, section, key).value.left(IniMaxTextLength);
}

std::int32_t IniReadInteger(const QString& fileName, const QString& section, const QString& key)
{
    std::int32_t value = 0;
    return TryParseInteger(IniReadString(fileName, section, key), value) ? value : 0;
}

bool IniReadBool(const QString& fileName, const QString& section, const QString& key)
{
    return IniReadInteger(fileName, section, key) != 0;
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
