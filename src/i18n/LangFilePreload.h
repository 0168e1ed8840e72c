#pragma once

#include <QString>
#include <thread>

// Reads and parses a language file on a thread of its own while the program starts: the window's
// language components then find it parsed, since TLangFile::Load keeps the last file it parsed.
// A file that changed meanwhile, or another file chosen after all, is simply read again; so is
// one the thread failed to read. Waits for the thread when destroyed.
class TLangFilePreload
{
public:
    explicit TLangFilePreload(const QString& path);
    ~TLangFilePreload();
    TLangFilePreload(const TLangFilePreload&) = delete;
    TLangFilePreload& operator=(const TLangFilePreload&) = delete;

private:
    std::thread FReader;
};
