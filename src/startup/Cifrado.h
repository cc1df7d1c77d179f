#pragma once
// The program's substitution cipher, one direction only: it turns the values stored enciphered
// (database password, built-in server list, insurer connection strings, web API key) back into
// plain text in memory. Texts are UTF-16, one unit per character, as the stored values were made.
#include <QString>
#include <QStringView>

namespace q {

// Two orderings of the same 62 characters: letters without U/u, plus Ñ/ñ, and the digits.
inline constexpr QStringView kAlfabetoOrigen =
    u"kQ2wZ9pLñ4xN7vBc1RmT8hJf3YsD0gKa6WeO5XiHzÑqPdEbFjGlMnSoVrAtCyI";
inline constexpr QStringView kAlfabetoDestino =
    u"Hx5mRk0QzT3wLñjP8vNdY1cGsÑbF7pK2eWaZ9oOq4iXrM6tJyVhCgEfBlSnADI";

// The replacement of the one-character text `caracter` at position `posicion` (from 1) of a text of
// length `largo`. A character outside the alphabet comes back unchanged. Throws vb::Error 5 when the
// place reduces to 0 (the 62nd character of the second alphabet is never produced).
QString fncEncriptarCaracter(const QString& caracter, qint16 largo, qint16 posicion);

// Every character of `texto` through fncEncriptarCaracter. Throws vb::Error 6 beyond 32767 characters.
QString fncEncriptar(const QString& texto);

} // namespace q
