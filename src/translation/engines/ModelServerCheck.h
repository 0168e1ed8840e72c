#pragma once

#include "HttpClient.h"
#include "ModelServerEngine.h"

#include <QStringList>
#include <optional>

// The models a model server offers, as GET {address}/models tells:
// {"object":"list","data":[{"id":"llama3.2:latest",…},…]}; or why they could not be asked for.
struct TModelListCheck
{
    std::optional<TTranslationFailure> Failure;
    QStringList Models; // as the server lists them, each once

    bool Ok() const { return !Failure.has_value(); }
};

// Reads an answer to GET /models; a refusal is read as a translation's would be.
TModelListCheck ReadModelList(const THttpAnswer& answer);

// Asks the server at the options' address which models it has: one GET over the client (Busy
// while the client waits for another request). No model needs to be named yet; an address that
// cannot work gives Misconfigured, and nothing goes out. Never throws.
TModelListCheck CheckModelServer(THttpClient& http, const TModelServerOptions& options);
