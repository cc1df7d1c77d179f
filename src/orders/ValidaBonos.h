#pragma once
// The validation of an order's vouchers at insurer 20's voucher service, the per-class tally the
// validation window keeps, and the voucher step the ambulatory window and the resolved-orders list
// offer after an order (the last two open the window: they live beside it, frmValidaTramos.cpp).
// Widget-free interface.
#include <QString>
#include <array>
#include <vector>

class QObject;

namespace q {

// The two values of the service's reply, read by plain substring search as the service writes
// it: the text after "tipodevalidacion": up to the next "," and after "mensaje": up to the next
// "}", each without its last character and without double quotes. A key that is absent leaves
// its value empty. False when a key is present with no separator after it (or the separator right
// after the colon): the reply cannot be read.
bool fncLeeJsonValidacion(const QString& respuesta, QString& resultado, QString& mensaje);

// Sends "nro_orden=<n>" to the voucher service and tells the operator the result: "S" only when
// the service answered the result "OK" exactly; "N" for any other result, an unreadable reply, or
// no reply at all (then the message says why in place of the service's).
QString fncValidaTramosWS(int nroOrden);

// A line of one of the window's two lists: the type code (its first character is the class
// digit), the type's title and the quantity as shown.
struct LineaBono {
    QString codigo;
    QString titulo;
    QString cantidad;
};

struct ClaseBonos {
    QString codigo;
    QString titulo;
    qint16 cantidad = 0;
};

// fncSumaLtw: per class (index = class digit - 1) the vouchers needed and entered. `valido` when
// every compared class (1 and 2 for an ambulatory order, 3 otherwise) has as many entered as
// needed; false also for a code whose class is not 1 to 3 or a count beyond 16 bits, and then
// `leido` is false too (nothing to show).
struct TallyBonos {
    bool valido = false;
    bool leido = false;
    std::array<ClaseBonos, 3> necesarios;
    std::array<ClaseBonos, 3> cargados;
};
TallyBonos fncSumaLtw(const std::vector<LineaBono>& necesarios, const std::vector<LineaBono>& cargados,
                      int claseConsumo);

// fncSumaLtwCos: the quantity of the lines of type `codigo` (exact, case-sensitive) whose quantity
// is a number.
double fncSumaLtwCos(const std::vector<LineaBono>& lineas, const QString& codigo);

// The voucher step of a stored order (state 0) or of a resolved one (state 17): with vouchers
// validated at the insurer (gWSBonosIAPOS 1), a number above 0 and an amount to pay, asks
// "REALIZA VALIDACIÓN BONOS DIGITALES???" unless gBonoxWS is 1, moves the order to state 17 when
// asked to (OL_CbiaEstadoOrden), and opens the validation window for the order, waiting for it.
// Returns "S" when the order may be printed: the vouchers were validated, or no validation was
// due or wanted.
QString ofreceValidacionBonos(int nroOrden, int claseConsumo, bool conImporte, bool pasaAEstado17);

// Opens the validation window for the order and waits, yielding to events, until it closes;
// meanwhile the operator's input and the focus go to that window alone, so nothing else acts
// (nothing is stored or sent twice, no other window takes a key). Returns its answer
// gRespValidaBonos, which starts as "N" for every order. Nothing opens for a number of 0 or less ("N").
QString fncValidaBonos(int nroOrden, int claseConsumo);

} // namespace q
