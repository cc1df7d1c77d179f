#pragma once
// An authorisation order: the Consumo rows sharing Nro_Orden and Cod_Sucursal, all in one state.
// What the writers and state changes share: the states, the class, the sheets, the error pair they
// report through and the boxes of the current window they fill.
#include "platform/db/Connection.h"
#include "startup/Estado.h"

#include <QString>

namespace vb {
class Error;
}

namespace q {

// EstadoOrden: Consumo.estado on every row of an order.
namespace estado_orden {
inline constexpr int kAutorizada = 0;         // authorised on line
inline constexpr int kAnulada = 3;            // Fecha_Anul holds the date
inline constexpr int kAprobadaImpresa = 7;    // FacturadoSN 1
inline constexpr int kRechazadaImpresa = 8;   // FacturadoSN 1
inline constexpr int kPendienteAuditoria = 9; // stored for audit, reopened or with new reports
inline constexpr int kResueltaSinImprimir = 10;
inline constexpr int kAprobadaAImprimir = 17;
inline constexpr int kRechazadaSinImprimir = 18;
} // namespace estado_orden

// ClaseConsumo.
inline constexpr int kClaseAmbulatoria = 0;
inline constexpr int kClaseInternacion = 1;

// Lines are printed in sheets of 7: line n (from 1) is on sheet 1 + (n - 1) div 7.
inline constexpr int kLineasPorHoja = 7;
constexpr int hojaDeLinea(int linea)
{
    return 1 + (linea - 1) / kLineasPorHoja;
}

namespace orden {

inline const QString kSinConexion = QStringLiteral("No pudo Abrir conexion");

// ErrorProceso (gErrTexto2/gErrNro2) as the data layer fills it: the number, " - ", the description.
void fijaError(const vb::Error& e);
void fijaError(const QString& texto, int numero);
void limpiaError();
// A writer's failure: its own fixed texts (number -1) go alone, any other error as fijaError.
void fijaFalla(const vb::Error& e);
bool hayError();

// A connection of the writer's own on `conexion` (the active connection string); nullptr with "No pudo Abrir
// conexion" and -1 in ErrorProceso when none opens. Writers' connections are kept open between
// stores, as the data provider pools them (opening one reads the whole catalog's definition):
// devuelveConexion gives it back, closed when the writer failed.
db::ConnectionPtr abreConexion(const QString& conexion = ::q::estado().gConexion);
void devuelveConexion(const db::ConnectionPtr& cnn, bool fallo = false);

// The box `nombre` (object name) with array index `indice` (-1: not an array member) among the
// registered controls of the current window gFormActual receives `texto`. A window without it is
// left alone.
void fijaCaja(const QString& nombre, int indice, const QString& texto);

} // namespace orden

// The box a window shows when a writer failed: titled "Error en grabación", with
// "se ha producido el siguiente  error: ", a line break and ErrorProceso's text.
void muestraErrorGrabacion();

} // namespace q
