#pragma once
// The generic look-ups: a stored procedure's rows, and the search of any table or view by a typed
// text. Both leave their result through the protocol (Protocolo.h). Every value is bound: the
// names of tables and fields come from the callers' constants, never from what is typed.
#include "platform/db/Connection.h"

#include <QString>

namespace q {

// The procedure's rows through fncEjecutaSP, the values going to its parameters in order (the
// procedures' arguments, which the older callers wrote out as text, are bound values here).
// gBusquedaSTR holds the procedure's name. A failed call is a miss with ErrorProceso filled.
void prdBuscaSPParam(const QString& procedimiento, const db::Params& valores, const QString& caption);
void prdBuscaSP(const QString& procedimiento, const db::Params& valores, const QString& caption);

// prdBuscar's arguments, by name.
struct BusquedaTabla {
    QString tabla;        // with its owner: "norq.busDiagnostico"
    QString campoCodigo;  // equal to a number
    QString campoTexto;   // LIKE the text
    int numComoTexto = 0; // -1: a number is searched in campoTexto when there is no code field
    QString campoAlt;     // OR LIKE the text
    QString condicion;    // fixed condition; written back as " WHERE (cond) AND "
    QString caption;      // the browser's caption word
    db::Params valores;   // for "?" markers of the condition
    int limite = 0;       // 0: no limit
    QString orden;        // appended after the WHERE clause as it stands
    int exacto = 0;       // -1: a number searched in campoTexto matches exactly
};

// Cuts the text at ";", empties it when the keyword guard trips (the search goes on with "%"),
// turns quotes into "['']" and writes it back; searches; gBusquedaSTR holds the statement.
void prdBuscar(BusquedaTabla& b, QString& texto);

// The statement and its values as prdBuscar runs them (the text already prepared).
struct Sentencia {
    QString sql;
    db::Params valores;
};
Sentencia fncSentenciaBuscar(BusquedaTabla& b, const QString& texto);

} // namespace q
