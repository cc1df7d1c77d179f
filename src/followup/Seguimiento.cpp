/*
 * Decision helpers and the print-and-bill loop of the follow-up list. The small functions map
 * column positions, codes and states to numbers, read cell text, and pick out the marked orders.
 * imprimeYFactura drives each resolved order through the callbacks in AccionesFacturacion in a
 * fixed order: still-unbilled check, vouchers, taking the mark, printing, and giving the mark back
 * when printing fails. Each outcome goes into ResultadoFacturacion.
 */
#include "followup/Seguimiento.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/Dates.h"

#include <algorithm>
#include <set>

namespace q::seguimiento {

int tipoOrdenColumna(int posicion)
{
    // Positions 7, 8 and 12 to 15 give 2; positions 1 to 6 give 0; 0, 9 to 11, 16 and above, and
    // negatives give 1.
    if (posicion == 7 || posicion == 8 || (posicion >= 12 && posicion <= 15))
        return 2;
    if (posicion >= 1 && posicion <= 6)
        return 0;
    return 1;
}

int argumentoObraSocial(int codigo, const QString& nroInterno)
{
    // Code 23 is passed through unchanged; any other code is replaced by the numeric value of
    // nroInterno.
    return codigo == 23 ? 23 : static_cast<int>(vb::Val(nroInterno));
}

QDateTime fechaDeCaja(const QString& texto, const QDateTime& servidor)
{
    // Text that parses as a date after trimming wins; blank or unparseable text falls back to the
    // server time.
    if (const auto fecha = vb::parseDate(texto.trimmed()))
        return *fecha;
    return servidor;
}

bool esNumero(const QString& texto)
{
    // Blank or all-space text is rejected before parsing.
    return !texto.trimmed().isEmpty() && vb::parseNumber(texto).has_value();
}

bool coincideDocumento(const QString& celda, double numero)
{
    // An exact comparison with the cell's numeric value.
    return vb::Val(celda) == numero;
}

bool contieneNombre(const QString& celda, const QString& texto)
{
    // Case-insensitive. Only the cell is trimmed, so spaces inside `texto` must match.
    return celda.trimmed().toUpper().contains(texto.toUpper());
}

bool comienzaNombre(const QString& celda, const QString& texto)
{
    // Case-sensitive, unlike contieneNombre.
    return celda.trimmed().startsWith(texto);
}

std::vector<int> primerasMarcadas(const std::vector<Fila>& filas)
{
    std::vector<int> res;
    // Only a repeat of the last listed order is skipped, and unmarked rows do not reset it. Marked
    // orders 5, 5, 7, 5 give indices 0, 2, 3. Because it starts at 0, a marked order 0 is never
    // listed.
    int anterior = 0;
    for (std::size_t i = 0; i < filas.size(); ++i) {
        if (!filas[i].marcada || filas[i].nroOrden == anterior)
            continue;
        res.push_back(static_cast<int>(i));
        anterior = filas[i].nroOrden;
    }
    return res;
}

std::vector<int> ordenesMarcadas(const std::vector<Fila>& filas)
{
    std::vector<int> res;
    // Repeats anywhere are dropped, keeping first-seen order: 5, 5, 7, 5 give 5, 7.
    std::set<int> vistas;
    for (const Fila& f : filas)
        if (f.marcada && vistas.insert(f.nroOrden).second)
            res.push_back(f.nroOrden);
    return res;
}

int estadoFacturado(int estado)
{
    // State 17 maps to 7; every other state maps to 8.
    return estado == 17 ? 7 : 8;
}

ResultadoFacturacion imprimeYFactura(const std::vector<OrdenResuelta>& ordenes, const AccionesFacturacion& a)
{
    ResultadoFacturacion r;
    std::set<int> hechas;
    // k counts every entry, skipped duplicates included, so progreso gets the entry's position in
    // `ordenes`.
    int k = 0;
    for (const OrdenResuelta& o : ordenes) {
        ++k;
        // One order, one print and one mark in a run, wherever its lines stand in the list.
        if (!hechas.insert(o.nroOrden).second)
            continue;
        if (a.progreso)
            a.progreso(o, k, static_cast<int>(ordenes.size()));
        QString motivo;
        // motivo is captured by reference. Each callback is the argument of noSeImprime, so it
        // fills motivo before the lambda reads it.
        const auto noSeImprime = [&](Marca m) {
            if (m == Marca::YaTomada)
                r.fallas << QStringLiteral("Orden %1: ya fue facturada o cambió de estado desde que se leyó la "
                                           "lista; no se imprime")
                                .arg(o.nroOrden);
            else if (m == Marca::Falla)
                r.fallas << QStringLiteral("Orden %1: no se pudo marcar facturada (%2); no se imprime")
                                .arg(o.nroOrden)
                                .arg(motivo);
            return m != Marca::Tomada;
        };
        // The vouchers are offered only for an order still to bill: validating them for an order
        // billed elsewhere would validate them twice at the insurer.
        if (a.sinFacturar && noSeImprime(a.sinFacturar(o, motivo)))
            continue;
        // bonos runs before the state test, so it is called even in state 10. Its flag is true
        // only with a positive coseguro in state 17. Any answer but "S" skips the order with no
        // message.
        if (a.bonos(o, o.coseguro > 0 && o.estado == 17) != QLatin1String("S") || o.estado == 10)
            continue;
        const int nuevo = estadoFacturado(o.estado);
        if (noSeImprime(a.toma(o, nuevo, motivo)))
            continue;
        // A printed order counts as both printed and billed. A failed print whose mark is given
        // back is only a failure. If giving the mark back also fails, the order stays billed and
        // its message says so.
        if (a.imprime(o)) {
            r.impresas.push_back(o.nroOrden);
            r.facturadas.push_back(o.nroOrden);
        } else if (a.devuelve(o, motivo)) {
            r.fallas << QStringLiteral("Orden %1: no se pudo imprimir; queda sin facturar").arg(o.nroOrden);
        } else {
            r.facturadas.push_back(o.nroOrden);
            r.fallas << QStringLiteral("Orden %1: no se pudo imprimir y quedó marcada facturada (%2); "
                                       "reimprímala desde Autorizadas del Día")
                            .arg(o.nroOrden)
                            .arg(motivo);
        }
    }
    return r;
}

} // namespace q::seguimiento
