#include "followup/Seguimiento.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/Dates.h"

#include <algorithm>
#include <set>

namespace q::seguimiento {

int tipoOrdenColumna(int posicion)
{
    if (posicion == 7 || posicion == 8 || (posicion >= 12 && posicion <= 15))
        return 2;
    if (posicion >= 1 && posicion <= 6)
        return 0;
    return 1;
}

int argumentoObraSocial(int codigo, const QString& nroInterno)
{
    return codigo == 23 ? 23 : static_cast<int>(vb::Val(nroInterno));
}

QDateTime fechaDeCaja(const QString& texto, const QDateTime& servidor)
{
    if (const auto fecha = vb::parseDate(texto.trimmed()))
        return *fecha;
    return servidor;
}

bool esNumero(const QString& texto)
{
    return !texto.trimmed().isEmpty() && vb::parseNumber(texto).has_value();
}

bool coincideDocumento(const QString& celda, double numero)
{
    return vb::Val(celda) == numero;
}

bool contieneNombre(const QString& celda, const QString& texto)
{
    return celda.trimmed().toUpper().contains(texto.toUpper());
}

bool comienzaNombre(const QString& celda, const QString& texto)
{
    return celda.trimmed().startsWith(texto);
}

std::vector<int> primerasMarcadas(const std::vector<Fila>& filas)
{
    std::vector<int> res;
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
    std::set<int> vistas;
    for (const Fila& f : filas)
        if (f.marcada && vistas.insert(f.nroOrden).second)
            res.push_back(f.nroOrden);
    return res;
}

int estadoFacturado(int estado)
{
    return estado == 17 ? 7 : 8;
}

ResultadoFacturacion imprimeYFactura(const std::vector<OrdenResuelta>& ordenes, const AccionesFacturacion& a)
{
    ResultadoFacturacion r;
    std::set<int> hechas;
    int k = 0;
    for (const OrdenResuelta& o : ordenes) {
        ++k;
        // One order, one print and one mark in a run, wherever its lines stand in the list.
        if (!hechas.insert(o.nroOrden).second)
            continue;
        if (a.progreso)
            a.progreso(o, k, static_cast<int>(ordenes.size()));
        if (a.bonos(o, o.coseguro > 0 && o.estado == 17) != QLatin1String("S") || o.estado == 10)
            continue;
        // Another window or workstation may have printed it since the list was read.
        if (a.estadoActual && a.estadoActual(o) != o.estado) {
            r.fallas << QStringLiteral("Orden %1: cambió de estado desde que se leyó la lista; no se imprime")
                            .arg(o.nroOrden);
            continue;
        }
        if (!a.imprime(o)) {
            r.fallas
                << QStringLiteral("Orden %1: no se pudo imprimir; no se marca facturada").arg(o.nroOrden);
            continue;
        }
        r.impresas.push_back(o.nroOrden);
        QString motivo;
        if (a.factura(o, estadoFacturado(o.estado), motivo))
            r.facturadas.push_back(o.nroOrden);
        else
            r.fallas << QStringLiteral("Orden %1: impresa pero no se pudo marcar facturada (%2)")
                            .arg(o.nroOrden)
                            .arg(motivo);
    }
    return r;
}

} // namespace q::seguimiento
