/*
 * Fake OpenAI-style chat-completion server. ModelServerRoute checks the bearer key, then
 * dispatches on method and path suffix. Completion checks the model and messages, translates the
 * second message with FakeTranslation, cuts it into PieceSize-character pieces and returns a
 * chunked event-stream reply. The fake service sends those pieces PieceMs apart. A missing model
 * is refused in the JSON shape chosen by TFakeModelServer::Errors.
 */
#include "FakeModelServer.h"

#include "FakeJsonServices.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Compact output keeps each event's JSON on one line. Indented JSON would carry newlines into the
// "data:" line and break the event framing.
QByteArray Json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

TFakeReply JsonReply(int status, const QJsonObject& object)
{
    TFakeReply reply = TFakeReply::Json(Json(object));
    reply.Status = status;
    reply.Reason = FakeReasonOf(status);
    return reply;
}

// finish_reason is JSON null on content events and "stop" on the closing event. The id is the same
// constant for every event.
QByteArray DeltaEvent(const QJsonObject& delta, const QJsonValue& finish = QJsonValue::Null)
{
    const QJsonObject choice{{QStringLiteral("index"), 0},
                             {QStringLiteral("delta"), delta},
                             {QStringLiteral("finish_reason"), finish}};
    return ModelServerEvent(
        Json({{QStringLiteral("id"), QStringLiteral("chatcmpl-7")},
              {QStringLiteral("object"), QStringLiteral("chat.completion.chunk")},
              {QStringLiteral("choices"), QJsonArray{choice}}}));
}

TFakeReply MissingModel(const TFakeModelServer& server, const QString& model)
{
    if (server.Errors == TFakeModelErrors::Ollama)
        return OllamaError(
            404, QStringLiteral("model \"%1\" not found, try pulling it first").arg(model));
    return ModelServerError(404, QStringLiteral("The model `%1` does not exist.").arg(model),
                            QStringLiteral("model_not_found"));
}

TFakeReply Completion(const TFakeModelServer& server, const QByteArray& request)
{
    const QJsonObject body = FakeRequest::JsonBody(request);
    const QString model = body.value(QLatin1String("model")).toString();
    // The match is exact, tag included: "llama3.2" does not match "llama3.2:latest".
    if (!server.Models.contains(model))
        return MissingModel(server, model);
    const QJsonArray messages = body.value(QLatin1String("messages")).toArray();
    // Needs exactly two messages and "stream": true. A missing or false stream gets 400 too,
    // because no non-streamed answer exists.
    if (messages.size() != 2 || body.value(QLatin1String("stream")) != QJsonValue(true))
        return ModelServerError(400, QStringLiteral("expected a system and a user message"));
    // Only messages[1]'s content is translated. The first message is never read.
    const QString translation =
        FakeTranslation(messages[1].toObject().value(QLatin1String("content")).toString());
    QStringList pieces;
    // Cuts in UTF-16 units: with PieceSize 5, "BONJOUR" becomes "BONJO" and "UR". An empty
    // translation yields no pieces, and the stream then holds only the role and stop events.
    for (qsizetype at = 0; at < translation.size(); at += server.PieceSize)
        pieces.append(translation.mid(at, server.PieceSize));
    TFakeReply reply = ModelServerStream(pieces);
    // The delay between pieces is applied by the fake service when it sends the reply, not here.
    reply.PieceMs = server.PieceMs;
    return reply;
}

TFakeReply ModelList(const TFakeModelServer& server)
{
    QJsonArray data;
    // Listed in the order of server.Models.
    for (const QString& model : server.Models)
        data.append(QJsonObject{{QStringLiteral("id"), model},
                                {QStringLiteral("object"), QStringLiteral("model")},
                                {QStringLiteral("owned_by"), QStringLiteral("library")}});
    return JsonReply(
        200, {{QStringLiteral("object"), QStringLiteral("list")}, {QStringLiteral("data"), data}});
}

} // namespace

QByteArray ModelServerEvent(const QByteArray& json)
{
    // The blank line after the data line ends the event. The same framing wraps the literal [DONE]
    // marker.
    return "data: " + json + "\n\n";
}

// The first event carries the role with empty content, as a real stream opens. The body stays
// empty, so only Pieces are sent, each as its own chunk.
TFakeReply ModelServerStream(const QStringList& pieces, bool done)
{
    TFakeReply reply;
    reply.WithHeader("Content-Type", "text/event-stream");
    reply.Chunked = true;
    reply.Pieces.append(DeltaEvent({{QStringLiteral("role"), QStringLiteral("assistant")},
                                    {QStringLiteral("content"), QString()}}));
    for (const QString& piece : pieces)
        reply.Pieces.append(DeltaEvent({{QStringLiteral("role"), QStringLiteral("assistant")},
                                        {QStringLiteral("content"), piece}}));
    // Without done there is neither a stop event nor [DONE]. The chunked body is still ended by
    // the fake service unless the reply is cut or stalled.
    if (done) {
        reply.Pieces.append(DeltaEvent({}, QStringLiteral("stop")));
        reply.Pieces.append(ModelServerEvent("[DONE]"));
    }
    return reply;
}

TFakeReply ModelServerError(int status, const QString& message, const QString& code)
{
    QJsonObject error{{QStringLiteral("message"), message},
                      {QStringLiteral("type"), QStringLiteral("invalid_request_error")}};
    // An empty code is sent as JSON null, not as an empty string.
    error.insert(QStringLiteral("code"), code.isEmpty() ? QJsonValue() : QJsonValue(code));
    return JsonReply(status, {{QStringLiteral("error"), error}});
}

TFakeReply OllamaError(int status, const QString& message)
{
    return JsonReply(status, {{QStringLiteral("error"), message}});
}

TFakeRoute ModelServerRoute(const TFakeModelServer& server)
{
    return [server](const QByteArray& request) {
        // The key is checked before routing, so with a Key set even unknown paths answer 401
        // rather than 404.
        if (!server.Key.isEmpty() &&
            FakeRequest::Header(request, "Authorization") != "Bearer " + server.Key)
            return ModelServerError(401, QStringLiteral("Incorrect API key provided."),
                                    QStringLiteral("invalid_api_key"));
        const QByteArray method = FakeRequest::Method(request);
        const QByteArray path = FakeRequest::Path(request);
        // Matches on suffix, so /v1/chat/completions and any other prefix reach the same handler.
        // The query string has already been stripped by Path().
        if (method == "POST" && path.endsWith("/chat/completions"))
            return Completion(server, request);
        if (method == "GET" && path.endsWith("/models"))
            return ModelList(server);
        TFakeReply notFound = TFakeReply::WithStatus(404, "Not Found", "404 page not found");
        return notFound.WithHeader("Content-Type", "text/plain");
    };
}
