/*
 * Groups rows by the values of chosen fields, in the order each group first appears, and totals
 * chosen fields per group. A hash from a composite key to the group's index finds each row's
 * group. Sums are kept as integer hundredths in a table beside the groups and stored into each
 * group's row as doubles only after all rows are seen.
 */
#include "platform/report/Datos.h"

#include <cmath>
#include <QHash>

namespace q::report {

std::vector<Grupo> agrupar(const std::vector<Fila>& filas, const QStringList& por, const std::vector<Suma>& sumas)
{
    std::vector<Grupo> grupos;
    std::vector<std::vector<qint64>> centavos; // per group, per sum
    QHash<QString, std::size_t> indice;
    for (const Fila& fila : filas) {
        // The key holds type and value of each field, so Null and an empty text stay apart.
        QString clave;
        for (const QString& campo : por) {
            const QVariant v = fila.valor(campo);
            clave += v.isNull() ? QStringLiteral("\x1fN") : QStringLiteral("\x1fV") + v.toString();
        }
        auto it = indice.constFind(clave);
        if (it == indice.constEnd()) {
            it = indice.insert(clave, grupos.size());
            Grupo g;
            for (const QString& campo : por)
                g.fila.fija(campo, fila.valor(campo));
            grupos.push_back(std::move(g));
            centavos.emplace_back(sumas.size(), 0);
        }
        grupos[*it].detalle.push_back(fila);
        for (std::size_t i = 0; i < sumas.size(); ++i) {
            const QVariant v = fila.valor(sumas[i].campo);
            // Null values add nothing; 0.125 adds llround(12.5) = 13 hundredths, and -0.125 adds
            // -13.
            if (!v.isNull())
                centavos[*it][i] += std::llround(v.toDouble() * 100.0);
        }
    }
    // Dividing only the final integer total avoids drift from adding doubles row by row.
    for (std::size_t g = 0; g < grupos.size(); ++g)
        for (std::size_t i = 0; i < sumas.size(); ++i)
            grupos[g].fila.fija(sumas[i].nombre, static_cast<double>(centavos[g][i]) / 100.0);
    return grupos;
}

} // namespace q::report
