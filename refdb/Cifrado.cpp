#include "refdb/Cifrado.h"

#include "startup/Cifrado.h"

#include <limits>
#include <stdexcept>

namespace refdb {

QString cifrar(const QString& plano)
{
    if (plano.size() > std::numeric_limits<qint16>::max())
        throw std::invalid_argument("text too long for the cipher");
    const auto n = int(plano.size());
    QString guardado;
    guardado.reserve(n);
    for (int i = 1; i <= n; ++i) {
        const QChar c = plano.at(i - 1);
        const qsizetype k = q::kAlfabetoDestino.indexOf(c) + 1;
        if (k == 0) {
            guardado += c; // outside the alphabet: passes unchanged both ways
            continue;
        }
        if (k == 62)
            throw std::invalid_argument("the cipher cannot produce \"" + QString(c).toStdString() +
                                        "\" (position " + std::to_string(i) + ")");
        // The place p in the first alphabet with p - n - i congruent to k modulo 62.
        const int p = (int(k) + n + i - 1) % 62 + 1;
        guardado += q::kAlfabetoOrigen.at(p - 1);
    }
    return guardado;
}

} // namespace refdb
