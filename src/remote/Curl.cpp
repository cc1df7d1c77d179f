#include "remote/Curl.h"

#include <QLibrary>

namespace q::web {

namespace {

// The soname the client is built against: another major version has another interface.
constexpr int kVersionMayor = 4;

template <typename F> bool resuelve(QLibrary& biblioteca, F& funcion, const char* nombre)
{
    funcion = reinterpret_cast<F>(biblioteca.resolve(nombre));
    return funcion != nullptr;
}

const Curl* carga()
{
    static Curl api;
    // Never unloaded: its handles live as long as the program.
    static QLibrary biblioteca(QStringLiteral("curl"), kVersionMayor);
    if (!biblioteca.load())
        return nullptr;
// Each member takes the libcurl function of its name.
#define RESUELVE(f) resuelve(biblioteca, api.f, "curl_" #f)
    const bool completa = RESUELVE(global_init) && RESUELVE(easy_init) && RESUELVE(easy_setopt) &&
                          RESUELVE(easy_getinfo) && RESUELVE(easy_strerror) && RESUELVE(easy_cleanup) &&
                          RESUELVE(easy_reset) && RESUELVE(multi_init) && RESUELVE(multi_add_handle) &&
                          RESUELVE(multi_remove_handle) && RESUELVE(multi_perform) && RESUELVE(multi_poll) &&
                          RESUELVE(multi_info_read) && RESUELVE(multi_cleanup) && RESUELVE(slist_append) &&
                          RESUELVE(slist_free_all);
#undef RESUELVE
    if (!completa || api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return nullptr;
    return &api;
}

} // namespace

const Curl* curl()
{
    static const Curl* const api = carga();
    return api;
}

} // namespace q::web
