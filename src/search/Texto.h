#pragma once
// Preparing what an operator types into a search box. The keyword guard is what the operator sees
// of the old defence against typed SQL; beneath it every value is bound, so no text can change what
// a statement does.
#include <QString>
#include <QVariant>

namespace q {

// Only what stands before the first ";".
QString fncCortaPuntoYComa(const QString& texto);
// True when the upper-case text holds "ALTER ", "DROP ", "DELETE ", "INSERT ", "UPDATE ", "EXEC ",
// "EXECUTE " or "KILL " (each with its blank).
bool fncTieneClaveSQL(const QString& texto);
// Every single quote as "['']": in a LIKE pattern that is a class matching one quote.
QString fncComillas(const QString& texto);
// Whether the text reads as a number (blanks around it allowed).
bool fncEsNumero(const QString& texto);

// A number text as it is bound: whole numbers as integers, so that an integer key compares exactly.
// Throws Error 6 (overflow) for a number no 64-bit integer holds, such as 20 typed digits.
QVariant fncNumeroEnlazado(const QString& texto);

// What the look-up buttons of the work windows do before they search: trimmed; a leading "*" becomes
// "%"; empty becomes "%"; a text that is not a number and does not begin with "%" becomes "%text%".
// `quitaPuntos` (the practice buttons) first drops the dots of a code whose digits alone are a number.
QString fncPreparaBusqueda(const QString& texto, bool quitaPuntos = false);

} // namespace q
