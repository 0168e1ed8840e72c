#include "JsonService.h"

#include <QJsonParseError>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUrl>

namespace {

bool IsSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

void AppendUtf8(QByteArray& out, char32_t c)
{
    if (IsSurrogate(c) || c > 0x10FFFF)
        c = 0xFFFD;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The short escape of a character that has one ('\n' → "\\n"), or 0.
char ShortEscape(char32_t c)
{
    switch (c) {
    case '"':
        return '"';
    case '\\':
        return '\\';
    case '\b':
        return 'b';
    case '\f':
        return 'f';
    case '\n':
        return 'n';
    case '\r':
        return 'r';
    case '\t':
        return 't';
    default:
        return 0;
    }
}

bool IsThisMachine(const QString& host)
{
    // Loopback names and addresses (127.0.0.0/8, ::1, 0.0.0.0 which reaches this machine too),
    // and the machine's own name.
    static const QRegularExpression loopback(QStringLiteral(
        R"(^(localhost|.*\.localhost|127(\.\d{1,3}){3}|0\.0\.0\.0|::1|0:0:0:0:0:0:0:1|::ffff:127(\.\d{1,3}){3})$)"));
    const QString name = host.toLower();
    return loopback.match(name).hasMatch() || name == QSysInfo::machineHostName().toLower();
}

} // namespace

QByteArray ProgramAgent()
{
    return QByteArrayLiteral("Ravozuv/" RAVOZUV_VERSION);
}

qsizetype JsonEscapedSize(char32_t c)
{
    if (ShortEscape(c) != 0)
        return 2;
    if (c < 0x20)
        return 6; // \u00XX
    if (c < 0x80)
        return 1;
    if (c < 0x800)
        return 2;
    if (c < 0x10000 || c > 0x10FFFF)
        return 3; // surrogates and anything out of range go as U+FFFD
    return 4;
}

QByteArray JsonQuoted(QStringView text)
{
    static const char hex[] = "0123456789abcdef";
    QByteArray out;
    out.reserve(text.size() + 2);
    out += '"';
    for (const char32_t c : text.toUcs4()) {
        if (const char escape = ShortEscape(c)) {
            out += '\\';
            out += escape;
        } else if (c < 0x20) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            AppendUtf8(out, c);
        }
    }
    out += '"';
    return out;
}

bool ReadJsonBody(const QByteArray& body, QJsonDocument& document, TTranslationFailure& failure)
{
    failure = TTranslationFailure();
    failure.Kind = TFailureKind::Unreadable;
    // A sequence cut off at the end is an error too, not a wait for more bytes.
    if (!QByteArrayView(body).isValidUtf8()) {
        failure.Detail = QStringLiteral("The answer is not well-formed UTF-8.");
        return false;
    }
    QJsonParseError error;
    document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        failure.Detail = QStringLiteral("The answer is not JSON: %1 at offset %2.")
                             .arg(error.errorString())
                             .arg(error.offset);
        return false;
    }
    return true;
}

std::optional<TTranslationFailure>
ReadJsonAnswer(const THttpAnswer& answer,
               const std::function<TTranslationFailure(const THttpAnswer&)>& refusal,
               QJsonDocument& document)
{
    if (answer.Failure)
        return *answer.Failure;
    if (!answer.IsSuccess())
        return refusal(answer);
    TTranslationFailure failure;
    if (!ReadJsonBody(answer.Body, document, failure))
        return failure;
    return std::nullopt;
}

QString ServerText(const QString& text, const QStringList& secrets)
{
    const QString clean = MaskSecrets(text, secrets);
    QString line;
    line.reserve(clean.size());
    bool blank = false;
    for (const QChar c : clean) {
        const bool isBlank = c.isSpace() || c.category() == QChar::Other_Control;
        if (isBlank) {
            blank = !line.isEmpty();
            continue;
        }
        if (blank)
            line += QLatin1Char(' ');
        blank = false;
        line += c;
    }
    if (line.size() > MaxServerTextLength) {
        line.truncate(MaxServerTextLength - 1);
        if (line.back().isHighSurrogate())
            line.chop(1);
        line += QStringLiteral("…");
    }
    return line;
}

QByteArray ServerBaseUrl(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty() || url.hasQuery() || url.hasFragment())
        return QByteArray();
    QByteArray base = url.toEncoded();
    while (base.endsWith('/'))
        base.chop(1);
    return base;
}

bool IsUnencryptedRemoteAddress(const QString& address)
{
    const QUrl url(address.trimmed());
    return url.scheme().toLower() == QLatin1String("http") && !url.host().isEmpty() &&
           !IsThisMachine(url.host());
}

QString ShownServerAddress(const QByteArray& baseUrl)
{
    return QUrl::fromEncoded(baseUrl).adjusted(QUrl::RemoveUserInfo).toString();
}
