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
    const bool completa = resuelve(biblioteca, api.global_init, "curl_global_init") &&
                          resuelve(biblioteca, api.easy_init, "curl_easy_init") &&
                          resuelve(biblioteca, api.easy_setopt, "curl_easy_setopt") &&
                          resuelve(biblioteca, api.easy_getinfo, "curl_easy_getinfo") &&
                          resuelve(biblioteca, api.easy_strerror, "curl_easy_strerror") &&
                          resuelve(biblioteca, api.easy_cleanup, "curl_easy_cleanup") &&
                          resuelve(biblioteca, api.multi_init, "curl_multi_init") &&
                          resuelve(biblioteca, api.multi_add_handle, "curl_multi_add_handle") &&
                          resuelve(biblioteca, api.multi_remove_handle, "curl_multi_remove_handle") &&
                          resuelve(biblioteca, api.multi_perform, "curl_multi_perform") &&
                          resuelve(biblioteca, api.multi_poll, "curl_multi_poll") &&
                          resuelve(biblioteca, api.multi_info_read, "curl_multi_info_read") &&
                          resuelve(biblioteca, api.multi_cleanup, "curl_multi_cleanup") &&
                          resuelve(biblioteca, api.slist_append, "curl_slist_append") &&
                          resuelve(biblioteca, api.slist_free_all, "curl_slist_free_all");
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
