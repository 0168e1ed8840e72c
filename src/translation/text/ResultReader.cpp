/*
 * Reads the translation service's JSON answer. Both readers parse the text as JSON and hand it to
 * CollectSentences, which joins each sentence's "trans" string. ParseTranslation reports problems
 * as fixed message texts. ReadSentences first checks that the bytes are UTF-8 and returns a typed
 * failure with a detail for each way the body can fail.
 */
#include "ResultReader.h"

#include "HttpClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringDecoder>

namespace {

// The translated text of an answer already known to be JSON; false when it is not the shape
// the service sends (no "sentences" array of objects, or a "trans" that is not text).
bool CollectSentences(const QJsonDocument& document, QString& text)
{
    if (!document.isObject())
        return false;
    const QJsonObject root = document.object();
    const auto sentences = root.constFind(QLatin1String("sentences"));
    if (sentences == root.constEnd() || !sentences->isArray())
        return false;
    // One element that is not an object rejects the whole answer, even after earlier sentences
    // were joined.
    for (const QJsonValue& element : sentences->toArray()) {
        if (!element.isObject())
            return false;
        // Sentences that only carry a transliteration have no "trans": they add nothing.
        const QJsonValue trans = element.toObject().value(QLatin1String("trans"));
        if (trans.isUndefined() || trans.isNull())
            continue;
        if (!trans.isString())
            return false;
        // The pieces carry their own spacing, so nothing is put between them.
        text += trans.toString();
    }
    return true;
}

} // namespace

void ParseTranslation(const QString& answer, QString& translatedText, QString& errorText)
{
    translatedText.clear();
    errorText.clear();
    try {
        QString copy = answer;
        // The replaced text is the JSON escape, a backslash with r and with n. After parsing, the
        // string holds the literal "<br>" instead of a carriage return and line feed.
        copy.replace(QLatin1String("\\r\\n"), QLatin1String("<br>"));
        // The check compares the unaltered answer, so the closed-connection message is recognized
        // exactly.
        if (answer == HttpMessages::ClosedGracefully) {
            errorText = ResultMessages::ConnectionClosed;
            return;
        }
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(copy.toUtf8(), &parseError);
        QString text;
        // An answer that parses but lacks the expected shape gets the same message as one that
        // does not parse.
        if (parseError.error != QJsonParseError::NoError || !CollectSentences(document, text)) {
            errorText = ResultMessages::ParseFailed;
            return;
        }
        translatedText = text;
    } catch (const std::exception&) {
        translatedText.clear();
        errorText = ResultMessages::ParseFailed;
    }
}

TTranslationResult ReadSentences(const QByteArray& body, bool designedLineBreaks)
{
    TTranslationFailure unreadable;
    unreadable.Kind = TFailureKind::Unreadable;
    try {
        // QStringDecoder flags malformed UTF-8 through hasError instead of failing.
        QStringDecoder decoder(QStringDecoder::Utf8);
        QString answer = decoder.decode(body);
        if (decoder.hasError()) {
            unreadable.Detail = QStringLiteral("The answer is not well-formed UTF-8.");
            return TTranslationResult::Failed(unreadable);
        }
        if (designedLineBreaks)
            answer.replace(QLatin1String("\\r\\n"), QLatin1String("<br>"));
        QJsonParseError parseError;
        // The decoded text is encoded back to UTF-8 because the line-break replacement works on
        // text, not on bytes.
        const QJsonDocument document = QJsonDocument::fromJson(answer.toUtf8(), &parseError);
        QString text;
        if (parseError.error != QJsonParseError::NoError) {
            // The parser's offset points into the re-encoded text, which differs from the body
            // only where the line-break replacement applied.
            unreadable.Detail = QStringLiteral("The answer is not JSON: %1 at offset %2.")
                                    .arg(parseError.errorString())
                                    .arg(parseError.offset);
            return TTranslationResult::Failed(unreadable);
        }
        if (!CollectSentences(document, text)) {
            unreadable.Detail = QStringLiteral("The answer holds no translated sentences.");
            return TTranslationResult::Failed(unreadable);
        }
        return TTranslationResult::Success(text);
    } catch (const std::exception& error) {
        // Any standard exception from inside the block becomes an Unreadable result, so no
        // exception leaves the function.
        unreadable.Detail = QString::fromLocal8Bit(error.what());
        return TTranslationResult::Failed(unreadable);
    }
}
