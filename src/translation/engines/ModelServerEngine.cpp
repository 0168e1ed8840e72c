#include "ModelServerEngine.h"

#include "LibreTranslateEngine.h"
#include "TranslationText.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringDecoder>

namespace {

TEngineReading Unreadable(const QString& detail)
{
    TTranslationFailure failure;
    failure.Kind = TFailureKind::Unreadable;
    failure.Detail = detail;
    return TEngineReading::Failed(failure);
}

// The words of an error object: {"error":{"message":...}}, {"error":"..."} or {"message":...}.
QString ErrorText(const QJsonObject& object)
{
    const QJsonValue error = object.value(QLatin1String("error"));
    if (error.isString())
        return error.toString();
    const QJsonValue message = error.isObject() ? error.toObject().value(QLatin1String("message"))
                                                : object.value(QLatin1String("message"));
    return message.toString();
}

// Whether an error is about a model the server does not have.
bool IsAboutMissingModel(const QJsonObject& object)
{
    const QJsonValue error = object.value(QLatin1String("error"));
    if (error.toObject().value(QLatin1String("code")).toString() ==
        QLatin1String("model_not_found"))
        return true;
    const QString text = ErrorText(object);
    if (!text.contains(QLatin1String("model"), Qt::CaseInsensitive))
        return false;
    for (const char* words : {"not found", "does not exist", "not exist", "no such", "unknown"}) {
        if (text.contains(QLatin1String(words), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString LanguageName(const QString& code)
{
    if (code.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("English");
    if (code.compare(QLatin1String("fr"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("French");
    return code;
}

// What the first choice of an answer holds under its part ("delta" of an event, "message" of a
// whole answer): its "content".
QJsonValue FirstContent(const QJsonObject& answer, QLatin1String part)
{
    return answer.value(QLatin1String("choices"))
        .toArray()
        .at(0)
        .toObject()
        .value(part)
        .toObject()
        .value(QLatin1String("content"));
}

// Takes in the data of one event; false when no event after it is to be read ([DONE], an
// error, or one that cannot be read).
bool TakeEvent(const QString& data, TModelStream& stream)
{
    if (data.trimmed() == QLatin1String("[DONE]")) {
        stream.Done = true;
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        stream.Problem = QStringLiteral("An event of the answer is not a JSON object.");
        return false;
    }
    const QJsonObject event = document.object();
    if (event.contains(QLatin1String("error"))) {
        stream.Error = ErrorText(event);
        return false;
    }
    // null or missing in the first and last events
    stream.Text += FirstContent(event, QLatin1String("delta")).toString();
    return true;
}

// A server that does not stream answers with one JSON object.
TModelStream ReadWholeAnswer(const QByteArray& body)
{
    TModelStream stream;
    QJsonDocument document;
    TTranslationFailure failure;
    if (!ReadJsonBody(body, document, failure)) {
        stream.Problem = failure.Detail;
        return stream;
    }
    const QJsonObject object = document.object();
    if (object.contains(QLatin1String("error"))) {
        stream.Error = ErrorText(object);
        return stream;
    }
    const QJsonValue content = FirstContent(object, QLatin1String("message"));
    if (!content.isString()) {
        stream.Problem = QStringLiteral("The answer holds no translation.");
        return stream;
    }
    stream.Text = content.toString();
    stream.Done = true;
    return stream;
}

// The model's text as a translation: a leading block of its reasoning ("<think>…</think>")
// and the blanks around it left out.
QString Translation(const QString& text)
{
    static const QLatin1String open("<think>"), close("</think>");
    QString translation = TrimControlCharacters(text);
    if (translation.startsWith(open)) {
        const qsizetype end = translation.indexOf(close);
        if (end >= 0)
            translation = TrimControlCharacters(translation.mid(end + close.size()));
    }
    return translation;
}

TEngineReading ReadAnswer(const THttpAnswer& answer, int chunkCount)
{
    if (answer.Failure) {
        TTranslationFailure failure = *answer.Failure;
        if (answer.Cut) {
            failure.Kind = TFailureKind::Closed;
            failure.Detail = QStringLiteral("The answer stopped before its end: ") + failure.Detail;
        }
        return TEngineReading::Failed(failure);
    }
    if (!answer.IsSuccess())
        return TEngineReading::Failed(ModelServerRefusal(answer));
    const TModelStream stream = ReadModelStream(answer.Body);
    if (!stream.Problem.isEmpty())
        return Unreadable(stream.Problem);
    if (stream.Error) {
        TTranslationFailure failure;
        failure.Kind = TFailureKind::ServerError;
        failure.Reason = ServerText(*stream.Error);
        failure.Detail = QStringLiteral("The server reported an error in its answer.");
        return TEngineReading::Failed(failure);
    }
    if (!stream.Done) {
        TTranslationFailure failure;
        failure.Kind = TFailureKind::Closed;
        failure.Detail = QStringLiteral("The answer stopped before its end ([DONE]).");
        return TEngineReading::Failed(failure);
    }
    if (chunkCount != 1)
        return Unreadable(
            QStringLiteral("The answer holds 1 translation for %1 texts.").arg(chunkCount));
    return TEngineReading::Translated({Translation(stream.Text)}); // exactly as the model wrote it
}

} // namespace

TModelServerOptions ModelServerOptionsFrom(const TEngineSettings& settings)
{
    TModelServerOptions options;
    if (!settings.ModelServerAddress.trimmed().isEmpty())
        options.Address = settings.ModelServerAddress.trimmed();
    options.Model = settings.ModelName.trimmed();
    options.Key = settings.ModelServerKey.trimmed();
    return options;
}

TModelStream ReadModelStream(const QByteArray& body)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(body);
    TModelStream stream;
    if (decoder.hasError()) {
        stream.Problem = QStringLiteral("The answer is not well-formed UTF-8.");
        return stream;
    }
    if (TrimControlCharacters(text).startsWith(QLatin1Char('{')))
        return ReadWholeAnswer(body);
    // Lines end in CR LF, LF or CR; a blank line ends an event; "data:" lines make its data
    // (joined by line feeds); other fields and comments (":") are not read.
    QString data;
    bool hasData = false;
    bool anyData = false;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = at;
        while (end < text.size() && text[end] != QLatin1Char('\n') &&
               text[end] != QLatin1Char('\r'))
            ++end;
        const QStringView line = QStringView(text).mid(at, end - at);
        const bool lastLine = end == text.size();
        at = end + ((end + 1 < text.size() && text[end] == QLatin1Char('\r') &&
                     text[end + 1] == QLatin1Char('\n'))
                        ? 2
                        : 1);
        if (line.isEmpty()) {
            if (hasData && !TakeEvent(data, stream))
                return stream;
            data.clear();
            hasData = false;
            continue;
        }
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon == 0 || line.left(colon < 0 ? line.size() : colon) != QLatin1String("data"))
            continue;
        QStringView value = colon < 0 ? QStringView() : line.mid(colon + 1);
        if (value.startsWith(QLatin1Char(' ')))
            value = value.mid(1);
        if (hasData)
            data += QLatin1Char('\n');
        data += value;
        hasData = anyData = true;
        if (lastLine)
            break;
    }
    if (!anyData) {
        stream.Problem = QStringLiteral("The answer is not a stream of events.");
        return stream;
    }
    // An event the body ends in without its blank line counts when it is [DONE] or whole; a
    // piece of an event is where the answer was cut.
    if (hasData && (data.trimmed() == QLatin1String("[DONE]") ||
                    QJsonDocument::fromJson(data.toUtf8()).isObject()))
        TakeEvent(data, stream);
    return stream;
}

QString TranslationInstruction(const TLanguagePair& languages)
{
    return QStringLiteral("Translate the user's text from %1 into %2. Reply with the translation "
                          "only: keep its line breaks, and add nothing (no note, no quotation "
                          "marks, no explanation).")
        .arg(LanguageName(languages.Source), LanguageName(languages.Target));
}

TModelServerEngine::TModelServerEngine(TModelServerOptions options)
    : FOptions(std::move(options)), FBaseUrl(ServerBaseUrl(FOptions.Address))
{}

QString TModelServerEngine::Id() const
{
    return EngineIds::ModelServer;
}

TChunkLimit TModelServerEngine::ChunkLimit(const TLanguagePair&) const
{
    return TChunkLimit::Characters(ModelServerService::MaxCharacters);
}

int TModelServerEngine::MaxInFlight() const
{
    return ModelServerService::MaxInFlight;
}

QList<THttpHeader> TModelServerEngine::Headers(const QByteArray& accept) const
{
    QList<THttpHeader> headers{
        {"Host", HostHeaderOf(FBaseUrl)},
        {"User-Agent", ProgramAgent()},
        {"Accept", accept},
    };
    if (!FOptions.Key.isEmpty())
        headers.append(THttpHeader{"Authorization", "Bearer " + FOptions.Key.toUtf8()});
    return headers;
}

THttpRequest TModelServerEngine::Request(const QStringList& chunks, const TLanguagePair& languages,
                                         int) const
{
    THttpRequest request;
    request.Method = THttpMethod::Post;
    request.Url = FBaseUrl + ModelServerService::CompletionsPath;
    request.Headers = Headers("text/event-stream");
    request.Headers.append(THttpHeader{"Content-Type", "application/json"});
    QString text = chunks.join(QLatin1Char('\n'));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")); // models read line feeds alone
    request.Body = "{\"model\":" + JsonQuoted(FOptions.Model) +
                   ",\"messages\":[{\"role\":\"system\",\"content\":" +
                   JsonQuoted(TranslationInstruction(languages)) +
                   "},{\"role\":\"user\",\"content\":" + JsonQuoted(text) +
                   "}],\"temperature\":0,\"stream\":true}";
    request.FreshConnection = false;
    request.Streamed = true;
    return request;
}

TEngineReading TModelServerEngine::Read(const THttpAnswer& answer, int chunkCount, int) const
{
    TEngineReading reading = ReadAnswer(answer, chunkCount);
    if (reading.Failure)
        reading.Failure = Shown(*reading.Failure);
    return reading;
}

TTranslationFailure TModelServerEngine::Shown(TTranslationFailure failure) const
{
    failure = WithoutSecrets(failure, Secrets());
    failure.ServerAddress = ShownServerAddress(FBaseUrl);
    return failure;
}

std::optional<TTranslationFailure> TModelServerEngine::AddressProblem() const
{
    if (!FBaseUrl.isEmpty())
        return std::nullopt;
    TTranslationFailure failure;
    failure.Kind = TFailureKind::Misconfigured;
    failure.Detail =
        QStringLiteral("The model server address is not an http:// or https:// address.");
    return failure;
}

std::optional<TTranslationFailure> TModelServerEngine::SettingsProblem() const
{
    if (auto problem = AddressProblem())
        return problem;
    if (!FOptions.Model.isEmpty())
        return std::nullopt;
    TTranslationFailure failure;
    failure.Kind = TFailureKind::Misconfigured;
    failure.Detail = QStringLiteral("No model is named.");
    return Shown(failure);
}

TTranslationFailure ModelServerRefusal(const THttpAnswer& answer)
{
    TTranslationFailure failure = FailureFromStatus(answer.Status, answer.StatusLine, {});
    QJsonDocument document;
    TTranslationFailure unused;
    const QJsonObject error =
        ReadJsonBody(answer.Body, document, unused) ? document.object() : QJsonObject();
    if (answer.Status == 401 || answer.Status == 403)
        failure.Kind = TFailureKind::KeyRefused;
    else if ((answer.Status == 404 || answer.Status == 400) && IsAboutMissingModel(error))
        failure.Kind = TFailureKind::ModelNotFound;
    const QString words = ServerText(ErrorText(error));
    if (!words.isEmpty())
        failure.Reason = words;
    return failure;
}

QStringList TModelServerEngine::Secrets() const
{
    // The key, and credentials inside the address, as for a LibreTranslate server.
    return LibreTranslateSecrets(TLibreTranslateOptions{FOptions.Address, FOptions.Key});
}
