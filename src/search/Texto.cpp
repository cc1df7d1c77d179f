/*
 * Shapes what is typed into a search box: it cuts the text at a semicolon, spots SQL keywords,
 * escapes quotes for LIKE, tests and binds numbers, and turns the text into the pattern the
 * look-up buttons search with.
 */
#include "search/Texto.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"

#include <array>
#include <cmath>

namespace q {

QString fncCortaPuntoYComa(const QString& texto)
{
    // Example: "12;DROP" gives "12", and a text that begins with ";" gives an empty text.
    const qsizetype i = texto.indexOf(u';');
    return i < 0 ? texto : texto.left(i);
}

bool fncTieneClaveSQL(const QString& texto)
{
    static const std::array<QString, 8> claves = {
        QStringLiteral("ALTER "),  QStringLiteral("DROP "),    QStringLiteral("DELETE "),
        QStringLiteral("INSERT "), QStringLiteral("UPDATE "),  QStringLiteral("EXEC "),
        QStringLiteral("EXECUTE "), QStringLiteral("KILL ")};
    // Keywords are matched anywhere in the text, not as whole words. A keyword that ends the text
    // has no blank after it, so it is not caught.
    const QString mayus = texto.toUpper();
    for (const QString& c : claves)
        if (mayus.contains(c))
            return true;
    return false;
}

QString fncComillas(const QString& texto)
{
    QString r = texto;
    return r.replace(u'\'', QStringLiteral("['']"));
}

bool fncEsNumero(const QString& texto)
{
    return !texto.trimmed().isEmpty() && vb::parseNumber(texto).has_value();
}

QVariant fncNumeroEnlazado(const QString& texto)
{
    // A text that is no number binds as 0.
    const double v = vb::parseNumber(texto).value_or(0.0);
    // 2^63 and beyond fit no 64-bit integer (converting it would be undefined): the runtime's
    // overflow, as CLng gives for a number out of its range.
    constexpr double limite = 9223372036854775808.0;
    if (!std::isfinite(v) || v >= limite || v < -limite)
        throw vb::Error(vb::errOverflow);
    // Example: "12" binds as the integer 12, and "12.5" as the double 12.5.
    if (v == std::trunc(v))
        return static_cast<qlonglong>(v);
    return v;
}

QString fncPreparaBusqueda(const QString& texto, bool quitaPuntos)
{
    QString t = texto.trimmed();
    if (quitaPuntos) {
        QString sinPuntos = t;
        sinPuntos.remove(u'.');
        if (fncEsNumero(sinPuntos))
            t = sinPuntos;
    }
    if (t.startsWith(u'*'))
        t[0] = u'%';
    if (t.isEmpty())
        return QStringLiteral("%");
    // Example: "abc" becomes "%abc%", "*abc" becomes "%abc", and "42" stays "42".
    if (!fncEsNumero(t) && !t.startsWith(u'%'))
        t = u'%' + t + u'%';
    return t;
}

} // namespace q
