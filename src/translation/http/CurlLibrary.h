#pragma once

#include <QString>

// libcurl is opened at the first request rather than at start-up: with the TLS, Kerberos, LDAP
// and SSH libraries it brings, it would be two dozen libraries loaded and relocated before the
// window shows, about 5 MB of resident memory and a sixth of the start's work. The program calls
// libcurl's functions as usual; CurlLibrary.cpp defines them, each forwarding to the library
// opened on first use.

// Opens libcurl once; false, with the reason, when it cannot be opened (every forwarded
// function then fails as libcurl does when it cannot do its work).
bool LoadCurl(QString* error = nullptr);
