// Demo rows of the insurer catalogs for subsystem "remoto": two orders for the order detail
// window, one with published documents and a subrogation, one without (numbered below branch 1's
// counter, as stored orders are); the stand-in of NORQ.OLOrden that reads them; and the stand-ins
// of NORQ.OL_JSSolOscera and NORQ.OL_JSSolIntOscera, which evaluate the answer of insurer 23's
// request service for an ambulatory and an internment request.
#include "refdb/Archivo.h"
#include "refdb/Partes.h"

#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"
#include "platform/db/Recordset.h"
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

QJsonObject objetoJson(const QString& texto, const char* que)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(texto.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw vb::Error(-2147217900, QString::fromLatin1(que) + QStringLiteral(" no valida: ") + error.errorString());
    return doc.object();
}

// The request service answers with its verdict: an object with "codestado" ("B000" accepted),
// "desestado", "nroorden" (the order it opened, 0 when none) and "nroop" (the request number while
// the auditors decide). The request's own JSON must be readable too; either one that is not gives
// an error, as the server's parser does.
void veredicto(db::ProcedureCall& c, const QString& parametroJson)
{
    const QJsonObject r = objetoJson(c.value(QStringLiteral("@Respuesta")).toString(), "Respuesta del servicio");
    objetoJson(c.value(parametroJson).toString(), "Solicitud");
    auto fila = std::make_shared<db::Recordset>();
    fila->appendField(QStringLiteral("nroorden"), db::adInteger);
    fila->appendField(QStringLiteral("CODESTADO"), db::adVarChar, 4);
    fila->appendField(QStringLiteral("nroop"), db::adInteger);
    fila->appendField(QStringLiteral("DESESTADO"), db::adVarChar, 255);
    fila->appendRow({r.value(QStringLiteral("nroorden")).toInt(), r.value(QStringLiteral("codestado")).toString(),
                     r.value(QStringLiteral("nroop")).toInt(), r.value(QStringLiteral("desestado")).toString()});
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
    db::registerProcedure(QStringLiteral("NORQ.OL_JSSolOscera"),
                          {{QStringLiteral("@Respuesta"), db::adParamInput, db::adVarChar, 8000},
                           {QStringLiteral("@Json"), db::adParamInput, db::adLongVarChar, 0}},
                          [](db::ProcedureCall& c) { veredicto(c, QStringLiteral("@Json")); });
    db::registerProcedure(QStringLiteral("NORQ.OL_JSSolIntOscera"),
                          {{QStringLiteral("@Respuesta"), db::adParamInput, db::adVarChar, 8000},
                           {QStringLiteral("@FormJson"), db::adParamInput, db::adLongVarChar, 0},
                           {QStringLiteral("@CodPracOb"), db::adParamInput, db::adVarChar, 20}},
                          [](db::ProcedureCall& c) { veredicto(c, QStringLiteral("@FormJson")); });
}

} // namespace refdb
