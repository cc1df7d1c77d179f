// The stand-ins of the procedures the internment closing reads: the columns of its list, and the
// operator's open internments of an insurer. An internment is open while its row is of class 1,
// has its admission date and neither a discharge nor an annulment date, and was not rejected
// (states 8 and 18). The demo's open internments are the follow-up demo's (orders 702, 704, 714).
#include "refdb/Partes.h"

#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"

namespace refdb {

namespace {

db::ProcedureParameter entrada(const char* nombre, int tipo)
{
    return {QString::fromLatin1(nombre), db::adParamInput, tipo, 0};
}

} // namespace

void registrarProcedimientosInternacion()
{
    // Answered on any catalog: the window reads the columns when it opens, before an insurer is chosen.
    db::registerProcedure(QStringLiteral("NORQ.pr_CierraInternacion"), {}, [](db::ProcedureCall& c) {
        c.rows = c.connection.query(QStringLiteral(
            "SELECT NULL AS Nro_Orden, NULL AS Beneficiario, NULL AS Nro_Documento, NULL AS Edad, "
            "NULL AS Planes, NULL AS Fecha_Desde, NULL AS Fecha_Hasta, NULL AS Diagno, "
            "NULL AS Fecha_Autoriza WHERE 1 = 0"));
    });
    // The age is the beneficiary's at the admission.
    db::registerProcedure(
        QStringLiteral("NORQ.pr_CierraInternacionGrilla"),
        {entrada("@Operador", db::adInteger), entrada("@ObraSocial", db::adInteger)}, [](db::ProcedureCall& c) {
            c.rows = c.connection.query(
                QStringLiteral(
                    "SELECT C.Nro_Orden, P.Nombre_RSocial AS Beneficiario, C.Nro_Documento, "
                    "CAST(strftime('%Y', C.Fecha_Desde) AS int) - CAST(strftime('%Y', P.Fecha_Nac) AS int) - "
                    "(strftime('%m-%d', C.Fecha_Desde) < strftime('%m-%d', P.Fecha_Nac)) AS Edad, "
                    "(SELECT MIN(PL.Descripcion) FROM NORQ.TPlanes PL WHERE PL.Cod_Plan = C.Cod_Plan) AS Planes, "
                    "C.Fecha_Desde, C.Fecha_Hasta, C.Diagno, C.Fecha_Autoriza FROM NORQ.Consumo C "
                    "LEFT JOIN NORQ.MPersonas P ON P.Tipo_Documento = C.Tipo_Documento AND "
                    "P.Nro_Documento = C.Nro_Documento "
                    "WHERE C.nro_operador = ? AND C.Cod_ObraSocial = ? AND C.Clase = 1 AND "
                    "C.Fecha_Desde IS NOT NULL AND C.Fecha_Hasta IS NULL AND C.Fecha_Anul IS NULL AND "
                    "C.estado NOT IN (8, 18) ORDER BY C.Nro_Orden"),
                {c.value(QStringLiteral("@Operador")), c.value(QStringLiteral("@ObraSocial"))});
        });
}

} // namespace refdb
