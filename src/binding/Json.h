#pragma once
// JSON string literals for the texts handed to the server: always escaped (nlohmann), so a quote,
// backslash or line break inside a value cannot break the text; clean values read as written.
#include <QString>

namespace q {

QString jsonTexto(const QString& valor);

} // namespace q
