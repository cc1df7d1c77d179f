// Demo rows of the insurer catalogs for insurer 20's vouchers: the voucher types, the reason
// codes of the coverage states, the vouchers each practice needs; and the stand-ins of the
// procedures that read them: NORQ.prd_Bonos (a practice's count and norm), NORQ.OLOrdenBono (the
// vouchers an order needs, per type) and NORQ.prd_CargaOrdenBono (the vouchers stored for it).
#include "refdb/Archivo.h"
#include "refdb/Partes.h"

#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"

namespace refdb {

namespace {

constexpr int kObraSocialBonos = 20;

// One row per voucher type needed: the type code, its title and how many the order's lines need.
const char* const kOLOrdenBono =
    "SELECT t.Codigo, t.Descripcion AS Titulo, CAST(SUM(p.Bonos * c.Cantidad) AS int) AS Cantidad "
    "FROM NORQ.Consumo c "
    "INNER JOIN NORQ.TPracBono p ON p.Cod_Practica = c.Cod_Practica "
    "INNER JOIN NORQ.TTipoBono t ON t.Codigo = p.Codigo "
    "WHERE c.Nro_Orden = ? AND p.Bonos > 0 "
    "GROUP BY t.Codigo, t.Descripcion ORDER BY t.Codigo";

// One row per voucher stored: the type code first, then the voucher, the type's title and the
// quantity, then the fields the window's hidden boxes hold.
const char* const kCargaOrdenBono =
    "SELECT r.idTipoCoseguro AS Tipo, r.NroBono, t.Descripcion, r.cantidadAConsumir, r.Nro_Orden, "
    "r.Cod_Operador, r.idTipoCoseguro "
    "FROM NORQ.RBonos r LEFT JOIN NORQ.TTipoBono t ON t.Codigo = r.idTipoCoseguro "
    "WHERE r.Nro_Orden = ? ORDER BY r.RBonos_ID";

db::ProcedureParameter entrada(const char* nombre, int tipo, int largo = 0)
{
    return {QString::fromLatin1(nombre), db::adParamInput, tipo, largo};
}

} // namespace

void datosBonos(Archivo& base, int codigoObraSocial)
{
    if (codigoObraSocial != kObraSocialBonos)
        return;
    base.exec(QStringLiteral("INSERT INTO TTipoBono (Codigo, Descripcion) VALUES "
                             "('101', 'BONO CONSULTA'), ('102', 'BONO CONSULTA ESPECIALISTA'), "
                             "('201', 'BONO PRACTICAS'), ('301', 'BONO INTERNACION')"));
    base.exec(QStringLiteral("INSERT INTO TMovBajaOrden (CodIapos, Codigo) VALUES (3, 31), (7, 37)"));
    base.exec(QStringLiteral(
        "INSERT INTO TPracBono (Cod_Practica, Codigo, Bonos, Norma) VALUES "
        "('42.01.01', '101', 1, 'UN BONO DE CONSULTA POR CONSULTA. RES. 123/20'), "
        "('42.01.02', '102', 2, 'DOS BONOS DE CONSULTA ESPECIALISTA POR VISITA'), "
        "('66.01.01', '201', 1, 'UN BONO DE PRACTICAS POR DETERMINACION'), "
        "('34.02.01', '201', NULL, NULL), "
        "('43.01.01', '301', 1, 'UN BONO DE INTERNACION POR DIA DE ESTADA')"));
}

void registrarProcedimientosBonos()
{
    db::registerProcedure(QStringLiteral("NORQ.prd_Bonos"), {entrada("@Cod_Practica", db::adVarChar, 10)},
                          [](db::ProcedureCall& c) {
                              c.rows = c.connection.query(
                                  QStringLiteral("SELECT Bonos, Norma FROM NORQ.TPracBono "
                                                 "WHERE Cod_Practica = ? ORDER BY TPracBono_ID"),
                                  {c.value(QStringLiteral("@Cod_Practica"))});
                          });
    db::registerProcedure(QStringLiteral("NORQ.OLOrdenBono"),
                          {entrada("@Nro_Orden", db::adInteger), entrada("@Opcion", db::adInteger)},
                          [](db::ProcedureCall& c) {
                              c.rows = c.connection.query(QString::fromLatin1(kOLOrdenBono),
                                                          {c.value(QStringLiteral("@Nro_Orden"))});
                          });
    db::registerProcedure(QStringLiteral("NORQ.prd_CargaOrdenBono"), {entrada("@Nro_Orden", db::adInteger)},
                          [](db::ProcedureCall& c) {
                              c.rows = c.connection.query(QString::fromLatin1(kCargaOrdenBono),
                                                          {c.value(QStringLiteral("@Nro_Orden"))});
                          });
}

} // namespace refdb
