#pragma once
// What the input helper does to a box's text, as plain functions over the text and the caret
// (0-based, as SelStart): the live mask, the value checks, the character filters and the case rules.
#include <QDateTime>
#include <QString>
#include <optional>

namespace q::entrada {

struct Edicion {
    QString texto;
    int caret = 0;
    bool operator==(const Edicion&) const = default;
};

// Text colour after a mask scan: untouched, the accepted colour, or red.
enum class Color { SinCambio, Aceptado, Rojo };

struct ResultadoMascara {
    bool escribir = false; // rewrite the box with texto and caret
    QString texto;
    int caret = 0;
    int pitidos = 0;
    Color color = Color::SinCambio;
};

// "#" a digit, "@" a non-digit, anything else a literal inserted when missing.
ResultadoMascara aplicarMascara(const QString& texto, int caret, const QString& mascara);

// Date bounds apply only when later than 1 January 1900 (an unset bound is invalid).
bool cotaAplica(const QDateTime& cota);

struct Chequeo {
    bool falla = false;
    QString mensaje;
    std::optional<QString> reescrito; // the text the box takes (dates: "dd/mm/yyyy")
};

// The date check: not a date, before FechaMin's day, after FechaMax's day (this message wins).
Chequeo validaFecha(const QString& texto, const QDateTime& fechaMin, const QDateTime& fechaMax);

// The Validate check by kind: 0 16-bit, 1 32-bit, 2 byte (upper limit only), 3 date, others none.
// A blank text always passes.
Chequeo cancela(const QString& texto, int tipCpo, const QDateTime& fechaMin, const QDateTime& fechaMax);

// Normalises "ddmmyy", "dmmyyyy" ... to "d/mm/yyyy"; the fallback when that is not a date.
QString armaFecha(const QString& texto, const QString& alternativa);

enum class Filtro {
    Integer_Pos,
    Integer_Neg,
    Numeric_Neg,
    Numeric_Pos,
    Integer_All,
    Numeric_All,
    Numeric_WithSymbols,
    Alpha_All,
    AlphaNumeric_NoSymbols,
    Alpha_NoSymbols,
};

// caret -1 after Integer_Pos means "leave the caret alone" (it was negative on entry).
Edicion filtrar(Filtro filtro, const QString& texto, int caret);

Edicion numericFixedDec(const QString& texto, int caret, int decPlaces, bool showTrailingZero,
                        bool allowNegative);

QString nombrePropio(const QString& texto);

} // namespace q::entrada
