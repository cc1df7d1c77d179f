#pragma once
// Changes to a stored order and the version stamp of a store. Each runs one statement with bound
// values in a transaction on a connection of its own and reports through ErrorProceso: clear after
// success, the failure's number and description otherwise ("No pudo Abrir conexion" and -1 when no
// connection opens). Dates are bound as dates (midnight of the day given), never as day-first text.
#include "platform/db/Connection.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace q {

// Billed: state `estadoNuevo` (7 or 8) and FacturadoSN 1 on every row of the order.
void prdFacturaOrden(int nroOrden, int sucursal, int estadoNuevo);

// The vouchers of an order annulled here whose annulment the insurer's service did not confirm:
// they may still stand as used there, and their annulment has to be repeated at the insurer.
struct BonosSinAnular {
    int nroOrden = 0;
    QStringList bonos; // as stored for the order (none when they could not be read)
    QString motivo;    // why the service did not confirm it, as a sentence
};

// Annulled: state 3 and Fecha_Anul on every row of the order. Where the insurer validates vouchers
// (WSBonosIAPOS above 0) the order's voucher is cancelled at the insurer's service first; the order
// is annulled whatever it answers. Answers the vouchers when the service did not confirm their
// annulment, nothing when it did or none was stored.
std::optional<BonosSinAnular> prdAnulaOrden(int nroOrden, int sucursal, const QDateTime& fechaAnulacion);

// "S" when the voucher-annulment service answered "Mensaje: Ok" for the order's stored voucher;
// "N" otherwise, and without a stored voucher nothing is sent. After a call that did not confirm the
// annulment, ErrorProceso says why (no answer, or what the answer said instead).
QString fncAnulaBonoIapos(int nroOrden);

// Closes an internment: discharge and admission dates, diagnosis and the server date as processing
// date on the order's row of that insurer, when it is still open (no discharge date); the state is
// left as it is. The rows closed: 0 when none was open, -1 when the statement failed.
int prdCierraInternacion(int obraSocial, int nroOrden, int sucursal, const QDateTime& fechaHasta,
                         const QDateTime& fechaDesde, const QString& diagnostico);

// One AutVersion row for an order the program did not store itself (insurer 23's, created by its
// service); true when it was added. The order writers stamp their orders in the order's own
// transaction (insertaVersion).
bool fncGrabaVersion(int operador, const QString& puesto, const QString& version, int nroOrden);

// The AutVersion row of order `nroOrden` stored by `operador` from this workstation with this client
// (gNamePuesto, gVersion), on `cnn`: inside a writer's transaction, the order and its stamp commit
// together, so a program killed in between leaves neither. Throws vb::Error.
void insertaVersion(db::Connection& cnn, int operador, int nroOrden);

} // namespace q
