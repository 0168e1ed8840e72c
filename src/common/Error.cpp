/*
 * The program's own errors give back their message unchanged; any other exception's what() is
 * decoded as local 8-bit.
 */
#include "Error.h"

QString ErrorMessageText(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const ERavozuvError*>(&error))
        return own->Message();
    return QString::fromLocal8Bit(error.what());
}
