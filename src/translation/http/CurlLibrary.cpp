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

// The functions the program calls.
#define RAVOZUV_CURL_FUNCTIONS(X)                                                                  \
    X(curl_global_init)                                                                            \
    X(curl_easy_init)                                                                              \
    X(curl_easy_cleanup)                                                                           \
    X(curl_easy_setopt)                                                                            \
    X(curl_easy_getinfo)                                                                           \
    X(curl_easy_strerror)                                                                          \
    X(curl_slist_append)                                                                           \
    X(curl_slist_free_all)                                                                         \
    X(curl_multi_init)                                                                             \
    X(curl_multi_cleanup)                                                                          \
    X(curl_multi_add_handle)                                                                       \
    X(curl_multi_remove_handle)                                                                    \
    X(curl_multi_perform)                                                                          \
    X(curl_multi_poll)                                                                             \
    X(curl_multi_fdset)                                                                            \
    X(curl_multi_timeout)                                                                          \
    X(curl_multi_info_read)

// One function pointer per listed name, typed by decltype from its declaration in curl.h, so each
// pointer's type matches the function it forwards for; Loaded is true only when the library opened
// and every symbol resolved.
struct TCurl
{
    bool Loaded = false;
    QString Error;
#define RAVOZUV_CURL_MEMBER(name) decltype(&::name) name = nullptr;
    RAVOZUV_CURL_FUNCTIONS(RAVOZUV_CURL_MEMBER)
#undef RAVOZUV_CURL_MEMBER
};

// dlsym gives nullptr for a missing symbol; the error then names the library and that symbol.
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
    // RTLD_NOW resolves the library's own symbols at once, so a broken installation fails here and
    // not at a later call; RTLD_LOCAL keeps its symbols from resolving references of libraries
    // opened later.
    void* library = dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        curl.Error = QString::fromLocal8Bit(dlerror());
        return curl;
    }
#define RAVOZUV_CURL_RESOLVE(name) &&Resolve(library, #name, curl.name, curl.Error)
    // Expands to true && Resolve(...) && ... over the list; && stops at the first missing symbol,
    // leaving Loaded false and Error naming it.
    curl.Loaded = true RAVOZUV_CURL_FUNCTIONS(RAVOZUV_CURL_RESOLVE);
#undef RAVOZUV_CURL_RESOLVE
    return curl; // the library stays open until the process ends
}

const TCurl& Library()
{
    // A function-local static is initialised once, even with concurrent first calls, so the
    // library is opened at most once per process and a failed open is not retried.
    static const TCurl curl = Open();
    return curl;
}

// The opened library, or nullptr when it could not be opened.
const TCurl* Curl()
{
    return Library().Loaded ? &Library() : nullptr;
}

} // namespace

// Forces the one open and reports its outcome; the error text stays empty when the library loaded.
bool LoadCurl(QString* error)
{
    if (error)
        *error = Library().Error;
    return Library().Loaded;
}

extern "C" {

// Each forwarder checks Curl() first and, without the library, answers as libcurl does when it
// cannot work: CURLE_FAILED_INIT, CURLM_BAD_HANDLE, nullptr, or no action for functions that
// return nothing.
CURLcode curl_global_init(long flags)
{
    return Curl() ? Curl()->curl_global_init(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init()
{
    return Curl() ? Curl()->curl_easy_init() : nullptr;
}

void curl_easy_cleanup(CURL* handle)
{
    if (Curl() && handle)
        Curl()->curl_easy_cleanup(handle);
}

// The value's type follows from the option's number, as libcurl reads it.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...)
{
    if (!Curl())
        return CURLE_FAILED_INIT;
    va_list arguments;
    va_start(arguments, option);
    CURLcode result;
    // A variadic argument must be read with the type it was passed as, and libcurl's option
    // numbers carry that type in their range: longs from 0, object pointers from 10000, function
    // pointers from 20000, curl_off_t from 30000, blob pointers from 40000. Example:
    // CURLOPT_TIMEOUT, 13, is read as long; CURLOPT_URL, 10002, as a pointer;
    // CURLOPT_WRITEFUNCTION, 20011, as a function pointer.
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = Curl()->curl_easy_setopt(handle, option, va_arg(arguments, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        result = Curl()->curl_easy_setopt(handle, option, va_arg(arguments, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        result = Curl()->curl_easy_setopt(handle, option, va_arg(arguments, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        result = Curl()->curl_easy_setopt(handle, option, va_arg(arguments, curl_off_t));
    else
        result = Curl()->curl_easy_setopt(handle, option, va_arg(arguments, void*));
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
    // Exactly one argument follows the info code, and it is copied out before va_end, so the
    // library gets a plain pointer.
    void* out = va_arg(arguments, void*);
    va_end(arguments);
    return Curl()->curl_easy_getinfo(handle, info, out);
}

const char* curl_easy_strerror(CURLcode code)
{
    // A fixed message instead of nullptr, so callers that build text from it always get a string.
    return Curl() ? Curl()->curl_easy_strerror(code) : "libcurl could not be opened";
}

curl_slist* curl_slist_append(curl_slist* list, const char* text)
{
    // Without the library nothing is appended and nullptr comes back, as libcurl returns when it
    // cannot allocate; the list passed in is left as it was.
    return Curl() ? Curl()->curl_slist_append(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list)
{
    if (Curl())
        Curl()->curl_slist_free_all(list);
}

CURLM* curl_multi_init()
{
    return Curl() ? Curl()->curl_multi_init() : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi)
{
    // Multi functions answer CURLM_BAD_HANDLE without the library, since no multi handle could
    // have been made.
    return Curl() ? Curl()->curl_multi_cleanup(multi) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* handle)
{
    return Curl() ? Curl()->curl_multi_add_handle(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* handle)
{
    return Curl() ? Curl()->curl_multi_remove_handle(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running)
{
    return Curl() ? Curl()->curl_multi_perform(multi, running) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd* extra, unsigned int count, int timeoutMs,
                          int* ready)
{
    return Curl() ? Curl()->curl_multi_poll(multi, extra, count, timeoutMs, ready)
                  : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_fdset(CURLM* multi, fd_set* read, fd_set* write, fd_set* error, int* highest)
{
    return Curl() ? Curl()->curl_multi_fdset(multi, read, write, error, highest) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_timeout(CURLM* multi, long* timeoutMs)
{
    return Curl() ? Curl()->curl_multi_timeout(multi, timeoutMs) : CURLM_BAD_HANDLE;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* queued)
{
    // nullptr ends a caller's message-reading loop at once.
    return Curl() ? Curl()->curl_multi_info_read(multi, queued) : nullptr;
}

} // extern "C"
