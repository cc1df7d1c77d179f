// The stand-in of the procedure that gives the lines of a reopened ambulatory order: one row per
// line of the number, whatever the branch, with the columns of the ambulatory grid in their order
// (the first one, the beneficiary's name, never Null: the grid's loader refuses a row without it).
#include "refdb/Partes.h"

#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"

namespace refdb {

namespace {

// The names come from subqueries, not joins: a practice, physician or diagnosis listed twice must
// not give a line twice.
const char* const kLineas =
    "SELECT ISNULL((SELECT MIN(P.Nombre_RSocial) FROM NORQ.MPersonas P WHERE P.Tipo_Documento = "
    "C.Tipo_Documento AND P.Nro_Documento = C.Nro_Documento), ' ') AS Beneficiario, "
    "(SELECT MIN(M.Apellidos) FROM NORQ.MMedicos M WHERE M.Matricula = C.Cod_MedEfec) AS Efector, "
    "C.Cod_Practica, (SELECT MIN(N.Descripcion) FROM NORQ.TNomenc N WHERE N.Cod_Practi = C.Cod_Practica) "
    "AS Practica, C.Cantidad, C.Fecha_Autoriza, "
    "(SELECT MIN(O.Descripcion) FROM NORQ.TObraSoc O WHERE O.Codigo = C.Cod_ObraSocial) AS ObraSoc, "
    "'' AS Tramos, C.Nro_Orden, C.Observa, C.Tipo_Documento, C.Nro_Documento, C.Cod_ObraSocial, "
    "C.Cod_MedPres, C.Cod_MedEfec, C.Consumo_ID, 0 AS NroGrupo, 0 AS CosOrig, 0 AS Cant_Grupo, "
    "0 AS CantXCos, C.Coseguro, 0 AS SinCoseguro, C.CoseguroACobrar, C.estado, C.nro_operador, C.Cod_Plan, "
    "C.Cod_Sucursal, C.Clase, C.Fecha_proceso, C.Nro_envio, C.NivelAudi, C.MInstituciones_ID, "
    "C.ID_TDiagnostico, (SELECT MIN(D.Descripcion) FROM NORQ.busdiagnostico D WHERE D.ID_TDiagnostico = "
    "C.ID_TDiagnostico) AS Diagnostico, C.Diagno, C.TipoConsumo, C.Cod_Agencia, C.ImporteOrig, "
    "0 AS CosPosTope, 0 AS CodPracOb, C.Motivo "
    "FROM NORQ.Consumo C WHERE C.Nro_Orden = ? AND C.Clase = 0 ORDER BY C.Consumo_ID";

} // namespace

void registrarProcedimientosReapertura()
{
    db::registerProcedure(QStringLiteral("NORQ.pr_GrillaAmbCarga"),
                          {{QStringLiteral("@Nro_Orden"), db::adParamInput, db::adInteger, 0}},
                          [](db::ProcedureCall& c) {
                              c.rows = c.connection.query(QString::fromLatin1(kLineas),
                                                          {c.value(QStringLiteral("@Nro_Orden"))});
                          });
}

} // namespace refdb
