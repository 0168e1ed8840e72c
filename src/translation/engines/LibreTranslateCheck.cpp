#include "LibreTranslateCheck.h"

#include "JsonService.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

TServerLanguagesCheck Failed(TTranslationFailure failure)
{
    TServerLanguagesCheck check;
    check.Failure = std::move(failure);
    return check;
}

TServerLanguagesCheck Unreadable(const QString& detail)
{
    TTranslationFailure failure;
    failure.Kind = TFailureKind::Unreadable;
    failure.Detail = detail;
    return Failed(failure);
}

// "en", "EN", "en-GB" all name English.
bool Names(const QString& code, QLatin1String language)
{
    return code.section(QLatin1Char('-'), 0, 0).compare(language, Qt::CaseInsensitive) == 0;
}

bool AnyNames(const QStringList& codes, QLatin1String language)
{
    for (const QString& code : codes) {
        if (Names(code, language))
            return true;
    }
    return false;
}

} // namespace

TServerLanguagesCheck ReadServerLanguages(const THttpAnswer& answer, const QStringList& secrets)
{
    QJsonDocument document;
    const auto refusal = [&secrets](const THttpAnswer& refused) {
        return LibreTranslateRefusal(refused, secrets);
    };
    if (const auto failure = ReadJsonAnswer(answer, refusal, document))
        return Failed(*failure);
    if (!document.isArray())
        return Unreadable(QStringLiteral("The answer holds no list of languages."));
    TServerLanguagesCheck check;
    TServerLanguages& languages = check.Languages;
    QList<QStringList> targets; // per code; empty when the server does not say
    bool listsTargets = false;
    for (const QJsonValue& element : document.array()) {
        const QJsonObject language = element.toObject();
        const QJsonValue code = language.value(QLatin1String("code"));
        if (!code.isString())
            return Unreadable(QStringLiteral("A language in the answer has no code."));
        QStringList to;
        const QJsonValue listed = language.value(QLatin1String("targets"));
        if (listed.isArray()) {
            listsTargets = true;
            for (const QJsonValue& target : listed.toArray())
                to.append(target.toString());
        }
        languages.Codes.append(code.toString());
        targets.append(to);
    }
    for (qsizetype i = 0; i < languages.Codes.size(); ++i) {
        const QStringList& to = listsTargets ? targets[i] : languages.Codes;
        if (Names(languages.Codes[i], QLatin1String("en")) && AnyNames(to, QLatin1String("fr")))
            languages.EnglishToFrench = true;
        if (Names(languages.Codes[i], QLatin1String("fr")) && AnyNames(to, QLatin1String("en")))
            languages.FrenchToEnglish = true;
    }
    return check;
}

TServerLanguagesCheck CheckServerLanguages(THttpClient& http, const TLibreTranslateOptions& options)
{
    const TLibreTranslateEngine engine(options);
    if (auto problem = engine.SettingsProblem())
        return Failed(*problem);
    THttpRequest request;
    request.Url = engine.BaseUrl() + LibreTranslateService::LanguagesPath;
    request.Headers = LibreTranslateHeaders(engine.BaseUrl());
    request.FreshConnection = false;
    try {
        const QStringList secrets = LibreTranslateSecrets(options);
        TServerLanguagesCheck check = ReadServerLanguages(http.Send(request), secrets);
        if (check.Failure)
            check.Failure =
                WithoutSecrets(*check.Failure, secrets + QStringList{http.Proxy.Password});
        return check;
    } catch (const std::exception& error) {
        TTranslationFailure failure;
        failure.Kind = TFailureKind::Unreadable;
        failure.Detail = QString::fromLocal8Bit(error.what());
        return Failed(failure);
    }
}
