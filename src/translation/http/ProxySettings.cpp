/*
 * Applies the proxy parameters to an HTTP client before a request, clearing the proxy or copying
 * each field in turn.
 */
#include "ProxySettings.h"

#include "Error.h"
#include "IntegerText.h"
#include "Params.h"

void ApplyProxySettings(THttpClient& http, const TParams& params)
{
    // A default-constructed TProxySettings drops the server, port and credentials together.
    if (params.NoProxy) {
        http.Proxy = TProxySettings();
        return;
    }
    http.Proxy.Server = params.ProxyAddress;
    std::int32_t port = 0;
    if (!TryParseInteger(params.ProxyPort, port))
        throw ERavozuvError(
            QStringLiteral("'%1' is not a valid integer value").arg(params.ProxyPort));
    http.Proxy.Port = port;
    http.Proxy.UserName = params.ProxyUserName;
    http.Proxy.Password = params.ProxyPassword;
}
