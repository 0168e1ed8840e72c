#pragma once

// An answer as the HTTP client hands it to an engine, for the tests of an engine's reader:
// status, the fake's status line, body.

#include "FakeJsonServices.h"
#include "HttpTypes.h"

inline THttpAnswer FakeAnswer(int status, const QByteArray& body)
{
    THttpAnswer answer;
    answer.Status = status;
    answer.StatusLine = "HTTP/1.1 " + QByteArray::number(status) + ' ' + FakeReasonOf(status);
    answer.Body = body;
    return answer;
}
