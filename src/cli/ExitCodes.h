#pragma once

// The exit status of the command, by what happened. Scripts rely on these numbers: they are
// documented in --help and in the manual page.
enum TExitCode : int
{
    ExitSuccess = 0,
    ExitUsage = 2,       // unknown option, bad value, unusable settings
    ExitUnreachable = 3, // the service cannot be reached or did not answer in time
    ExitRefused = 4,     // refused, rate limited, key refused or quota used up
    ExitBadAnswer = 5,   // unreadable answer, server error, any other failed answer
    ExitBadInput = 6,    // the input cannot be read, or is not text
    ExitUnwritable = 7,  // standard output cannot be written (a full disk, a closed stream)
    ExitInterrupted = 130,
};
