#include "ModelServerCheck.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

TModelListCheck Failed(TTranslationFailure failure)
{
    TModelListCheck check;
    check.Failure = std::move(failure);
    return check;
}

} // namespace

TModelListCheck ReadModelList(const THttpAnswer& answer)
{
    QJsonDocument document;
    if (const auto failure = ReadJsonAnswer(answer, ModelServerRefusal, document))
        return Failed(*failure);
    const QJsonValue data = document.object().value(QLatin1String("data"));
    if (!data.isArray()) {
        TTranslationFailure failure;
        failure.Kind = TFailureKind::Unreadable;
        failure.Detail = QStringLiteral("The answer holds no list of models.");
        return Failed(failure);
    }
    TModelListCheck check;
    for (const QJsonValue& model : data.toArray()) {
        const QString id = ServerText(model.toObject().value(QLatin1String("id")).toString());
        if (!id.isEmpty() && !check.Models.contains(id))
            check.Models.append(id);
    }
    return check;
}

TModelListCheck CheckModelServer(THttpClient& http, const TModelServerOptions& options)
{
    const TModelServerEngine engine(options);
    if (auto problem = engine.AddressProblem())
        return Failed(*problem);
    THttpRequest request;
    request.Url = engine.BaseUrl() + ModelServerService::ModelsPath;
    request.Headers = engine.Headers("application/json");
    request.FreshConnection = false;
    try {
        TModelListCheck check = ReadModelList(http.Send(request));
        if (check.Failure)
            check.Failure = engine.Shown(*check.Failure);
        return check;
    } catch (const std::exception& error) {
        TTranslationFailure failure;
        failure.Kind = TFailureKind::Unreadable;
        failure.Detail = QString::fromLocal8Bit(error.what());
        return Failed(engine.Shown(failure));
    }
}
