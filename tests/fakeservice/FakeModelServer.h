#pragma once

// A server of language models in small, as OpenAI's chat completions and Ollama give them: a
// route of the fake service (TFakeService::SetRoute) and the replies of its answers, streams
// and refusals.
//
//     TFakeService service;
//     service.SetRoute(ModelServerRoute());
//     ... a model-server engine on service.BaseUrl() + "/v1" ...
//
// It "translates" the user's message with FakeTranslation, in pieces of a few characters, one
// server-sent event each, in the chunked coding as Ollama sends them.

#include "FakeService.h"

// How a server says that it does not have a model.
enum class TFakeModelErrors
{
    OpenAI, // 404 {"error":{"message":"The model `x` does not exist","code":"model_not_found"}}
    Ollama, // 404 {"error":"model \"x\" not found, try pulling it first"}
};

struct TFakeModelServer
{
    QByteArray Key; // empty: none asked for; else a request without it is refused (401)
    QStringList Models{QStringLiteral("llama3.2:latest"), QStringLiteral("mistral:7b")};
    TFakeModelErrors Errors = TFakeModelErrors::Ollama;
    int PieceSize = 5; // characters of the translation per event
    int PieceMs = 0;   // between events
};

// POST .../chat/completions ({"model", "messages", "stream"}) and GET .../models under any
// path (Ollama's is /v1); anything else 404 "404 page not found" (Ollama's words).
TFakeRoute ModelServerRoute(const TFakeModelServer& server = {});

// The events of a streamed answer with these pieces of text, [DONE] after them unless done is
// false; each event is a piece of the reply (TFakeReply::Pieces), sent chunked.
TFakeReply ModelServerStream(const QStringList& pieces, bool done = true);

// A refusal in OpenAI's shape ({"error":{"message","type","code"}}) and in Ollama's
// ({"error": "..."}).
TFakeReply ModelServerError(int status, const QString& message, const QString& code = {});
TFakeReply OllamaError(int status, const QString& message);

// One event of a stream: "data: <json>\n\n".
QByteArray ModelServerEvent(const QByteArray& json);
