/*
 * Fake DeepL and LibreTranslate endpoints for the fake service. Each route is a lambda that takes
 * one raw request and reads it with the FakeRequest helpers. It then checks method, path, key,
 * size and languages in a fixed order, and answers either a JSON refusal or FakeTranslation of
 * every text as compact JSON. The lambda captures the key or TFakeLibreTranslate by value when the
 * route is made, so later changes to the caller's copy don't reach it. Reason phrases come from
 * FakeReasonOf, which FakeAnswer and the model-server fake share, so one status reads the same in
 * every fake.
 */
#include "FakeJsonServices.h"

#include <QJsonArray>
#include <QJsonDocument>

QByteArray FakeRequest::Header(const QByteArray& request, const QByteArray& name)
{
    // The head ends at the first blank line. When there is none, the whole request is searched.
    const QByteArray head = request.left(request.indexOf("\r\n\r\n"));
    const QList<QByteArray> lines = head.split('\n');
    // Starts at 1 to pass over the request line. Lines are split on '\n' only, so trimmed() also
    // drops each line's '\r'.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // Both names are lower-cased, so "content-type: x" matches a lookup of "Content-Type".
        // colon > 0 skips lines with an empty name, and the first matching line wins.
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            return line.mid(colon + 1).trimmed();
    }
    return QByteArray();
}

QJsonObject FakeRequest::JsonBody(const QByteArray& request)
{
    // A body that isn't JSON, or that is a JSON array, yields an empty object. The routes then
    // refuse it at their first field check.
    return QJsonDocument::fromJson(Body(request)).object();
}

// Any status not listed gets the generic "Status". For example, 418 becomes "HTTP/1.1 418 Status"
// in FakeAnswer. 529 deliberately shares 429's phrase.
QByteArray FakeReasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 413:
        return "Payload Too Large";
    case 429:
        return "Too Many Requests";
    case 456:
        return "Quota Exceeded";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    case 529:
        return "Too Many Requests";
    default:
        return "Status";
    }
}

namespace {

// Sets Status and Reason together, so the status line and the JSON body always agree.
TFakeReply JsonReply(int status, const QJsonDocument& document)
{
    TFakeReply reply = TFakeReply::Json(document.toJson(QJsonDocument::Compact));
    reply.Status = status;
    reply.Reason = FakeReasonOf(status);
    return reply;
}

// Accepts either a single string or an array. For a string, toArray() is empty, so the list has
// just that string. Array elements that aren't strings become empty strings: ["a",1] gives
// ["a",""]. Any other value gives an empty list.
QStringList Strings(const QJsonValue& value)
{
    QStringList texts;
    if (value.isString())
        texts.append(value.toString());
    for (const QJsonValue& element : value.toArray())
        texts.append(element.toString());
    return texts;
}

// The match is exact and case-sensitive, so "fr" or "EN" is refused with a 400.
bool IsTarget(const QString& code)
{
    return code == QLatin1String("FR") || code == QLatin1String("EN-GB") ||
           code == QLatin1String("EN-US");
}

} // namespace

// When detectedLanguage is empty, every entry reports "EN". One translation object is made per
// text, in order.
TFakeReply DeepLAnswer(const QStringList& texts, const QString& detectedLanguage)
{
    QJsonArray translations;
    for (const QString& text : texts)
        translations.append(
            QJsonObject{{QStringLiteral("detected_source_language"),
                         detectedLanguage.isEmpty() ? QStringLiteral("EN") : detectedLanguage},
                        {QStringLiteral("text"), text}});
    return JsonReply(200,
                     QJsonDocument(QJsonObject{{QStringLiteral("translations"), translations}}));
}

TFakeReply DeepLError(int status, const QString& message)
{
    return JsonReply(status, QJsonDocument(QJsonObject{{QStringLiteral("message"), message}}));
}

TFakeReply LibreTranslateAnswer(const QString& text)
{
    return JsonReply(200, QJsonDocument(QJsonObject{{QStringLiteral("translatedText"), text}}));
}

TFakeReply LibreTranslateError(int status, const QString& error)
{
    return JsonReply(status, QJsonDocument(QJsonObject{{QStringLiteral("error"), error}}));
}

