#pragma once

// The exit status of the command, by what happened. Scripts rely on these numbers: they are
// documented in --help and in the manual page.
enum TExitCode : int
{
    ExitSuccess = 0,
    ExitNotFound = 1,     // -d: the word is not in the dictionary
    ExitUsage = 2,        // unknown option, bad value, unusable settings
    ExitUnreachable = 3,  // the service cannot be reached or did not answer in time
    ExitRefused = 4,      // refused, rate limited, key refused, quota used up, no such model
    ExitBadAnswer = 5,    // unreadable answer, server error, any other failed answer
    ExitBadInput = 6,     // the input cannot be read, or is not text
    ExitUnwritable = 7,   // standard output cannot be written (a full disk, a closed stream)
    ExitNoDictionary = 8, // -d: no dictionary for the direction, or a damaged one
    ExitInterrupted = 130,
};
