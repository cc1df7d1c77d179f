#include "followup/Solicitudes.h"

#include "binding/Campos.h"
#include "orders/Adjuntos.h"
#include "orders/Orden.h"
#include "platform/desktop/Desktop.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "remote/LlamaWS.h"
#include "remote/Servicios.h"
#include "search/Busqueda.h"
#include "startup/Datos.h"
#include "startup/Estado.h"

#include <cmath>

namespace q::seguimiento {

namespace {

const QString kObraSocialWeb = QStringLiteral("13");
const QString kErrorWS = QStringLiteral("Error al conectar al Web Service");

void errorWS()
{
    desktop::msgBox(web::conMotivo(kErrorWS), desktop::Buttons::OK, desktop::Icon::Critical);
}

} // namespace

void prdWSSolicitud(int nroOrden, int sucursal, int modo)
{
    Estado& e = estado();
    // The answer is evaluated on the insurer the list chose, whatever the call waited through.
    const QString conexionOS = e.gConexionOS;
    db::ConnectionPtr cnn;
    try {
        cnn = fncAbreConexion();
        if (!cnn) {
            orden::fijaError(orden::kSinConexion, -1);
            return;
        }
        const db::RecordsetPtr rst =
            fncAbreRst(QStringLiteral("select top 1 NroTramite as nro_sol, NroAfil as nro_afil "
                                      " from  norq.Consumo where Nro_Orden = ? AND  Cod_Sucursal = ?"),
                       {nroOrden, sucursal});
        if (!rst || rst->eof()) {
            cnn->close();
            return;
        }
        const QVariant afil = rst->value(QStringLiteral("nro_afil"));
        const QVariant sol = rst->value(QStringLiteral("nro_sol"));
        // A missing affiliate goes as one blank, a missing request number as 0.
        const QString nroAfil = vb::isNull(afil) ? QStringLiteral(" ") : afil.toString();
        const qint64 nroSol = vb::isNull(sol) ? 0 : static_cast<qint64>(std::llround(vb::Val(sol)));
        refrescaClaveApi();
        const QString cuerpo = web::formulario({{QStringLiteral("cuil_prestador"), e.gCuitPrestador},
                                                {QStringLiteral("nro_afil"), nroAfil},
                                                {QStringLiteral("nro_sol"), QString::number(nroSol)}});
        // The answer goes to the evaluating procedure as it came: its names are that procedure's
        // business.
        const int servicio = modo == kControlRespuesta ? 2 : 3;
        const QString respuesta = fncLlamaWS(servicio, cuerpo, kObraSocialWeb);
        if (respuesta.trimmed().isEmpty()) {
            errorWS();
            cnn->close();
            return;
        }
        e.gConexion = conexionOS;
        // A procedure that gives no row is told by its own error only: not by an earlier order's.
        e.gErrNro2 = 0;
        e.gErrTexto2.clear();
        if (modo == kControlRespuesta)
            prdBuscaSPParam(QStringLiteral("norq.OL_JSCtrlSolOscera"), {respuesta, nroSol},
                            QStringLiteral("Control Respuesta"));
        else
            prdBuscaSPParam(QStringLiteral("norq.OL_JSAnulaSolOscera"), {respuesta, nroSol},
                            QStringLiteral("Anula Ordenes"));
        if (!e.gEncontroSN) {
            web::fijaFallaEvaluacion(nombreWS(servicio), respuesta);
            errorWS();
            cnn->close();
            return;
        }
        LectorCampos campos;
        campos.prdArmaCampos();
        // The state text is all the evaluation says: a blank one says nothing.
        if (!web::fncFilaEvaluada(campos, nombreWS(servicio), {{QStringLiteral("DESESTADO")}})) {
            errorWS();
            cnn->close();
            return;
        }
        desktop::msgBox(QStringLiteral("Nro Orden: %1\r\nNro Solicitud: %2\r\nEstado : %3")
                            .arg(nroOrden)
                            .arg(nroSol)
                            .arg(campos.fncValorCampo(QStringLiteral("DESESTADO"))),
                        desktop::Buttons::OK, desktop::Icon::Critical, QStringLiteral("RESPUESTA"));
        orden::limpiaError();
        cnn->close();
    } catch (const vb::Error& err) {
        orden::fijaError(err);
        if (cnn)
            cnn->close();
    }
}

} // namespace q::seguimiento
