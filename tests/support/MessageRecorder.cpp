/*
 * Sorts each reported text into errors or messages by its kind while the recorder lives.
 */
#include "MessageRecorder.h"

MessageRecorder::MessageRecorder()
{
    SetMessageHandler([this](TMessageKind kind, const QString& text) {
        (kind == TMessageKind::Error ? errors : messages).append(text);
    });
}

MessageRecorder::~MessageRecorder()
{
    SetMessageHandler(nullptr);
}
