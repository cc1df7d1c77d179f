/*
 * Maps each character through two alphabets, shifted by the text's length and the character's
 * position.
 */
#include "startup/Cifrado.h"

#include "platform/vb/Error.h"

#include <limits>

namespace q {

QString fncEncriptarCaracter(const QString& caracter, qint16 largo, qint16 posicion)
{
    // An empty string, or a character absent from kAlfabetoOrigen, comes back unchanged.
    const qsizetype p = caracter.isEmpty() ? -1 : kAlfabetoOrigen.indexOf(caracter) + 1;
    if (p <= 0)
        return caracter;
    const int x = int(p) - largo - posicion;
    // x reduced into 0..61; 0 names no character.
    const int e = x >= 1 ? x % 62 : 62 + x % 62;
    const int k = e % 62;
    if (k == 0)
        throw vb::Error(vb::errInvalidCall);
    return kAlfabetoDestino.at(k - 1);
}

QString fncEncriptar(const QString& texto)
{
    // The length becomes every character's largo and must fit qint16.
    if (texto.size() > std::numeric_limits<qint16>::max())
        throw vb::Error(vb::errOverflow);
    const auto n = qint16(texto.size());
    QString resultado;
    resultado.reserve(n);
    for (qint16 i = 1; i <= n; ++i)
        resultado += fncEncriptarCaracter(texto.mid(i - 1, 1), n, i);
    return resultado;
}

} // namespace q
