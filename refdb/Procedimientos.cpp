// The stand-ins of the server's stored procedures for the embedded engine. Each receives the
// connection the call runs on and the bound values, and answers as the server's procedure does.
#include "refdb/RefDb.h"

#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"

namespace refdb {

namespace {

db::ProcedureParameter entrada(const char* nombre, int tipo, int largo = 0)
{
    return {QString::fromLatin1(nombre), db::adParamInput, tipo, largo};
}

db::ProcedureParameter salida(const char* nombre, int tipo, int largo = 0)
{
    return {QString::fromLatin1(nombre), db::adParamInputOutput, tipo, largo};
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

    // For the runners' tests: the orders of a state and class, one row per order.
    db::registerProcedure(
        QStringLiteral("NORQ.pr_PruebaOrdenes"),
        {entrada("@Estado", db::adSmallInt), entrada("@Clase", db::adSmallInt)}, [](db::ProcedureCall& c) {
            c.rows =
                c.connection.query(QStringLiteral("SELECT Nro_Orden, Cod_Sucursal, COUNT(*) AS Lineas, "
                                                  "SUM(ImporteOrig) AS Importe FROM NORQ.Consumo "
                                                  "WHERE estado = ? AND Clase = ? "
                                                  "GROUP BY Nro_Orden, Cod_Sucursal ORDER BY Nro_Orden"),
                                   {c.value(QStringLiteral("@Estado")), c.value(QStringLiteral("@Clase"))});
        });

    // For the runners' tests: inputs, outputs and a return value. @Doble := 2 x @Numero,
    // @Eco := "ECO " + @Texto (Null when @Texto is Null), returns the length of @Texto.
    db::registerProcedure(
        QStringLiteral("NORQ.pr_PruebaSalida"),
        {entrada("@Numero", db::adInteger), entrada("@Texto", db::adVarChar, 50),
         salida("@Doble", db::adInteger), salida("@Eco", db::adVarChar, 60)},
        [](db::ProcedureCall& c) {
            const QVariant numero = c.value(QStringLiteral("@Numero"));
            const QVariant texto = c.value(QStringLiteral("@Texto"));
            c.setValue(QStringLiteral("@Doble"), numero.isNull() ? QVariant() : QVariant(numero.toInt() * 2));
            c.setValue(QStringLiteral("@Eco"),
                       texto.isNull() ? QVariant() : QVariant(QStringLiteral("ECO ") + texto.toString()));
            c.setReturnValue(texto.isNull() ? 0 : int(texto.toString().size()));
        });
}

} // namespace refdb
