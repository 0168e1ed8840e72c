/*
 * Prepares a THttpClient for the classic translation request and sends one GET through it, folding
 * every outcome (answer, failure or exception) into the returned string.
 */
#include "ServiceClient.h"

#include "ClassicRequest.h"

#include <QStringDecoder>

void PrepareRequestHeaders(THttpClient& http)
{
    http.ResetRequest();
    http.RequestHeaders = ClassicHeaderProfile(http.BaseUrl());
    http.HttpVersion = THttpVersion::Http11;
}

QString RequestTranslation(THttpClient& http, const QString& text, const QString& sourceLang,
                           const QString& targetLang)
{
    try {
        const THttpResult result =
            http.Get(TranslationUrl(http.BaseUrl(), text, sourceLang, targetLang));
        if (!result.Ok)
            return result.ErrorMessage;
        // hasError reports malformed UTF-8 anywhere in the body, so one bad sequence empties the
        // whole answer.
        QStringDecoder decoder(QStringDecoder::Utf8);
        QString answer = decoder.decode(result.Body);
        if (decoder.hasError())
            return QString();
        return answer;
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    }
}
