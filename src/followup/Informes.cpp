/*
 * Helpers the list reports share: running a procedure into the shared Estado, showing the error it
 * left, turning a record set into report rows, and opening a preview window.
 */
#include "followup/Informes.h"

#include "platform/desktop/Desktop.h"
#include "platform/report/VistaPrevia.h"
#include "platform/vb/Error.h"
#include "startup/Datos.h"
#include "startup/EsperaBloqueo.h"
#include "startup/Estado.h"
#include "startup/mmain00.h"

namespace q::seguimiento {

db::RecordsetPtr ejecutaInforme(const QString& procedimiento, const std::vector<QVariant>& argumentos)
{
    Estado& e = estado();
    // The arguments are stored in gParamsSP first, and that stored copy is what the procedure
    // receives.
    e.gParamsSP = argumentos;
    e.gRstReporte = fncEjecutaSP(procedimiento, e.gParamsSP);
    if (!e.gRstReporte)
        muestraErrorProceso();
    return e.gRstReporte;
}

void muestraErrorProceso()
{
    // A wait given up is told in the same words wherever it was given up, once for the command.
    if (estado().gErrNro2 == vb::errGivenUp) {
        avisaAbandono();
        return;
    }
    desktop::msgBox(vb::errorMessage(estado().gErrNro2, estado().gErrTexto2), desktop::Buttons::OK,
                    desktop::Icon::Critical);
}

std::vector<report::Fila> filasDe(db::Recordset& rst)
{
    std::vector<report::Fila> filas;
    // recordCount can be negative, so it is clamped before the unsigned cast: -1 reserves 0.
    filas.reserve(static_cast<std::size_t>(std::max(0, rst.recordCount())));
    for (rst.moveFirst(); !rst.eof(); rst.moveNext()) {
        report::Fila f;
        for (int i = 0; i < rst.fieldCount(); ++i)
            f.fija(rst.field(i).name, rst.value(i));
        filas.push_back(std::move(f));
    }
    // The set is rewound only when it reports at least one row.
    if (rst.recordCount() > 0)
        rst.moveFirst();
    return filas;
}

report::VistaPrevia* muestraInforme(report::Documento documento)
{
    auto* vista = new report::VistaPrevia(std::move(documento), mmain00::instancia());
    // Qt deletes the window when it closes, so the returned pointer must not be used after the
    // operator closes the preview.
    vista->setAttribute(Qt::WA_DeleteOnClose);
    vista->abre();
    return vista;
}

} // namespace q::seguimiento
