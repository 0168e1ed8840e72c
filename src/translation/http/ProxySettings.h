#pragma once

#include "HttpClient.h"

struct TParams;

// Copies the proxy settings into the client. With NoProxy the client's proxy is cleared.
// Otherwise the server name, the port (an integer text), the user name and the password are
// set in that order; a port that is not an integer throws ERavozuvError("'<port>' is not a
// valid integer value") after the server name has been set, leaving the rest as it was.
void ApplyProxySettings(THttpClient& http, const TParams& params);
