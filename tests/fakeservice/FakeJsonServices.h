#pragma once

// DeepL's API and a LibreTranslate server in small, as routes of the fake service
// (TFakeService::SetRoute), with the replies of their answers and refusals.
//
//     TFakeService service;
//     service.SetRoute(DeepLRoute("key:fx"));
//     ... a DeepL engine on service.BaseUrl() ...
//
// Both "translate" with FakeTranslation ("Hello" is "Bonjour", any other text upper case).

#include "FakeService.h"

#include <QJsonObject>

namespace FakeRequest {
// The value of a header line of the request (name without regard to case); empty without it.
QByteArray Header(const QByteArray& request, const QByteArray& name);
// The request's body read as a JSON object; empty when it is not one.
QJsonObject JsonBody(const QByteArray& request);
} // namespace FakeRequest

// The reason phrase the fake sends with a status ("Too Many Requests"; 456 "Quota Exceeded").
QByteArray FakeReasonOf(int status);

// DeepL's answer with these translations, and its refusal {"message": ...}.
TFakeReply DeepLAnswer(const QStringList& texts, const QString& detectedLanguage = {});
TFakeReply DeepLError(int status, const QString& message);

// LibreTranslate's answer ({"translatedText": ...}), its refusal ({"error": ...}) and its list
// of languages.
TFakeReply LibreTranslateAnswer(const QString& text);
TFakeReply LibreTranslateError(int status, const QString& error);
inline const QByteArray LibreTranslateEnglishFrench =
    R"([{"code":"en","name":"English","targets":["en","fr"]},)"
    R"({"code":"fr","name":"French","targets":["en","fr"]}])";

// DeepL: POST /v2/translate with "Authorization: DeepL-Auth-Key <key>" and a JSON body; a
// translation per entry of "text". Refuses: another key 403, a body over 128 KiB 413, more than
// 50 texts, a body that is not JSON or an unknown language 400; anything else 404.
TFakeRoute DeepLRoute(const QByteArray& key);

// A LibreTranslate server: POST /translate ({"q": text or list, "source", "target", "format",
// "api_key"}) and GET /languages (Languages as it stands).
struct TFakeLibreTranslate
{
    QByteArray Key;             // empty: none asked for; else another key is refused (403)
    qsizetype CharLimit = 5000; // more characters: 400 "... exceeds text limit ..."
    QByteArray Languages = LibreTranslateEnglishFrench;
};
TFakeRoute LibreTranslateRoute(const TFakeLibreTranslate& server = {});
