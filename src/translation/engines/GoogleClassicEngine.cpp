/*
 * Sends the joined chunks as one GET URL. The chunk budget is therefore the URL limit minus the
 * URL built with an empty text, and each code point costs its UTF-8 bytes as they are encoded.
 * ReadGoogleAnswer checks a transport failure first, then the status, and only then reads the
 * sentences.
 */
#include "GoogleClassicEngine.h"

#include "ClassicRequest.h"
#include "ResultReader.h"

TTranslationResult ReadGoogleAnswer(const THttpAnswer& answer, TTextForm form)
{
    if (answer.Failure)
        return TTranslationResult::Failed(*answer.Failure);
    if (!answer.IsSuccess())
        return TTranslationResult::Failed(
            FailureFromStatus(answer.Status, answer.StatusLine, answer.Body));
    return ReadSentences(answer.Body, form == TTextForm::Designed);
}

TGoogleClassicEngine::TGoogleClassicEngine(QByteArray baseUrl) : FBaseUrl(std::move(baseUrl)) {}

QString TGoogleClassicEngine::Id() const
{
    return EngineIds::GoogleClassic;
}

namespace {

// What one byte of UTF-8 becomes in the URL (see UrlEncode).
qsizetype EncodedSize(unsigned char byte)
{
    return UrlEncode(QByteArray(1, char(byte))).size();
}

} // namespace

TChunkLimit TGoogleClassicEngine::ChunkLimit(const TLanguagePair& languages) const
{
    TChunkLimit limit;
    // The remaining budget is what the text itself may take up within MaxUrlBytes, once the base
    // URL, path and languages are counted.
    limit.Budget = MaxUrlBytes -
                   TranslationUrl(FBaseUrl, QString(), languages.Source, languages.Target).size();
    // ASCII costs what UrlEncode makes of it: 'a' costs 1, a blank costs 1 ('+') and ',' costs 3.
    // Longer code points cost 3 per UTF-8 byte: 'é' has 2 bytes and costs 6. A zero is charged 3,
    // not the 0 that UrlEncode gives it.
    limit.CostOf = [](char32_t c) -> qsizetype {
        if (c < 0x80)
            return c == 0 ? 3 : EncodedSize(static_cast<unsigned char>(c));
        if (c < 0x800)
            return 6;
        if (c < 0x10000)
            return 9;
        return 12;
    };
    return limit;
}

THttpRequest TGoogleClassicEngine::Request(const QStringList& chunks,
                                           const TLanguagePair& languages, int) const
{
    THttpRequest request;
    request.Url =
        TranslationUrl(FBaseUrl, chunks.join(QString()), languages.Source, languages.Target);
    request.Headers = ClassicHeaderProfile(FBaseUrl);
    request.FreshConnection = true;
    return request;
}

TEngineReading TGoogleClassicEngine::Read(const THttpAnswer& answer, int, int) const
{
    const TTranslationResult result = ReadGoogleAnswer(answer);
    if (!result.Ok())
        return TEngineReading::Failed(result.Failure());
    // Gives one text however many chunks were asked for; this matches the single-chunk batches.
    return TEngineReading::Translated({result.Text()});
}
