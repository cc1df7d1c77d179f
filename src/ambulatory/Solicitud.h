#pragma once
// The submission of an ambulatory request without its window: the order state the grid's lines
// give, and insurer 23's on-line request (the professional
// type, the practice fragment, the form body) with the evaluation of its answer by the insurer's
// database. The internment request sends the same keys, rule and fragment with its own values.
#include "platform/db/Connection.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace q {

// Grid columns of the request's lines that the submission reads or stamps (the order writer's own
// are in orders/GrabaConsumo.h).
inline constexpr int kColPractica = 3;
inline constexpr int kColCantidad = 4;
inline constexpr int kColNivelAudi = 30;
inline constexpr int kColCodPracOb = 39;

// The order state (EstadoOrden) of a request: 9 in modification mode; else the state of the last
// line above 1; else, when the window limits the practices per order, what `cantMaxPrac` answers
// (empty: no limit); else 0. Only the lines decide: a refused attempt that never reached the grid
// leaves no trace.
int fncEstadoOrden(const std::vector<int>& estadosLineas, bool modifica, const std::function<int()>& cantMaxPrac);

// The performing physician's registration as insurer 23's request service takes it.
struct MatriculaProfesional {
    QString matri_prof;
    QString tipo_prof;
};
MatriculaProfesional fncTipoProfesional(const QString& registro);

// One practice line of an on-line request.
struct PracticaSolicitada {
    QString codigoObraSocial; // the insurer's own code (CodPracOb), as held
    QString descripcion;      // trimmed by the fragment
    QString cantidad;         // trimmed by the fragment
};

// DetallePracticas: one PR1/AUT group per line, in order, with the request date "yyyymmdd". The
// texts are written as XML text (&, < and > as entities), so a description cannot break the
// fragment.
QString fncDetallePracticas(const std::vector<PracticaSolicitada>& lineas, const QDate& fecha);

struct SolicitudOnLine {
    QDate fecha;             // the server date fixed at the confirmation
    QString cuitPrestador;   // gCuitPrestador
    QString matricula;       // txtCampos(0), before the professional-type rule
    QString apeyomProf;      // lblDatos(0)
    QString nroAfil;         // txtCampos(3), trimmed here
    std::vector<PracticaSolicitada> practicas;
};

// The form body: fecha_pres, cuil_prestador, matri_prof, tipo_prof, apeyom_prof, nro_afil and
// det_practicas in this order, each value percent-encoded.
QString cuerpoSolicitudOnLine(const SolicitudOnLine& s);

// What became of an on-line request.
enum class DesenlaceOnLine {
    SinRespuesta,   // the service gave no answer, or an empty one
    SinEvaluacion,  // the database's procedure failed, gave no row or a row without what its outcome
                    // reads (ErrorProceso says why)
    Aceptada,       // CODESTADO "B000": the order `nroOrden` is authorised (state 0)
    Pendiente,      // the auditors decide: request `nroSolicitud`
    Rechazada,      // refused for `motivo`
};

struct RespuestaOnLine {
    DesenlaceOnLine desenlace = DesenlaceOnLine::SinRespuesta;
    int nroOrden = 0;
    int nroSolicitud = 0;
    QString motivo; // DESESTADO
};

// Posts the request to the maker's request service (cod_obsoc "13"), the whole program waiting for the
// answer, and hands it with the grid's JSON to norq.OL_JSSolOscera ("Valida Prácticas").
// `reinstala` runs when the wait is over, so the answer is judged by this request's insurer.
// Shows nothing itself but the look-up's wait window.
RespuestaOnLine fncEnviaSolicitudOnLine(const SolicitudOnLine& s, const QString& json,
                                        const std::function<void()>& reinstala = {});
// The same with the evaluating procedure and the values it takes after the answer given by the
// caller (the internment request: norq.OL_JSSolIntOscera with the window's JSON and practice code).
RespuestaOnLine fncEnviaSolicitudOnLine(const SolicitudOnLine& s, const QString& procedimiento,
                                        const db::Params& valores, const std::function<void()>& reinstala = {});

} // namespace q
