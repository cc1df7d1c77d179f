#pragma once
// Insurer 23's on-line requests: the form body of the maker's request service (professional type,
// practice groups) and the evaluation of its answer by a procedure of the insurer's database. The
// ambulatory and the internment windows share them; each window passes its own procedure and values.
#include "platform/db/Connection.h"

#include <QString>

namespace q {

// The professional type and the registration sent for a physician's registration (trimmed).
struct Profesional {
    QString matricula;
    QString tipo; // empty for a registration of 6 characters or fewer
};
Profesional fncTipoProfesional(const QString& registro);

// One practice group of the request (PR1 and AUT elements); `fecha` as "yyyymmdd".
QString fncGrupoPractica(const QString& codigo, const QString& descripcion, const QString& cantidad,
                         const QString& fecha);

// The request body, its keys in the service's order, each value form-encoded.
QString fncCuerpoSolicitud(const QString& fecha, const QString& cuitPrestador, const Profesional& profesional,
                           const QString& apellidos, const QString& nroAfiliado, const QString& practicas);

enum class EstadoSolicitud {
    SinRespuesta, // no answer from the service, or none the procedure could evaluate (shown)
    Aceptada,     // CODESTADO "B000"
    Pendiente,    // not accepted and nroop not 0: left to the auditors
    Rechazada,
};

struct RespuestaSolicitud {
    EstadoSolicitud estado = EstadoSolicitud::SinRespuesta;
    int nroOrden = 0;     // nroorden, 0 when empty
    int nroSolicitud = 0; // nroop
    QString texto;        // DESESTADO
};

// Posts `cuerpo` to the request service and evaluates the answer with `procedimiento`, the answer
// first and then `valores`. A missing or unreadable answer is shown here ("Error al conectar al Web
// Service", with the procedure's error when it gave one); the other outcomes are the caller's to
// show (prdInformaSolicitud). The wait window is the caller's.
RespuestaSolicitud fncEnviaSolicitud(const QString& cuerpo, const QString& procedimiento, const db::Params& valores,
                                     const QString& caption);

// Shows the outcome of a pending or refused request; nothing for the others.
void prdInformaSolicitud(const RespuestaSolicitud& r);

} // namespace q
