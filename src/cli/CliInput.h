#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// The most text the command reads: the same bound as a file opened in the source pane.
constexpr qint64 MaxInputSize = 16 * 1024 * 1024;

// The text to translate, or why it cannot be had (Error set: a message naming the input).
struct TCliInput
{
    QString Text;
    QString Error;
    bool Ok() const { return Error.isEmpty(); }
};

// Decodes the bytes of an input as the Open command decodes a text file; line breaks become
// "\n". `name` names the input in the message of a failure.
TCliInput DecodeInput(const QByteArray& bytes, const QString& name);

// Reads and decodes a whole input (a file, standard input), refusing one over MaxInputSize.
TCliInput ReadInput(QIODevice& device, const QString& name);

// Reads and decodes a file; "-" is standard input. The file is opened by nativeName, its name
// as the system has it (empty: fileName in UTF-8); fileName names it in messages.
TCliInput ReadInputFile(const QString& fileName, const QByteArray& nativeName = {});

// An argument as text: UTF-8 when its bytes are valid UTF-8, else Windows-1252, as a file's
// text is read.
QString DecodeArgument(const QByteArray& bytes);
// Reads and decodes standard input.
TCliInput ReadStandardInput();
