/*
 * Reads a reopened order for its number and branch and reports failure as an error text instead of
 * throwing. Every failed read, and any vb::Error raised during them, goes through fallida, which
 * leaves every other field at its default.
 */
#include "ambulatory/Reapertura.h"

#include "platform/vb/Error.h"
#include "startup/Datos.h"
#include "startup/Estado.h"

namespace q {

namespace {

OrdenReabierta fallida(const QString& texto)
{
    OrdenReabierta r;
    // A blank reason is replaced by a generic text, so a non-empty error always marks a failure.
    r.error = texto.trimmed().isEmpty() ? QStringLiteral("No se pudo leer la orden") : texto;
    return r;
}

} // namespace

OrdenReabierta fncLeeOrdenReabierta(int nroOrden, int sucursal)
{
    Estado& e = estado();
    OrdenReabierta r;
    try {
        const db::RecordsetPtr fila = fncAbreRst(
            QStringLiteral(
                "SELECT * FROM NORQ.Consumo WHERE Nro_Orden = ? AND Cod_Sucursal = ? AND Clase = 0 "
                "ORDER BY Consumo_ID"),
            {nroOrden, sucursal});
        if (!fila)
            return fallida(e.gErrTexto);
        // No row in the branch: the default result, with consumoId 0 and no error.
        if (fila->eof())
            return r;

        // The procedure answers the lines of the number in every branch.
        const db::RecordsetPtr lineas = fncEjecutaSP(QStringLiteral("NORQ.pr_GrillaAmbCarga"), {nroOrden});
        if (!lineas)
            return fallida(e.gErrTexto2);
        // Keeps only this branch's lines, so the grid matches the rows the store replaces.
        lineas->setFilter(QStringLiteral("Cod_Sucursal = %1").arg(sucursal));

        bool fallo = false;
        const QVariant nota = fncBuscaValor(QStringLiteral("TMensajes"), QStringLiteral("Mensaje_Auditor2"),
                                            QStringLiteral(" (Nro_Orden = ?) AND (Cod_Sucursal = ?)"), {},
                                            {nroOrden, sucursal}, fallo);
        if (fallo)
            return fallida(e.gErrTexto);

        r.consumoId = fila->value(QStringLiteral("Consumo_ID")).toInt();
        r.fila = fila;
        r.lineas = lineas;
        r.nota = fncNulo(nota, false).toString();
    } catch (const vb::Error& err) {
        return fallida(err.message());
    }
    return r;
}

} // namespace q
