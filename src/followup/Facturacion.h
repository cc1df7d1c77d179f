#pragma once
// The billing mark of a resolved order, taken before the order is printed and given back when the
// print fails or its preview closes unprinted and unsaved: an order is never printed twice from the
// list (a second run, another workstation) nor left billed without its print. Each step runs in a
// transaction on a connection of its own and reports through ErrorProceso.
#include <QString>
#include <QVariant>
#include <vector>

namespace q::seguimiento {

// What the order's lines held before the mark, to give it back.
struct LineaFacturada {
    QVariant id;
    QVariant estado;
    QVariant facturado;
};

enum class Marca {
    Tomada,   // the order's lines are billed in the new state
    YaTomada, // the order is no longer unbilled in the state the list showed: nothing changed
    Falla,    // the database refused (ErrorProceso holds why): nothing changed
};

// Whether the order still has unbilled lines in `estadoLeido` (the state the list showed): Marca::Tomada
// yes, YaTomada no (billed or changed since), Falla when it could not be read (ErrorProceso says why).
// Nothing is written.
Marca fncSigueSinFacturar(int nroOrden, int sucursal, int estadoLeido);

// Marks every line of the order billed (FacturadoSN 1) in `estadoNuevo`, only while its lines in
// `estadoLeido` are still unbilled; `antes` receives the lines as they were.
Marca fncTomaFactura(int nroOrden, int sucursal, int estadoLeido, int estadoNuevo,
                     std::vector<LineaFacturada>& antes);

// Puts the lines back as they were, on the insurer database `conexion`, where they still carry the
// mark (a line another workstation changed since keeps its change); false when the database refused.
bool fncDevuelveFactura(const QString& conexion, int estadoNuevo, const std::vector<LineaFacturada>& antes);

} // namespace q::seguimiento
