#pragma once
// libcurl, loaded the first time a call needs it rather than with the program: its library and the
// two dozen it brings (TLS, Kerberos, LDAP ...) would otherwise be mapped and bound before the
// login window shows, and nothing before the login calls a peer.
#include <curl/curl.h>

namespace q::web {

// The libcurl functions the client calls, with libcurl's own signatures.
struct Curl {
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_reset) easy_reset;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_poll) multi_poll;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_multi_cleanup) multi_cleanup;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
};

// The loaded and initialised library (curl_global_init), loaded on the first call; null when it
// cannot be loaded or initialised, then and on every later call.
const Curl* curl();

} // namespace q::web
