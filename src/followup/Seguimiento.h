#pragma once
// What the follow-up lists decide, over plain values: the sort kind of a column, the arguments of
// the list procedures, the search tests, which ticked rows stand for one order, and the printing
// and billing run of the orders resolved by audit.
#include "followup/Facturacion.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace q::seguimiento {

// prdOrdenaLtw's kinds for the column at 1-based `posicion`: positions 7, 8 and 12 to 15 sort as
// dates (2), 1 to 6 as numbers (0), any other as text (1), whatever the column holds.
int tipoOrdenColumna(int posicion);

// The insurer argument of the list procedures: 23 for insurer 23, else the insurer's NroInterno
// (the number its box holds).
int argumentoObraSocial(int codigo, const QString& nroInterno);

// The day a date box stands for: the date it holds, else the server's.
QDateTime fechaDeCaja(const QString& texto, const QDateTime& servidor);

// The search tests. A document matches a cell of that numeric value (empty reads 0); a name a cell
// that, trimmed and in upper case, holds the typed text in upper case; the resolved list's next
// match takes a cell that, trimmed, begins with the typed text as typed.
bool esNumero(const QString& texto);
bool coincideDocumento(const QString& celda, double numero);
bool contieneNombre(const QString& celda, const QString& texto);
bool comienzaNombre(const QString& celda, const QString& texto);

// One row of a list as the loops read it: the order number and the tick.
struct Fila {
    int nroOrden = 0;
    bool marcada = false;
};
// The rows that stand for their order in a loop over the ticked rows: every ticked row whose order
// differs from the previous ticked row's (lines of one order ticked together and adjacent are one).
std::vector<int> primerasMarcadas(const std::vector<Fila>& filas);
// Every ticked order once, in list order, whether its lines are adjacent or not.
std::vector<int> ordenesMarcadas(const std::vector<Fila>& filas);

// Printing and billing of resolved orders.
struct OrdenResuelta {
    int nroOrden = 0;
    int estado = 0;
    double coseguro = 0;
    int clase = 0;
    QString observa;
};

// What the run asks of the window and the data layer, so that it can be followed step by step.
struct AccionesFacturacion {
    // Before the voucher step: whether the order is still unbilled in the state the list showed
    // (fncSigueSinFacturar), so that no voucher is validated for an order billed elsewhere.
    std::function<Marca(const OrdenResuelta&, QString& motivo)> sinFacturar;
    // The voucher step: "S" when the order may be printed. `conImporte` (an approved order that
    // carries a co-payment) is when the insurer's voucher validation is offered.
    std::function<QString(const OrdenResuelta&, bool conImporte)> bonos;
    // Takes the billing mark in the new state before the print (fncTomaFactura); `motivo` says why
    // on a failure.
    std::function<Marca(const OrdenResuelta&, int estadoNuevo, QString& motivo)> toma;
    std::function<bool(const OrdenResuelta&)> imprime; // false: not shown
    // Gives the mark back after a failed print; false (with why) when it stays.
    std::function<bool(const OrdenResuelta&, QString& motivo)> devuelve;
    // Before each order: its place in the run (from 1) and how many there are (optional).
    std::function<void(const OrdenResuelta&, int k, int n)> progreso;
};

struct ResultadoFacturacion {
    std::vector<int> impresas;
    std::vector<int> facturadas;
    QStringList fallas; // one line per order left as it was, in the operator's words
};

// The state a printed order takes: 7 from 17, 8 from any other.
int estadoFacturado(int estado);

// Prints and bills each order once, in order, after its voucher step. The mark is taken first, so an
// order billed since the list was read (a second run, another workstation) is not printed again, and
// an order whose print fails gets its mark back. An order whose vouchers are not validated or in
// state 10 is neither printed nor billed.
ResultadoFacturacion imprimeYFactura(const std::vector<OrdenResuelta>& ordenes,
                                     const AccionesFacturacion& acciones);

} // namespace q::seguimiento
