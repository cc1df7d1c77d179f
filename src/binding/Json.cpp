/*
 * Wraps a text as one quoted JSON string literal using nlohmann, leaving non-ASCII characters
 * unescaped.
 */
#include "binding/Json.h"

#include <nlohmann/json.hpp>

namespace q {

QString jsonTexto(const QString& valor)
{
    const nlohmann::ordered_json j = valor.toStdString();
    return QString::fromStdString(j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

} // namespace q
