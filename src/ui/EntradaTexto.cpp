/*
 * Checks and rewrites what the operator types into text fields and returns the result as a value
 * (text, caret, colour, beeps or a failure message), leaving the widget to the caller.
 * aplicarMascara fits text to a mask of '#' digits, '@' non-digits and literal separators; cancela
 * and validaFecha test a value against a field type's maximum or a date's day bounds; armaFecha
 * completes a date typed without slashes. filtrar, numericFixedDec and nombrePropio drop or recase
 * characters, moving the caret for each character dropped or inserted.
 */
#include "ui/EntradaTexto.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Error.h"

#include <algorithm>
#include <limits>

namespace q::entrada {

namespace {

bool esDigito(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

bool esLetra(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

bool esFecha(const QString& t)
{
    return vb::IsDate(t);
}

QDateTime aFecha(const QString& t)
{
    return vb::CDate(t);
}

// The leading number; a number too large for the runtime is larger than any limit here.
double valor(const QString& t)
{
    try {
        return vb::Val(t);
    } catch (const vb::Error&) {
        return std::numeric_limits<double>::infinity();
    }
}

QString formatoFecha(const QDateTime& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

ResultadoMascara aplicarMascara(const QString& texto, int caret, const QString& mascara)
{
    ResultadoMascara r;
    QString s = texto;
    // Over-long text is cut to the mask's length with the caret at its end and one beep; r already
    // carries the cut text, so an early return below still writes it.
    if (s.size() > mascara.size()) {
        s.truncate(mascara.size());
        caret = int(s.size());
        r.escribir = true;
        r.texto = s;
        r.caret = caret;
        ++r.pitidos;
    }
    QString salida;
    qsizetype i = 0;
    qsizetype j = 0;
    // i walks the text and j the mask. With mask "##/##" and text "1234", 1 and 2 are taken, '3'
    // meets '/', so '/' is inserted and the caret moves one right, then 3 and 4 follow: "12/34".
    while (i < s.size()) {
        if (j >= mascara.size()) {
            // Mask exhausted with characters left (separators were inserted): drop them, as for an
            // over-long text.
            ++r.pitidos;
            caret = std::min(caret, int(salida.size()));
            break;
        }
        const QChar c = s.at(i);
        const QChar m = mascara.at(j);
        // A character of the wrong kind stops the pass: red, one beep, and nothing written beyond
        // any cut made above.
        if (m == u'#' || m == u'@') {
            const bool ok = (m == u'#') == esDigito(c);
            if (!ok) {
                r.color = Color::Rojo;
                ++r.pitidos;
                return r;
            }
            salida += c;
            ++i;
            ++j;
            r.color = Color::Aceptado;
        } else if (c == m) {
            salida += c;
            ++i;
            ++j;
            r.color = Color::Aceptado;
        } else {
            salida += m;
            ++j;
            ++caret;
        }
    }
    r.escribir = true;
    r.texto = salida;
    r.caret = caret;
    return r;
}

bool cotaAplica(const QDateTime& cota)
{
    // An invalid bound, or one on or before 1 January 1900, means no bound.
    return cota.isValid() && cota > QDateTime(QDate(1900, 1, 1), QTime(0, 0));
}

Chequeo validaFecha(const QString& texto, const QDateTime& fechaMin, const QDateTime& fechaMax)
{
    Chequeo r;
    if (!esFecha(texto)) {
        r.falla = true;
        r.mensaje = QStringLiteral("NO es una fecha valida");
        return r;
    }
    const QDateTime d = aFecha(texto);
    // Bounds are days: a bound taken from the server's clock carries its time of day, and the day
    // the message names as allowed must be allowed.
    if (cotaAplica(fechaMin) && d.date() < fechaMin.date()) {
        r.falla = true;
        r.mensaje =
            QStringLiteral("Excede el valor Minimo permitido para este campo ") + formatoFecha(fechaMin);
    }
    if (cotaAplica(fechaMax) && d.date() > fechaMax.date()) {
        r.falla = true;
        r.mensaje =
            QStringLiteral("Excede el valor Maximo permitido para este campo ") + formatoFecha(fechaMax);
    }
    // The date goes back as dd/MM/yyyy even when a bound failed.
    r.reescrito = formatoFecha(d);
    return r;
}

Chequeo cancela(const QString& texto, int tipCpo, const QDateTime& fechaMin, const QDateTime& fechaMax)
{
    // A blank field passes for every type.
    if (texto.trimmed().isEmpty())
        return {};
    double limite = 0;
    // Only an upper limit is tested, on the leading number: for type 0, "40000" fails and "12abc"
    // is 12 and passes; types other than 0 to 3 pass unchecked.
    switch (tipCpo) {
    case 0:
        limite = 32767;
        break;
    case 1:
        limite = 2147483647.0;
        break;
    case 2:
        limite = 255;
        break;
    case 3:
        return validaFecha(texto, fechaMin, fechaMax);
    default:
        return {};
    }
    Chequeo r;
    if (valor(texto) > limite) {
        r.falla = true;
        r.mensaje = QStringLiteral("Excede el valor Maximo permitido para este campo");
    }
    return r;
}

QString armaFecha(const QString& texto, const QString& alternativa)
{
    QString t = texto.trimmed();
    // Digits without slashes: with 7 or 8 of them the last four are the year, otherwise the last
    // two; the two before are the month and the rest the day. "15032024" gives 15/03/2024; "10324"
    // gives 1/03/24, whose year is then widened by the runtime's own reading of "01/01/24".
    if (!esFecha(t) && !t.contains(u'/')) {
        const qsizetype n = t.size();
        if (n >= 5 && n <= 8) {
            const qsizetype largoAnio = n >= 7 ? 4 : 2;
            QString anio = t.right(largoAnio);
            const QString mes = t.mid(n - largoAnio - 2, 2);
            const QString dia = t.left(n - largoAnio - 2);
            if (largoAnio == 2)
                anio = QString::number(aFecha(QStringLiteral("01/01/") + anio).date().year());
            t = dia + u'/' + mes + u'/' + anio;
        } else {
            // Lengths outside 5 to 8 become "//" and go on to the checks below.
            t = QStringLiteral("//");
        }
    }
    // A valid text is returned as built, not reformatted; otherwise the alternative in dd/MM/yyyy,
    // otherwise an empty string.
    if (esFecha(t))
        return t;
    if (esFecha(alternativa))
        return formatoFecha(aFecha(alternativa));
    return {};
}

namespace {

// One pass of the shared filter: keep what `guarda` accepts, the caret one place left per drop.
template <typename Guarda>
void pasar(const QString& texto, qsizetype desde, QString& salida, int& caret, Guarda guarda)
{
    for (qsizetype i = desde; i < texto.size(); ++i) {
        if (guarda(texto.at(i), i))
            salida += texto.at(i);
        else
            --caret;
    }
}

int caretEnTexto(int caret, const QString& texto)
{
    // A caret pushed below zero or past the end goes to the end of the text.
    return caret < 0 || caret > texto.size() ? int(texto.size()) : caret;
}

} // namespace

Edicion filtrar(Filtro filtro, const QString& texto, int caret)
{
    QString salida;
    bool punto = false;
    // `punto` lasts the whole pass, so only the first dot is kept: "1.2.3" becomes "1.23".
    auto digitoOPrimerPunto = [&](QChar c, qsizetype) {
        if (esDigito(c))
            return true;
        if (c == u'.' && !punto) {
            punto = true;
            return true;
        }
        return false;
    };
    switch (filtro) {
    case Filtro::Integer_Pos:
        pasar(texto, 0, salida, caret, [](QChar c, qsizetype) { return esDigito(c); });
        // Here a caret driven below zero comes back as -1 rather than going to the end.
        return {salida, caret < 0 ? -1 : caret};
    case Filtro::Integer_Neg:
    case Filtro::Numeric_Neg: {
        auto guarda = [&](QChar c, qsizetype i) {
            return filtro == Filtro::Integer_Neg ? esDigito(c) : digitoOPrimerPunto(c, i);
        };
        // The negative filters always begin with '-': a typed leading '-' is kept and the rest
        // filtered; otherwise one is added and the caret moves one right, so "5" with caret 1
        // becomes "-5" with caret 2. A lone character is appended unfiltered.
        salida = QStringLiteral("-");
        if (texto.startsWith(u'-')) {
            pasar(texto, 1, salida, caret, guarda);
        } else {
            ++caret;
            if (texto.size() == 1)
                salida += texto;
            else
                pasar(texto, 0, salida, caret, guarda);
        }
        break;
    }
    case Filtro::Numeric_Pos:
        pasar(texto, 0, salida, caret, digitoOPrimerPunto);
        break;
    case Filtro::Integer_All:
        pasar(texto, 0, salida, caret,
              [](QChar c, qsizetype i) { return esDigito(c) || (c == u'-' && i == 0); });
        break;
    case Filtro::Numeric_All:
        pasar(texto, 0, salida, caret,
              [&](QChar c, qsizetype i) { return (c == u'-' && i == 0) || digitoOPrimerPunto(c, i); });
        break;
    case Filtro::Numeric_WithSymbols:
        // This filter drops only ASCII letters, and Alpha_All below drops only digits.
        pasar(texto, 0, salida, caret, [](QChar c, qsizetype) { return !esLetra(c); });
        break;
    case Filtro::Alpha_All:
        pasar(texto, 0, salida, caret, [](QChar c, qsizetype) { return !esDigito(c); });
        break;
    case Filtro::AlphaNumeric_NoSymbols:
        pasar(texto, 0, salida, caret, [](QChar c, qsizetype) { return esDigito(c) || esLetra(c); });
        break;
    case Filtro::Alpha_NoSymbols:
        pasar(texto, 0, salida, caret, [](QChar c, qsizetype) { return esLetra(c); });
        break;
    }
    return {salida, caretEnTexto(caret, salida)};
}

Edicion numericFixedDec(const QString& texto, int caret, int decPlaces, bool showTrailingZero,
                        bool allowNegative)
{
    if (texto.isEmpty())
        return {texto, caret};
    QString t;
    for (const QChar c : texto) {
        // Dots are kept only when decimals are allowed; a leading minus is put back in front only
        // when negatives are allowed.
        if (esDigito(c) || (c == u'.' && decPlaces > 0))
            t += c;
    }
    if (allowNegative && texto.startsWith(u'-'))
        t.prepend(u'-');
    if (t.count(u'.') > 1)
        t.remove(t.lastIndexOf(u'.'), 1);
    const qsizetype p = t.indexOf(u'.');
    QString entero = p < 0 ? t : t.left(p);
    QString decimales;
    if (p >= 0 && decPlaces > 0) {
        // The dot and at most decPlaces digits stay, padded with zeros when asked: with 2 places,
        // "1.234" gives "1.23" and "3.5" gives "3.50".
        decimales = t.mid(p, 1 + decPlaces);
        if (showTrailingZero)
            decimales = decimales.leftJustified(1 + decPlaces, u'0');
    }
    // For "007.5" the whole part becomes "7" and the caret moves two left; at least one digit
    // always remains.
    if (valor(entero) > 0) {
        // The number written back: leading zeros go.
        qsizetype ceros = 0;
        while (ceros < entero.size() - 1 && entero.at(ceros) == u'0')
            ++ceros;
        entero.remove(0, ceros);
        caret -= int(ceros);
    }
    return {entero + decimales, caret};
}

QString nombrePropio(const QString& texto)
{
    if (texto.isEmpty())
        return texto;
    // After the first letter is raised and the rest lowered, the letter after each marker is
    // raised, markers in list order and matched by case: "mcdonald" becomes "McDonald", while
    // "o'brien-mcdonald" gives "O'Brien-Mcdonald", since "Mc" is sought before the '-' raises that
    // M.
    QString t = texto.left(1).toUpper() + texto.mid(1).toLower();
    for (const QString& marca :
         {QStringLiteral(" "), QStringLiteral("."), QStringLiteral("/"), QStringLiteral("&"),
          QStringLiteral("Mc"), QStringLiteral("O'"), QStringLiteral("-")}) {
        qsizetype desde = 0;
        while ((desde = t.indexOf(marca, desde, Qt::CaseSensitive)) >= 0) {
            const qsizetype siguiente = desde + marca.size();
            if (siguiente < t.size())
                t[siguiente] = t.at(siguiente).toUpper();
            desde = siguiente;
        }
    }
    return t;
}

} // namespace q::entrada
