// libcurl's functions as the program calls them, each forwarding to the library opened on first
// use (see CurlLibrary.h). Without libcurl's type checks, which make these names macros.
#define CURL_DISABLE_TYPECHECK
#include "CurlLibrary.h"

#include <cstdarg>
#include <curl/curl.h>
#include <dlfcn.h>
#include <mutex>

namespace {

// The library's name with the major version of its binary interface, as the package ships it.
constexpr const char* LibraryName = "libcurl.so.4";

struct TCurl
{
    bool Loaded = false;
    QString Error;
    decltype(&::curl_global_init) GlobalInit = nullptr;
    decltype(&::curl_easy_init) EasyInit = nullptr;
    decltype(&::curl_easy_cleanup) EasyCleanup = nullptr;
    decltype(&::curl_easy_setopt) EasySetopt = nullptr;
    decltype(&::curl_easy_getinfo) EasyGetinfo = nullptr;
    decltype(&::curl_easy_strerror) EasyStrerror = nullptr;
    decltype(&::curl_slist_append) SlistAppend = nullptr;
    decltype(&::curl_slist_free_all) SlistFreeAll = nullptr;
    decltype(&::curl_multi_init) MultiInit = nullptr;
    decltype(&::curl_multi_cleanup) MultiCleanup = nullptr;
    decltype(&::curl_multi_add_handle) MultiAddHandle = nullptr;
    decltype(&::curl_multi_remove_handle) MultiRemoveHandle = nullptr;
    decltype(&::curl_multi_perform) MultiPerform = nullptr;
    decltype(&::curl_multi_poll) MultiPoll = nullptr;
    decltype(&::curl_multi_info_read) MultiInfoRead = nullptr;
};

template <typename T> bool Resolve(void* library, const char* name, T& function, QString& error)
{
    function = reinterpret_cast<T>(dlsym(library, name));
    if (!function)
        error = QStringLiteral("%1 lacks %2").arg(QLatin1String(LibraryName), QLatin1String(name));
    return function != nullptr;
}

TCurl Open()
{
    TCurl curl;
    void* library = dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        curl.Error = QString::fromLocal8Bit(dlerror());
        return curl;
    }
    QString& e = curl.Error;
    curl.Loaded = Resolve(library, "curl_global_init", curl.GlobalInit, e) &&
                  Resolve(library, "curl_easy_init", curl.EasyInit, e) &&
                  Resolve(library, "curl_easy_cleanup", curl.EasyCleanup, e) &&
                  Resolve(library, "curl_easy_setopt", curl.EasySetopt, e) &&
                  Resolve(library, "curl_easy_getinfo", curl.EasyGetinfo, e) &&
                  Resolve(library, "curl_easy_strerror", curl.EasyStrerror, e) &&
                  Resolve(library, "curl_slist_append", curl.SlistAppend, e) &&
                  Resolve(library, "curl_slist_free_all", curl.SlistFreeAll, e) &&
                  Resolve(library, "curl_multi_init", curl.MultiInit, e) &&
                  Resolve(library, "curl_multi_cleanup", curl.MultiCleanup, e) &&
                  Resolve(library, "curl_multi_add_handle", curl.MultiAddHandle, e) &&
                  Resolve(library, "curl_multi_remove_handle", curl.MultiRemoveHandle, e) &&
                  Resolve(library, "curl_multi_perform", curl.MultiPerform, e) &&
                  Resolve(library, "curl_multi_poll", curl.MultiPoll, e) &&
                  Resolve(library, "curl_multi_info_read", curl.MultiInfoRead, e);
    return curl; // the library stays open until the process ends
}

const TCurl& Library()
{
    static const TCurl curl = Open();
    return curl;
}

// The opened library, or nullptr when it could not be opened.
const TCurl* Curl()
{
    return Library().Loaded ? &Library() : nullptr;
}

} // namespace

bool LoadCurl(QString* error)
{
    if (error)
        *error = Library().Error;
    return Library().Loaded;
}

extern "C" {

CURLcode curl_global_init(long flags)
{
    return Curl() ? Curl()->GlobalInit(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init()
{
    return Curl() ? Curl()->EasyInit() : nullptr;
}

void curl_easy_cleanup(CURL* handle)
{
    if (Curl() && handle)
        Curl()->EasyCleanup(handle);
}

// The value's type follows from the option's number, as libcurl reads it.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...)
{
    if (!Curl())
        return CURLE_FAILED_INIT;
    va_list arguments;
    va_start(arguments, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = Curl()->EasySetopt(handle, option, va_arg(arguments, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        result = Curl()->EasySetopt(handle, option, va_arg(arguments, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        result = Curl()->EasySetopt(handle, option, va_arg(arguments, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        result = Curl()->EasySetopt(handle, option, va_arg(arguments, curl_off_t));
    else
        result = Curl()->EasySetopt(handle, option, va_arg(arguments, void*));
    va_end(arguments);
    return result;
}

// Every piece of information is written through a pointer.
CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...)
{
    if (!Curl())
        return CURLE_FAILED_INIT;
    va_list arguments;
    va_start(arguments, info);
    void* out = va_arg(arguments, void*);
    va_end(arguments);
    return Curl()->EasyGetinfo(handle, info, out);
}

const char* curl_easy_strerror(CURLcode code)
{
    return Curl() ? Curl()->EasyStrerror(code) : "libcurl could not be opened";
}

curl_slist* curl_slist_append(curl_slist* list, const char* text)
{
    return Curl() ? Curl()->SlistAppend(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list)
{
    if (Curl())
        Curl()->SlistFreeAll(list);
}

CURLM* curl_multi_init()
{
    return Curl() ? Curl()->MultiInit() : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi)
{
    return Curl() ? Curl()->MultiCleanup(multi) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* handle)
{
    return Curl() ? Curl()->MultiAddHandle(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* handle)
{
    return Curl() ? Curl()->MultiRemoveHandle(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running)
{
    return Curl() ? Curl()->MultiPerform(multi, running) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd* extra, unsigned int count, int timeoutMs,
                          int* ready)
{
    return Curl() ? Curl()->MultiPoll(multi, extra, count, timeoutMs, ready) : CURLM_BAD_HANDLE;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* queued)
{
    return Curl() ? Curl()->MultiInfoRead(multi, queued) : nullptr;
}

} // extern "C"
