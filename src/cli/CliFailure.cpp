/*
 * Turns a translation failure into the command's exit status and the message for standard error.
 * CauseTextOf gives a general cause and remedy for each failure kind. SettingRemedy replaces the
 * remedy for Misconfigured with one that names the setting at fault. FailureMessage then puts in
 * the model server's own wording where the general words would mislead. It fills in the server
 * address and adds the HTTP status, the service's reason, the remedy, and the detail on a line of
 * its own. ExitCodeOf groups the kinds into a few exit statuses.
 */
#include "CliFailure.h"

#include "Engine.h"
#include "TranslationText.h"

namespace {

// Two static texts: the cause, which in the model server's Unreachable text holds %s for the
// address, and the remedy, which may be empty.
struct TCauseText
{
    const char* Cause;
    const char* Remedy;
};

// Every enumerator has a case; the return after the switch covers a value outside the enumeration,
// such as one made by a cast.
TCauseText CauseTextOf(TFailureKind kind)
{
    switch (kind) {
    case TFailureKind::Unreachable:
        return {"The translation service cannot be reached",
                "Check the network connection and the [Connection] section of the settings "
                "file (-c FILE)."};
    case TFailureKind::TimedOut:
        return {"The translation service did not answer in time",
                "Try again later, or check the network connection and the [Connection] section "
                "of the settings file (-c FILE)."};
    case TFailureKind::Tls:
        return {"The secure connection to the translation service failed",
                "Check the system's date and certificates, and the [Connection] section of the "
                "settings file (-c FILE)."};
    case TFailureKind::Refused:
        return {"The service refused the request", "Choose another service with --engine."};
    case TFailureKind::KeyRefused:
        return {"The service refused the key it was given",
                "Check DeepLKey or ServerKey in the [Service] section of the settings file "
                "(-c FILE)."};
    case TFailureKind::QuotaExceeded:
        return {"The service's quota for the key is used up",
                "Wait until it is renewed, or choose another service with --engine."};
    case TFailureKind::RateLimited:
        return {"The service refused the request: too many requests",
                "Wait a while, or choose another service with --engine."};
    case TFailureKind::TooLong:
        return {"The service refused the text as too long", "Translate a shorter text."};
    case TFailureKind::ServerError:
        return {"The translation service failed", "Try again later."};
    case TFailureKind::BadStatus:
        return {"The translation service gave an unexpected answer",
                "Try again later, or choose another service with --engine."};
    case TFailureKind::Unreadable:
        return {"The service's answer is not a translation",
                "Try again later, or choose another service with --engine."};
    case TFailureKind::Closed:
        return {"The service closed the connection without an answer", "Try again later."};
    case TFailureKind::Cancelled:
        // An interruption needs no remedy; FailureMessage's trim then turns the trailing ". " into
        // a plain full stop.
        return {"The translation was interrupted", ""};
    case TFailureKind::Busy:
        return {"Another translation was under way", "Try again."};
    case TFailureKind::ModelNotFound:
        return {"The service does not have the model asked for",
                "Name one of its models: ModelName in the [Service] section of the settings file "
                "(-c FILE)."};
    case TFailureKind::Misconfigured:
        return {"The settings cannot work",
                "Correct the [Connection] and [Service] sections of the settings file "
                "(-c FILE), or choose another service with --engine."};
    }
    return {"The translation failed", ""};
}

// What to do about settings that cannot work, naming the setting at fault.
const char* SettingRemedy(TFailureSetting setting)
{
    // Unknown falls through to the general Misconfigured remedy below.
    switch (setting) {
    case TFailureSetting::DeepLKey:
        return "Set the DeepL key: DeepLKey in the [Service] section of the settings file "
               "(-c FILE).";
    case TFailureSetting::ServerAddress:
        return "Set the LibreTranslate server's http:// or https:// address: ServerAddress in the "
               "[Service] section of the settings file (-c FILE).";
    case TFailureSetting::ServiceAddress:
        return "Use a shorter service address in RAVOZUV_SERVICE_URL.";
    case TFailureSetting::Proxy:
        return "Correct the proxy: the [Connection] section of the settings file (-c FILE).";
    case TFailureSetting::Unknown:
        break;
    }
    return CauseTextOf(TFailureKind::Misconfigured).Remedy;
}

} // namespace

