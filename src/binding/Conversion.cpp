#include "binding/Conversion.h"

#include "platform/db/Recordset.h"
#include "platform/vb/Error.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cfloat>
#include <cmath>

namespace q {

namespace {

bool esBlanco(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

QString separadorRegional()
{
    return QLocale().decimalPoint();
}

// Strict reading of a whole text as a number, "." or the regional separator as the decimal point.
std::optional<double> numeroEstricto(const QString& texto)
{
    QString t = texto.trimmed();
    const QString sep = separadorRegional();
    if (sep != QLatin1String(".") && !t.contains(QLatin1Char('.')))
        t.replace(sep, QLatin1String("."));
    bool ok = false;
    const double d = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return d;
}

[[noreturn]] void tipoIncorrecto()
{
    throw vb::Error(vb::errTypeMismatch);
}

} // namespace

double val(const QString& texto)
{
    QByteArray s;
    s.reserve(texto.size());
    int i = 0;
    const int n = texto.size();
    auto salta = [&] {
        while (i < n && esBlanco(texto[i]))
            ++i;
    };
    salta();
    if (i < n && (texto[i] == QLatin1Char('-') || texto[i] == QLatin1Char('+'))) {
        s += texto[i].toLatin1();
        ++i;
    }
    bool digitos = false, punto = false;
    for (;; ++i) {
        salta();
        if (i >= n)
            break;
        const QChar c = texto[i];
        if (c.isDigit() && c.unicode() < 128) {
            s += c.toLatin1();
            digitos = true;
        } else if (c == QLatin1Char('.') && !punto) {
            s += '.';
            punto = true;
        } else {
            break;
        }
    }
    if (!digitos)
        return 0;
    // Exponent: E or D, optional sign, digits.
    if (i < n && QStringLiteral("EeDd").contains(texto[i])) {
        QByteArray e = "e";
        int j = i + 1;
        auto saltaJ = [&] {
            while (j < n && esBlanco(texto[j]))
                ++j;
        };
        saltaJ();
        if (j < n && (texto[j] == QLatin1Char('-') || texto[j] == QLatin1Char('+')))
            e += texto[j++].toLatin1();
        bool expDig = false;
        for (;; ++j) {
            saltaJ();
            if (j >= n || !texto[j].isDigit() || texto[j].unicode() >= 128)
                break;
            e += texto[j].toLatin1();
            expDig = true;
        }
        if (expDig)
            s += e;
    }
    const double d = std::strtod(s.constData(), nullptr);
    if (std::isinf(d))
        throw vb::Error(vb::errOverflow);
    return d;
}

double valMostrado(const QString& texto)
{
    const QString sep = separadorRegional();
    if (sep == QLatin1String(".") || texto.contains(QLatin1Char('.')) || !texto.contains(sep))
        return val(texto);
    QString t = texto;
    t.replace(t.indexOf(sep), sep.size(), QLatin1String("."));
    return val(t);
}

double redondeaEntero(double v, double min, double max)
{
    const double r = std::nearbyint(v); // the default rounding mode: halves to the even neighbour
    if (!(r >= min && r <= max))
        throw vb::Error(vb::errOverflow);
    return r;
}

std::optional<QDateTime> leeFecha(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    static const char* const formatos[] = {
        "d/M/yyyy H:mm:ss", "d/M/yyyy H:mm", "d/M/yyyy", "d-M-yyyy H:mm:ss", "d-M-yyyy", "d/M/yy",
        "yyyy-M-d H:mm:ss", "yyyy-M-dTH:mm:ss", "yyyy-M-d H:mm", "yyyy-M-d", "yyyy/M/d H:mm:ss", "yyyy/M/d",
    };
    for (const char* f : formatos) {
        const QString fmt = QString::fromLatin1(f);
        QDateTime dt = QDateTime::fromString(t, fmt);
        if (!dt.isValid()) {
            const QDate d = QDate::fromString(t, fmt);
            if (d.isValid())
                dt = d.startOfDay();
        }
        if (dt.isValid()) {
            if (fmt == QLatin1String("d/M/yy") && dt.date().year() < 1930)
                dt = dt.addYears(100);
            return dt;
        }
    }
    return std::nullopt;
}

static QString numeroConSeparador(double d, const QString& sep)
{
    if (std::floor(d) == d && std::fabs(d) < 1e15)
        return QString::number(static_cast<qint64>(d));
    QString s = QString::number(d, 'g', 15);
    if (sep != QLatin1String("."))
        s.replace(QLatin1Char('.'), sep);
    return s;
}

QString textoRegional(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return numeroConSeparador(v.toDouble(), separadorRegional());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        if (dt.date() == QDate(1899, 12, 30))
            return dt.time().toString(QStringLiteral("HH:mm:ss"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    default:
        return v.toString();
    }
}

QString textoDecimal(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Char:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return numeroConSeparador(v.toDouble(), QStringLiteral("."));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    default: {
        const auto d = numeroEstricto(v.toString());
        if (!d)
            tipoIncorrecto();
        return numeroConSeparador(*d, QStringLiteral("."));
    }
    }
}

QString formatoMoneda(const QVariant& v, int minDec, int maxDec)
{
    double d = 0;
    if (v.typeId() == QMetaType::QString) {
        const auto n = numeroEstricto(v.toString());
        if (!n)
            tipoIncorrecto();
        d = *n;
    } else {
        d = v.toDouble();
    }
    // The value's 15 significant digits, then rounded half away from zero at maxDec in decimal.
    const double a = std::fabs(d);
    const int enteros = a >= 1 ? static_cast<int>(std::floor(std::log10(a))) + 1 : 1;
    const QString s = QString::number(a, 'f', std::clamp(15 - enteros, 0, 15));
    const int punto = s.indexOf(QLatin1Char('.'));
    const QString parteEntera = punto < 0 ? s : s.left(punto);
    QString frac = punto < 0 ? QString() : s.mid(punto + 1);
    frac = frac.leftJustified(maxDec + 1, QLatin1Char('0'));
    QString digitos = parteEntera + frac.left(maxDec);
    if (frac[maxDec] >= QLatin1Char('5')) {
        int k = digitos.size() - 1;
        for (; k >= 0; --k) {
            if (digitos[k] == QLatin1Char('9')) {
                digitos[k] = QLatin1Char('0');
            } else {
                digitos[k] = QChar(digitos[k].unicode() + 1);
                break;
            }
        }
        if (k < 0)
            digitos.prepend(QLatin1Char('1'));
    }
    QString ent = digitos.left(digitos.size() - maxDec);
    QString dec = digitos.right(maxDec);
    while (dec.size() > minDec && dec.endsWith(QLatin1Char('0')))
        dec.chop(1);
    const bool cero = !digitos.contains(QRegularExpression(QStringLiteral("[1-9]")));
    QString r = (d < 0 && !cero ? QStringLiteral("-") : QString()) + ent;
    if (!dec.isEmpty())
        r += separadorRegional() + dec;
    return r;
}

int cintTexto(const QString& texto)
{
    const auto d = numeroEstricto(texto);
    if (!d)
        tipoIncorrecto();
    return static_cast<int>(redondeaEntero(*d, -32768, 32767));
}

QVariant codigoComoCampo(const QString& codigo, int adoType)
{
    if (adoType == db::adVarChar || adoType == db::adVarWChar)
        return codigo;
    return cintTexto(codigo);
}

QVariant conversionTipoCampo(TipoControl tipo, const QString& contenido, int adoType)
{
    const QString c = contenido.isEmpty() ? QStringLiteral(" ") : contenido; // fncNulo
    switch (adoType) {
    case db::adSmallInt:
        return static_cast<int>(redondeaEntero(valMostrado(c), -32768, 32767));
    case db::adInteger:
        return static_cast<int>(redondeaEntero(valMostrado(c), -2147483648.0, 2147483647.0));
    case db::adSingle: {
        const double d = valMostrado(c);
        if (std::fabs(d) > FLT_MAX)
            throw vb::Error(vb::errOverflow);
        return static_cast<double>(static_cast<float>(d));
    }
    case db::adDouble:
        return valMostrado(c);
    case db::adCurrency: {
        const double d = valMostrado(c);
        if (std::fabs(d) > 922337203685477.0)
            throw vb::Error(vb::errOverflow);
        return std::round(d * 10000.0) / 10000.0;
    }
    case db::adTinyInt:
    case db::adUnsignedTinyInt:
        return static_cast<int>(redondeaEntero(valMostrado(c), 0, 255));
    case db::adDate: {
        const auto f = leeFecha(c);
        return f ? QVariant(*f) : QVariant();
    }
    case db::adDBTimeStamp: {
        if (tipo != TipoControl::Label) {
            const auto f = leeFecha(c);
            return f ? QVariant(*f) : QVariant();
        }
        // A caption goes as text; the column takes it only when it reads as a date.
        const auto f = leeFecha(c);
        if (!f)
            tipoIncorrecto();
        return *f;
    }
    case db::adNumeric: {
        if (contenido.isEmpty())
            return 0;
        const auto d = numeroEstricto(contenido);
        if (!d)
            tipoIncorrecto();
        return textoDecimal(*d);
    }
    case db::adVarChar:
        return c.trimmed();
    default:
        return c;
    }
}

} // namespace q