TFakeRoute DeepLRoute(const QByteArray& key)
{
    return [key](const QByteArray& request) {
        // The checks run in this order: route, key, size, shape of "text", count, target. A
        // request with a wrong key and an oversized body therefore gets 403, not 413.
        if (FakeRequest::Method(request) != "POST" || FakeRequest::Path(request) != "/v2/translate")
            return DeepLError(404, QStringLiteral("Not found"));
        if (FakeRequest::Header(request, "Authorization") != "DeepL-Auth-Key " + key)
            return DeepLError(403, QStringLiteral("Authorization failure, check auth_key"));
        // 128 * 1024 = 131072 bytes of raw body, counted in bytes, not characters.
        if (FakeRequest::Body(request).size() > 128 * 1024)
            return DeepLError(413, QStringLiteral("Request Entity Too Large"));
        const QJsonObject body = FakeRequest::JsonBody(request);
        const QJsonValue text = body.value(QLatin1String("text"));
        // Unlike LibreTranslate, a lone string is refused here. A non-JSON body also ends here,
        // because JsonBody gave an empty object.
        if (!text.isArray())
            return DeepLError(400, QStringLiteral("Parameter 'text' not specified."));
        if (text.toArray().size() > 50)
            return DeepLError(400, QStringLiteral("Too many texts."));
        const QString target = body.value(QLatin1String("target_lang")).toString();
        if (!IsTarget(target))
            return DeepLError(400, QStringLiteral("Value for 'target_lang' not supported."));
        QStringList translated;
        for (const QString& piece : Strings(text))
            translated.append(FakeTranslation(piece));
        // source_lang is echoed back as the detected language. When it is absent, DeepLAnswer
        // falls back to "EN".
        return DeepLAnswer(translated, body.value(QLatin1String("source_lang")).toString());
    };
}

TFakeRoute LibreTranslateRoute(const TFakeLibreTranslate& server)
{
    return [server](const QByteArray& request) {
        const QByteArray method = FakeRequest::Method(request);
        const QByteArray path = FakeRequest::Path(request);
        // The language list is answered before the key check, so it needs no api_key. It is sent
        // exactly as stored in server.Languages.
        if (method == "GET" && path == "/languages") {
            TFakeReply reply = TFakeReply::Json(server.Languages);
            return reply;
        }
        if (method != "POST" || path != "/translate")
            return LibreTranslateError(404, QStringLiteral("Not Found"));
        const QJsonObject body = FakeRequest::JsonBody(request);
        // An empty server.Key turns the check off. Otherwise the body's api_key must equal it byte
        // for byte, after UTF-8 encoding.
        if (!server.Key.isEmpty() &&
            body.value(QLatin1String("api_key")).toString().toUtf8() != server.Key)
            return LibreTranslateError(403, QStringLiteral("Invalid API key"));
        const QJsonValue q = body.value(QLatin1String("q"));
        const QStringList texts = Strings(q);
        // A missing q or an empty array is refused here. q = "" still passes, as a list holding
        // one empty string.
        if (texts.isEmpty())
            return LibreTranslateError(400, QStringLiteral("Invalid request: missing q parameter"));
        qsizetype characters = 0;
        for (const QString& text : texts)
            characters += text.toUcs4().size();
        if (characters > server.CharLimit)
            return LibreTranslateError(
                400, QStringLiteral("Invalid request: request (%1) exceeds text limit (%2)")
                         .arg(characters)
                         .arg(server.CharLimit));
        // Both fields must be "en" or "fr". "auto" or a missing field is refused, and a missing
        // one gives the message " is not supported".
        for (const char* field : {"source", "target"}) {
            const QString code = body.value(QLatin1String(field)).toString();
            if (code != QLatin1String("en") && code != QLatin1String("fr"))
                return LibreTranslateError(400, code + QStringLiteral(" is not supported"));
        }
        // The answer keeps the shape of q: a string q gets a string back, and any array, even one
        // of length one, gets an array.
        if (q.isString())
            return LibreTranslateAnswer(FakeTranslation(texts.front()));
        QJsonArray translated;
        for (const QString& text : texts)
            translated.append(FakeTranslation(text));
        return JsonReply(
            200, QJsonDocument(QJsonObject{{QStringLiteral("translatedText"), translated}}));
    };
}
