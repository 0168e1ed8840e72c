#pragma once

#include "HttpClient.h"
#include "LibreTranslateEngine.h"

#include <QStringList>
#include <optional>

// What a LibreTranslate server offers, as GET {address}/languages tells:
// [{"code":"en","name":"English","targets":["fr",…]}, …]. A server too old to list "targets"
// translates between every pair of its languages.
struct TServerLanguages
{
    QStringList Codes; // as the server lists them
    bool EnglishToFrench = false;
    bool FrenchToEnglish = false;

    bool OffersEnglishFrench() const { return EnglishToFrench && FrenchToEnglish; }
};

// The server's languages, or why they could not be asked for.
struct TServerLanguagesCheck
{
    std::optional<TTranslationFailure> Failure;
    TServerLanguages Languages;

    bool Ok() const { return !Failure.has_value(); }
};

// Reads an answer to GET /languages; a refusal is read as a translation's would be.
TServerLanguagesCheck ReadServerLanguages(const THttpAnswer& answer,
                                          const QStringList& secrets = {});

// Asks the server at the options' address which languages it offers: one GET over the client
// (Busy while the client waits for another request). Settings that cannot work give
// Misconfigured, and nothing goes out. Never throws.
TServerLanguagesCheck CheckServerLanguages(THttpClient& http,
                                           const TLibreTranslateOptions& options);