// Network trouble, refusals, bad answers, interruption and unusable settings each map to one
// status; Misconfigured counts as a usage error. A value outside the enumeration counts as a bad
// answer.
TExitCode ExitCodeOf(TFailureKind kind)
{
    switch (kind) {
    case TFailureKind::Unreachable:
    case TFailureKind::TimedOut:
    case TFailureKind::Tls:
        return ExitUnreachable;
    case TFailureKind::Refused:
    case TFailureKind::KeyRefused:
    case TFailureKind::QuotaExceeded:
    case TFailureKind::RateLimited:
    case TFailureKind::ModelNotFound:
        return ExitRefused;
    case TFailureKind::TooLong:
    case TFailureKind::ServerError:
    case TFailureKind::BadStatus:
    case TFailureKind::Unreadable:
    case TFailureKind::Closed:
    case TFailureKind::Busy:
        return ExitBadAnswer;
    case TFailureKind::Cancelled:
        return ExitInterrupted;
    case TFailureKind::Misconfigured:
        return ExitUsage;
    }
    return ExitBadAnswer;
}

QString FailureMessage(const TTranslationFailure& failure, const QString& engineId)
{
    // The general wording first; the model-server cases below may replace it.
    TCauseText text = CauseTextOf(failure.Kind);
    // Only for Misconfigured does the remedy name the setting at fault.
    const char* remedy =
        failure.Kind == TFailureKind::Misconfigured ? SettingRemedy(failure.Setting) : text.Remedy;
    // A model server is the user's own: nothing listening is a server not started.
    const bool modelServer = engineId.compare(EngineIds::ModelServer, Qt::CaseInsensitive) == 0;
    // For the model server, Unreachable, Misconfigured and Closed get texts of their own; its
    // other kinds keep the general ones.
    if (modelServer && failure.Kind == TFailureKind::Unreachable)
        text = {"No model server answers at %s",
                "Start it, for example with `ollama serve`, or check its address "
                "(ModelServerAddress in the settings)."};
    if (modelServer && failure.Kind == TFailureKind::Misconfigured)
        text = {"The model server settings cannot work",
                "Name the model (ModelName) and the server's http:// or https:// address "
                "(ModelServerAddress) in the settings."};
    if (modelServer && failure.Kind == TFailureKind::Closed)
        text = {"The model server's answer stopped before its end",
                "Translate again; if it happens again, read the server's log."};
    // For the model server the remedy always comes from text, so its Misconfigured remedy replaces
    // the setting-specific one.
    if (modelServer)
        remedy = text.Remedy;
    // E.g. RateLimited with status 429 and reason "Slow down" gives: The service refused the
    // request: too many requests (HTTP 429, "Slow down"). Wait a while, or choose another service
    // with --engine.
    QString message = QString::fromUtf8(text.Cause);
    // Only the model server's Unreachable cause holds %s; other causes pass through unchanged.
    message.replace(QLatin1String("%s"), failure.ServerAddress);
    // Control characters are removed and runs of white space are collapsed, so the service's words
    // stay on one line.
    const QString reason = WithoutControlCharacters(failure.Reason).simplified();
    // One pattern with the windowed program's: the service's own words quoted beside the status.
    if (failure.HttpStatus != 0)
        message += QStringLiteral(" (HTTP %1%2)")
                       .arg(failure.HttpStatus)
                       .arg(reason.isEmpty() ? QString()
                                             : QStringLiteral(", \"") + reason + QLatin1Char('"'));
    else if (!reason.isEmpty())
        message += QStringLiteral(": ") + reason;
    // The cause always ends in a full stop, followed by the remedy.
    message += QStringLiteral(". ") + QString::fromUtf8(remedy);
    // Removes the blank left after ". " when the remedy is empty.
    message = message.trimmed();
    // The detail goes on a second line, cleaned like the reason.
    if (!failure.Detail.isEmpty())
        message +=
            QStringLiteral("\nDetail: ") + WithoutControlCharacters(failure.Detail).simplified();
    return message;
}
