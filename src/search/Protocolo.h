#pragma once
// The look-up protocol every find of the program follows, and the program-wide result it leaves
// (ResultadoBusqueda in Estado: gEncontroSN, gCampos/gValores, gBusquedaSTR ...):
//   no rows (or no record set): not found, the previous names and values stay;
//   one row: returned at once, Null and empty values as one blank;
//   several rows: offered in the record browser, whose pick is the result (none: not found).
#include "platform/db/Recordset.h"
#include "platform/db/StreamedRead.h"

#include <QString>
#include <functional>
#include <memory>

namespace q {

// What the record browser is handed; it leaves its pick in gCamposSel/gValoresSel (and their lists).
struct PedidoBuscador {
    db::RecordsetPtr rst;
    QString BusquedaSTR;
    QString ConecStr;
    QString NameTable;
    // The read still filling rst, when it has not ended; the browser waits on it for the rows a
    // step needs and stops it when it closes.
    std::shared_ptr<db::StreamedRead> lectura;
};

// The browser the protocol opens: frmBuscaRegistros shown modally unless a test installed its own.
// install returns the one it replaces; an empty function restores the window.
using Buscador = std::function<void(const PedidoBuscador&)>;
Buscador instalaBuscador(Buscador buscador);

// Steps 2 and 3 of the protocol: found flag set, gCpoID1 emptied, events run once, wait window up.
void prdIniciaBusqueda();
// Steps 5 to 9 over the rows a look-up found (nullptr: the query failed). Closes the wait window.
void prdEntregaResultado(const db::RecordsetPtr& rst, const QString& caption);
// Steps 4 to 9 with the query read in the background (a thread with a connection of its own), so
// that the windows keep painting and a large result shows its first page as soon as it is read:
// waits, the wait window saying what for, until the query found nothing, one row or a page of rows.
// A failure fills ErrorProceso for a procedure, ErrorAcceso for a statement (cleared on success when
// `limpiaError`), as fncEjecutaSP and fncAbreRst do. Esc stops the look-up: gBusquedaCancelada, not
// found, and the result lists as they were. A wait for another workstation's lock given up (Esc, or
// at once after the command gave one up) is a failure of its own, vb::errGivenUp: never "not found".
// After such a give-up the command's look-ups read nothing and fail the same way.
void prdEntregaLectura(const db::StreamedRead::Source& origen, const QString& caption, bool limpiaError = true);
// A run-time error inside a look-up: not found, the error in ErrorProceso (its description only).
void prdFalloBusqueda(int numero, const QString& descripcion);
// Around a look-up whose "could not search" is told apart from "not found": the two error pairs
// emptied before it, and after it found nothing whether it failed (a table that could not be read
// leaves its reason in ErrorAcceso, moved to ErrorProceso).
void prdLimpiaErroresBusqueda();
bool fncBusquedaFallida();
// The failure of a look-up as the operator reads it: `que`, ":", a line break and ErrorProceso
// (its number, " - " and its text), critical. A wait given up is told as the lists tell it, once a
// command (avisaAbandono).
void prdAvisaFalloBusqueda(const QString& que);
// After such a look-up: true when it found a row; otherwise false, and a failed search told under
// `que` (nothing found is the operator's to see in the unchanged box).
bool fncEncontroOAvisa(const QString& que);

// The wait window and the caller's window, behind seams so that the logic stays free of widgets.
void muestraEspera();
void cierraEspera();
// How the wait for a background read ended.
enum class FinEspera {
    Leida,     // `listo` holds or the read ended
    Cancelada, // Esc while it read
    Abandonada // the wait for another workstation's lock given up: with Esc, or at once where the
               // command gave one up already (recorded for the rest of the command, abandonaEspera)
};
// Runs the events (input set aside, the wait window up and counting the rows read, `que` saying what
// it waits for, or that the database is held) until `listo` holds, the read ends or the operator
// pressed Esc.
FinEspera esperaLectura(db::StreamedRead& lectura, const std::function<bool()>& listo, const QString& que);
void traeAlFrente(); // gFormActual back to the front after a pick

} // namespace q
