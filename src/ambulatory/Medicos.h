#pragma once
// The physician look-up of the ambulatory request: by registration number or surname pattern, only
// active physicians; several rows go to the record browser titled "Médico".
#include <QString>
#include <optional>

namespace q {

struct Medico {
    QString Matricula;
    QString Apellidos;
};

// The physician for what the operator typed (trimmed; "*x" ends with x, "" lists them all, a text
// that is not a number is searched inside the surnames). nullopt when none was found or picked, or
// when the search could not run, which is told ("No se pudo buscar el médico", the reason in
// ErrorProceso).
std::optional<Medico> fncBuscaMedico(const QString& escrito);

} // namespace q
