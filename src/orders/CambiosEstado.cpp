#include "orders/CambiosEstado.h"

#include "binding/Conversion.h"
#include "orders/Adjuntos.h"
#include "orders/Orden.h"
#include "orders/Transaccion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "remote/DatosRespuesta.h"
#include "remote/LlamaWS.h"
#include "remote/Servicios.h"
#include "remote/Web.h"
#include "startup/Datos.h"
#include "startup/Estado.h"

#include <cmath>

namespace q {

namespace {

constexpr int kServicioAnulaBonos = 6;
const QString kObraSocialBonos = QStringLiteral("14");
const QString kInsertaVersion = QStringLiteral(
    "INSERT INTO NORQ.AutVersion (operadores_ID, NamePuesto, VersionOnLine, Nro_Orden) VALUES (?, ?, ?, ?)");

// The common frame: a connection of its own, the statement in a transaction, the error pair.
// The rows the statement changed, -1 when it failed.
int ejecuta(const QString& sql, const db::Params& valores, const QString& conexion = estado().gConexion)
{
    const db::ConnectionPtr cnn = orden::abreConexion(conexion);
    if (!cnn)
        return -1;
    int filas = 0;
    try {
        Transaccion t(cnn);
        filas = t.conexion().execute(sql, valores);
        t.confirmar();
    } catch (const vb::Error& e) {
        orden::fijaError(e);
        orden::devuelveConexion(cnn, true);
        return -1;
    }
    orden::limpiaError();
    orden::devuelveConexion(cnn);
    return filas;
}

QDateTime medianoche(const QDateTime& fecha)
{
    return QDateTime(fecha.date(), QTime(0, 0));
}

// The voucher the annulment looks for (the first of the order's, as the service is asked).
QString primerBono(int nroOrden)
{
    return vb::Trim(fncBuscaValor(QStringLiteral("RBonos"), QStringLiteral("NroBono "),
                                  QStringLiteral(" (Nro_Orden = ?)"), {}, {nroOrden})
                        .toString());
}

bool tieneBonos(int nroOrden)
{
    return !primerBono(nroOrden).isEmpty();
}

// Every voucher stored for the order, in the order entered.
QStringList bonosDe(int nroOrden)
{
    QStringList bonos;
    const db::RecordsetPtr rst = fncAbreRst(
        QStringLiteral("SELECT NroBono FROM NORQ.RBonos WHERE Nro_Orden = ? ORDER BY RBonos_ID"), {nroOrden});
    for (; rst && !rst->eof(); rst->moveNext())
        if (const QString b = vb::Trim(rst->value(0).toString()); !b.isEmpty())
            bonos << b;
    return bonos;
}

} // namespace

void prdFacturaOrden(int nroOrden, int sucursal, int estadoNuevo)
{
    ejecuta(QStringLiteral("UPDATE NORQ.Consumo SET FacturadoSN = 1, estado = ? "
                           "WHERE Nro_Orden = ? AND Cod_Sucursal = ?"),
            {estadoNuevo, nroOrden, sucursal});
}

std::optional<BonosSinAnular> prdAnulaOrden(int nroOrden, int sucursal, const QDateTime& fechaAnulacion)
{
    Estado& e = estado();
    // The order is annulled on the insurer it was chosen on, whatever the voucher call waited through.
    const QString conexion = e.gConexion;
    const QVariant ws = fncBuscaValor(QStringLiteral("TParamEspecial"), QStringLiteral("ValorCpo "),
                                      QStringLiteral(" (NombreCpo = 'WSBonosIAPOS')"));
    try {
        e.gWSBonosIAPOS = static_cast<int>(redondeaEntero(val(ws.toString()), -32768, 32767));
    } catch (const vb::Error&) {
        e.gWSBonosIAPOS = 0;
    }
    refrescaClaveApi();
    std::optional<BonosSinAnular> sinAnular;
    if (e.gWSBonosIAPOS > 0 && fncAnulaBonoIapos(nroOrden) != u"S" && tieneBonos(nroOrden)) {
        // Taken now: the annulment below clears ErrorProceso.
        const QString motivo = web::motivoDe(nombreWS(kServicioAnulaBonos));
        sinAnular = BonosSinAnular{nroOrden, bonosDe(nroOrden), motivo};
    }

    ejecuta(QStringLiteral("UPDATE NORQ.Consumo SET Fecha_Anul = ?, estado = ? "
                           "WHERE Nro_Orden = ? AND Cod_Sucursal = ?"),
            {medianoche(fechaAnulacion), estado_orden::kAnulada, nroOrden, sucursal}, conexion);
    return sinAnular;
}

QString fncAnulaBonoIapos(int nroOrden)
{
    if (!tieneBonos(nroOrden))
        return QStringLiteral("N");
    const QString respuesta = fncLlamaWS(
        kServicioAnulaBonos, web::formulario({{QStringLiteral("nro_orden"), QString::number(nroOrden)}}),
        kObraSocialBonos);
    if (respuesta.contains(QLatin1String("Mensaje: Ok")))
        return QStringLiteral("S");
    // An empty answer (a failure, one it said itself included): fncLlamaWS has said why. Otherwise the
    // service's own words, or what it answered.
    if (!respuesta.isEmpty()) {
        const QString dicho = web::razonDelCuerpo(respuesta.toUtf8());
        web::fijaErrorWeb(nombreWS(kServicioAnulaBonos),
                          QStringLiteral("la respuesta no confirma la anulación: «%1»")
                              .arg(dicho.isEmpty() ? respuesta.simplified().left(200) : dicho));
    }
    return QStringLiteral("N");
}

int prdCierraInternacion(int obraSocial, int nroOrden, int sucursal, const QDateTime& fechaHasta,
                         const QDateTime& fechaDesde, const QString& diagnostico)
{
    // Only an open internment is closed: a second close of the same one changes nothing.
    return ejecuta(
        QStringLiteral("UPDATE NORQ.Consumo SET Fecha_Hasta = ?, Fecha_Desde = ?, Diagno = ?, "
                       "Fecha_proceso = ? WHERE Nro_Orden = ? AND Cod_Sucursal = ? AND Cod_ObraSocial = ? "
                       "AND Fecha_Hasta IS NULL"),
        {medianoche(fechaHasta), medianoche(fechaDesde), diagnostico, medianoche(estado().gFechaServidor),
         nroOrden, sucursal, obraSocial});
}

bool fncGrabaVersion(int operador, const QString& puesto, const QString& version, int nroOrden)
{
    return ejecuta(kInsertaVersion, {operador, puesto, version, nroOrden}) >= 0;
}

void insertaVersion(db::Connection& cnn, int operador, int nroOrden)
{
    const Estado& e = estado();
    cnn.execute(kInsertaVersion, {operador, e.gNamePuesto, e.gVersion, nroOrden});
}

} // namespace q
