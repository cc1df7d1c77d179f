#pragma once
// Order numbers from the branch counter tsucursal (Nro_Orden is the next number to hand out).
// Two operators can never get the same number: the counter is read and advanced inside a
// transaction that holds the write lock from its start (BEGIN IMMEDIATE on the embedded engine, whose
// busy time-out makes a second writer wait) or the row's update lock (UPDLOCK, HOLDLOCK on SQL Server).
#include "platform/db/Connection.h"

#include <QString>

namespace q {

// The counter's read, as each engine locks it.
QString textoLeeContador(db::Engine motor);

// Takes the branch's next number inside the transaction open on `cnn` and advances the counter.
// Throws vb::Error when the branch has no counter row (3021) or the counter cannot be advanced.
int tomaNumero(db::Connection& cnn, int sucursal);

// fncProximaOrden: the branch's next number, committed at once on a connection of its own (a store
// that fails afterwards leaves a gap). 0 with ErrorProceso set when no number could be taken. Leaves
// gCnnTrans cleared.
int fncProximaOrden(int sucursal);

} // namespace q
