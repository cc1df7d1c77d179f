/*
 * Reads the voucher service's reply by substring search, calls the service for one order and tells
 * the operator the outcome, and totals voucher lines per class for the validation window. valorDe
 * feeds fncLeeJsonValidacion, which fncValidaTramosWS applies to what fncLlamaWS returns. The
 * per-class totals go through indiceClase and suma into fncSumaLtw, while fncSumaLtwCos totals a
 * single type code.
 */
#include "orders/ValidaBonos.h"

#include "platform/desktop/Desktop.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "remote/DatosRespuesta.h"
#include "remote/LlamaWS.h"
#include "remote/Servicios.h"
#include "remote/Web.h"
#include "startup/Estado.h"

#include <cmath>
#include <limits>

namespace q {

namespace {

// The service number and insurer code are sent with every validation call; the service number also
// names the service when no reply comes.
constexpr int kServicioTramos = 5;
const QString kObraSocialBonos = QStringLiteral("14");

// The value after `clave` up to the first `fin` that follows, without its last character and
// without quotes; false when there is no separator to end it.
bool valorDe(const QString& respuesta, const QString& clave, QChar fin, QString& valor)
{
    const int p = respuesta.indexOf(clave);
    // An absent key is not a failure: valor keeps whatever the caller passed in.
    if (p < 0)
        return true;
    const int inicio = p + clave.size();
    const int f = respuesta.indexOf(fin, inicio);
    // The character just before the separator is dropped, which for a quoted value is its closing
    // quote: after the key, "OK", becomes "OK and then OK once quotes are removed. largo below 0
    // means the separator directly follows the colon.
    const int largo = f - inicio - 1;
    if (f < 0 || largo < 0)
        return false;
    valor = respuesta.mid(inicio, largo).remove(u'"');
    return true;
}

// The class index of a type code: its first character's number, less one; -1 when not 1 to 3.
int indiceClase(const QString& codigo)
{
    // Val reads the first character after trimming: "2A" gives 2, so index 1; "4" gives 3 and an
    // empty code gives -1, and both are refused.
    const int i = static_cast<int>(vb::Val(codigo.trimmed().left(1))) - 1;
    return i >= 0 && i <= 2 ? i : -1;
}

bool suma(std::array<ClaseBonos, 3>& clases, const std::vector<LineaBono>& lineas)
{
    for (const LineaBono& l : lineas) {
        const int i = indiceClase(l.codigo);
        if (i < 0)
            return false;
        ClaseBonos& c = clases[static_cast<std::size_t>(i)];
        // Each line overwrites its class's code and title, so the last line of a class names it.
        c.codigo = l.codigo;
        c.titulo = l.titulo;
        const double total = c.cantidad + vb::Val(l.cantidad);
        // The running total is rounded half to even after every line, so 2.5 becomes 2. It must
        // fit a qint16, or the whole tally is refused.
        const double redondo = vb::roundHalfEven(total);
        if (redondo < std::numeric_limits<qint16>::min() || redondo > std::numeric_limits<qint16>::max())
            return false;
        c.cantidad = static_cast<qint16>(redondo);
    }
    return true;
}

} // namespace

bool fncLeeJsonValidacion(const QString& respuesta, QString& resultado, QString& mensaje)
{
    return valorDe(respuesta, QStringLiteral("\"tipodevalidacion\":"), u',', resultado) &&
           valorDe(respuesta, QStringLiteral("\"mensaje\":"), u'}', mensaje);
}

QString fncValidaTramosWS(int nroOrden)
{
    Estado& e = estado();
    // Cleared first, so a non-zero number after the call can only come from this call and marks it
    // as failed.
    e.gErrNro2 = 0;
    e.gErrTexto2.clear();
    const QString respuesta = fncLlamaWS(
        kServicioTramos, web::formulario({{QStringLiteral("nro_orden"), QString::number(nroOrden)}}), kObraSocialBonos);
    QString resultado, mensaje;
    // An empty reply with no error number falls through to parsing: both keys are absent, so the
    // third branch explains it.
    if (respuesta.isEmpty() && e.gErrNro2 != 0) {
        // No answer is no validation: the operator learns why, in the result's own box (which says
        // what the service was).
        mensaje = web::motivoDe(nombreWS(kServicioTramos));
    } else if (!fncLeeJsonValidacion(respuesta, resultado, mensaje)) {
        desktop::msgBox(QStringLiteral("Error al analizar el JSON."), desktop::Buttons::OK, desktop::Icon::Critical,
                        QStringLiteral("Error"));
        return QStringLiteral("N");
    } else if (resultado.isEmpty() && mensaje.isEmpty()) {
        // The service's own words when it gave some (a failure it says is told by fncLlamaWS).
        const QString dicho = web::razonDelCuerpo(respuesta.toUtf8());
        mensaje = dicho.isEmpty()
                      ? QStringLiteral("La respuesta del servidor no trae el resultado de la validación.")
                      : QStringLiteral("La respuesta del servidor no trae el resultado de la validación: ") +
                            dicho + u'.';
    }
    // Every path that gets here, no reply included, shows result and message; only the exact text
    // OK counts as success.
    const QString texto = QStringLiteral("Resultado: ") + resultado + u'\n' + QStringLiteral("Mensaje: ") + mensaje;
    if (resultado == QLatin1String("OK")) {
        desktop::msgBox(texto, desktop::Buttons::OK, desktop::Icon::Information,
                        QStringLiteral("Resultado de la Validación"));
        return QStringLiteral("S");
    }
    desktop::msgBox(texto, desktop::Buttons::OK, desktop::Icon::Critical, QStringLiteral("Error en la Validación"));
    return QStringLiteral("N");
}

TallyBonos fncSumaLtw(const std::vector<LineaBono>& necesarios, const std::vector<LineaBono>& cargados,
                      int claseConsumo)
{
    TallyBonos t;
    // On refusal the partial sums stay in the tally, but leido and valido remain false.
    if (!suma(t.necesarios, necesarios) || !suma(t.cargados, cargados))
        return t;
    t.leido = true;
    t.valido = true;
    const std::vector<std::size_t> comparadas =
        claseConsumo == 0 ? std::vector<std::size_t>{0, 1} : std::vector<std::size_t>{2};
    for (std::size_t i : comparadas)
        if (t.necesarios[i].cantidad != t.cargados[i].cantidad)
            t.valido = false;
    return t;
}

double fncSumaLtwCos(const std::vector<LineaBono>& lineas, const QString& codigo)
{
    double total = 0;
    for (const LineaBono& l : lineas) {
        if (l.codigo != codigo)
            continue;
        // A quantity that does not parse adds nothing to the total.
        if (const auto n = vb::parseNumber(l.cantidad))
            total += *n;
    }
    return total;
}

} // namespace q
