// Demo rows of the insurer catalogs for subsystem "remoto": two orders for the order detail
// window, one with published documents and a subrogation, one without (numbered below branch 1's
// counter, as stored orders are); the stand-in of NORQ.OLOrden that reads them; and the stand-in
// that evaluates the answer of insurer 23's request service for an internment.
#include "refdb/Archivo.h"
#include "refdb/Partes.h"

#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"
#include "platform/vb/Error.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace refdb {

namespace {

constexpr int kSucursal = 1;

// The order's lines with the header data the window shows, one row per line. Every label of the
// window reads a column of this name.
const char* const kOLOrden =
    "SELECT c.Nro_Orden, "
    "CASE c.estado WHEN 0 THEN 'AUTORIZADA' WHEN 3 THEN 'ANULADA' WHEN 7 THEN 'APROBADA IMPRESA' "
    "WHEN 8 THEN 'RECHAZADA IMPRESA' WHEN 9 THEN 'PENDIENTE DE AUDITORIA' WHEN 10 THEN 'RESUELTA' "
    "WHEN 17 THEN 'APROBADA' WHEN 18 THEN 'RECHAZADA' ELSE 'OTRO ESTADO' END "
    "AS DesEstado, "
    "b.NroAfil, p.Nombre_RSocial AS APENOM, a.ObsSubRoga, a.FDesdeSubRoga, a.FHastaSubRoga, "
    "pl.Descripcion AS DesPlan, c.Fecha_Autoriza, a.Fecha_Aud, a.Fecha_Not, a.Observacion, "
    "c.Cod_Practica, c.Cantidad, c.Observa, a.ImgWeb "
    "FROM NORQ.Consumo c "
    "LEFT JOIN NORQ.MBeneficiarios b ON b.Tipo_Documento = c.Tipo_Documento AND b.Nro_Documento = c.Nro_Documento "
    "LEFT JOIN NORQ.MPersonas p ON p.Tipo_Documento = c.Tipo_Documento AND p.Nro_Documento = c.Nro_Documento "
    "LEFT JOIN NORQ.TPlanes pl ON pl.Cod_Plan = c.Cod_Plan "
    "LEFT JOIN NORQ.AuditoriaOrden a ON a.Nro_Orden = c.Nro_Orden AND a.Cod_Sucursal = c.Cod_Sucursal "
    "WHERE c.Nro_Orden = ? ORDER BY c.Consumo_ID";

// The request service answers one object: "codestado" ("B000" accepted), "desestado", "nroorden"
// (the order it created) and "nroop" (the request left to the auditors). An answer that is not JSON
// fails the call; an object without "codestado" evaluates to no row.
void jsSolIntOscera(db::ProcedureCall& c)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(c.value(QStringLiteral("@Respuesta")).toString().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw vb::Error(-2147217900, QStringLiteral("Respuesta del servicio no valida: ") + error.errorString());
    const QJsonObject o = doc.object();
    auto fila = std::make_shared<db::Recordset>();
    fila->appendField(QStringLiteral("nroorden"), db::adInteger, 0);
    fila->appendField(QStringLiteral("CODESTADO"), db::adVarChar, 4);
    fila->appendField(QStringLiteral("nroop"), db::adInteger, 0);
    fila->appendField(QStringLiteral("DESESTADO"), db::adVarChar, 255);
    if (o.contains(QStringLiteral("codestado")))
        fila->appendRow({o.value(QStringLiteral("nroorden")).toVariant(), o.value(QStringLiteral("codestado")).toString(),
                         o.value(QStringLiteral("nroop")).toVariant(), o.value(QStringLiteral("desestado")).toString()});
    c.rows = fila;
}

} // namespace

void datosRemoto(Archivo& base, int codigoObraSocial)
{
    struct Linea {
        int orden;
        int estado;
        const char* practica;
        int cantidad;
    };
    for (const Linea& l : {Linea{901, 18, "42.01.01", 1}, Linea{901, 18, "34.02.01", 2},
                           Linea{902, 9, "66.01.01", 1}})
        base.exec(QStringLiteral("INSERT INTO Consumo (Nro_Orden, Cod_Sucursal, estado, nro_operador, Clase, "
                                 "Tipo_Documento, Nro_Documento, Cod_ObraSocial, Cod_Plan, Cod_Practica, Cantidad, "
                                 "Fecha_Autoriza, Observa) VALUES (?, ?, ?, 101, 1, 1, 20123456, ?, 1, ?, ?, "
                                 "'2024-05-15 10:30:00', 'SOLICITA ESTUDIOS')"),
                  {l.orden, kSucursal, l.estado, codigoObraSocial, QString::fromLatin1(l.practica), l.cantidad});
    base.exec(QStringLiteral("INSERT INTO AuditoriaOrden (Nro_Orden, Cod_Sucursal, ImgWeb, Fecha_Aud, Fecha_Not, "
                             "Observacion, ObsSubRoga, FDesdeSubRoga, FHastaSubRoga) VALUES (901, ?, "
                             "'[\"informe.pdf\", \"rx torax.jpg\"]', '2024-05-16 09:00:00', "
                             "'2024-05-16 12:00:00', 'FALTA INFORME DEL ESPECIALISTA', 'SUBROGA OSDE', "
                             "'2024-05-01 00:00:00', '2024-06-30 00:00:00')"),
              {kSucursal});
}

void registrarProcedimientosRemoto()
{
    db::registerProcedure(QStringLiteral("NORQ.OLOrden"),
                          {{QStringLiteral("@Nro_Orden"), db::adParamInput, db::adInteger, 0},
                           {QStringLiteral("@Opcion"), db::adParamInput, db::adInteger, 0}},
                          [](db::ProcedureCall& c) {
                              c.rows = c.connection.query(QString::fromLatin1(kOLOrden),
                                                          {c.value(QStringLiteral("@Nro_Orden"))});
                          });
    db::registerProcedure(QStringLiteral("NORQ.OL_JSSolIntOscera"),
                          {{QStringLiteral("@Respuesta"), db::adParamInput, db::adVarChar, 8000},
                           {QStringLiteral("@FormJson"), db::adParamInput, db::adLongVarChar, 0},
                           {QStringLiteral("@CodPracOb"), db::adParamInput, db::adVarChar, 20}},
                          jsSolIntOscera);
}

} // namespace refdb
