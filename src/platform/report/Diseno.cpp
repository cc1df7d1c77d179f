/*
 * Looks up sections and controls by name without regard to case through one template, which gives
 * the first match or nullptr. Diseno::control chains the section and control lookups and throws
 * instead of returning nullptr.
 */
#include "platform/report/Diseno.h"

#include <stdexcept>

namespace q::report {

namespace {
// T is given by the caller so the const overloads get a const pointer, and the not-found return
// has the same type as &x.
template <typename T, typename V>
auto* porNombre(V& lista, const QString& nombre)
{
    for (auto& x : lista)
        if (x.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return &x;
    return static_cast<T*>(nullptr);
}
} // namespace

Control* Seccion::control(const QString& nombre) { return porNombre<Control>(controles, nombre); }
const Control* Seccion::control(const QString& nombre) const { return porNombre<const Control>(controles, nombre); }
Seccion* Diseno::seccion(const QString& nombre) { return porNombre<Seccion>(secciones, nombre); }
const Seccion* Diseno::seccion(const QString& nombre) const { return porNombre<const Seccion>(secciones, nombre); }

Control& Diseno::control(const QString& seccion, const QString& control)
{
    Seccion* s = this->seccion(seccion);
    Control* c = s ? s->control(control) : nullptr;
    // Thrown whether the section or the control is missing; the message names the layout, the
    // control and the section.
    if (!c)
        throw std::out_of_range(QStringLiteral("%1: no control %2 in section %3")
                                    .arg(nombre, control, seccion)
                                    .toStdString());
    return *c;
}

} // namespace q::report
