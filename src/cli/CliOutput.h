#pragma once

#include <QString>

// Standard output and error of the command, written with care: a failed write is seen, and a
// stream that was closed when the command started stays closed to its output.

// Puts /dev/null in the place of standard streams that are closed, so that no file or socket
// the command opens later takes their number (and receives the translation); remembers that
// standard output was closed. Call first thing in main.
void ReserveStandardStreams();

// Writes the text to standard output in UTF-8 and flushes it: an empty text, or why it could
// not be written whole ("No space left on device", "it is closed").
QString WriteOutput(const QString& text);

// Writes the text to standard error in UTF-8; a failure there has nowhere to be told.
void WriteError(const QString& text);
