#pragma once

#include <QString>
#include <stdexcept>

// The program's own error: a message meant for the user. Raised by the settings store, the
// proxy set-up and the busy animation; shown by the default error report when it leaves an
// event handler.
class ERavozuvError : public std::runtime_error
{
public:
    explicit ERavozuvError(const QString& message)
        : std::runtime_error(message.toStdString()), FMessage(message)
    {}
    const QString& Message() const noexcept { return FMessage; }

private:
    QString FMessage;
};

// Text of an error, whatever its type.
QString ErrorMessageText(const std::exception& error);
