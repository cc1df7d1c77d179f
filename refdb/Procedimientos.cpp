// The stand-ins of the server's stored procedures for the embedded engine. Each receives the
// connection the call runs on and the bound values, and answers as the server's procedure does.
#include "refdb/RefDb.h"
#include "refdb/Partes.h"

#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"

namespace refdb {

namespace {

db::ProcedureParameter entrada(const char* nombre, int tipo, int largo = 0)
{
    return {QString::fromLatin1(nombre), db::adParamInput, tipo, largo};
}

} // namespace

void registrarProcedimientos()
{
    // Moves every row of an order to a new state (17: approved, vouchers to validate).
    db::registerProcedure(
        QStringLiteral("NORQ.OL_CbiaEstadoOrden"),
        {entrada("@Nro_Orden", db::adInteger), entrada("@Estado", db::adSmallInt)}, [](db::ProcedureCall& c) {
            const int filas = c.connection.execute(
                QStringLiteral("UPDATE NORQ.Consumo SET estado = ? WHERE Nro_Orden = ?"),
                {c.value(QStringLiteral("@Estado")), c.value(QStringLiteral("@Nro_Orden"))});
            c.setReturnValue(filas > 0 ? 0 : 1);
        });
    registrarProcedimientosRemoto();
    registrarProcedimientosBusqueda();
    registrarProcedimientosReglas();
    registrarProcedimientosOrdenes();
    registrarProcedimientosBonos();
    registrarProcedimientosBeneficiarios();
    registrarProcedimientosSeguimiento();
    registrarProcedimientosReapertura();
    registrarProcedimientosInternacion();
}

} // namespace refdb
