#pragma once
// The settings file VUDIRAVO.INI: fncIni reads or writes one key; start-up reads the keys it
// knows and writes the default of each missing one (never in section INTERNET).
#include "startup/Pasos.h"

#include <QString>
#include <QVariant>

namespace q {

inline const QString kArchivoIni = QStringLiteral("VUDIRAVO.INI");

// Reading (leerSN true): the key's text, at most 127 characters; empty when the file, the section
// or the key is missing (`valor` is ignored). Writing: stores `valor`, creating the file, section or
// key, and returns the success flag as a 16-bit integer (non-zero on success).
// A bare `archivo` lives in the settings folder (ini::settingsFolder()).
QVariant fncIni(bool leerSN, const QString& seccion, const QString& clave, const QString& valor,
                const QString& archivo);

// Whether the start argument is one start-up can take: none, or a branch number (digits only, at
// most five). It becomes part of a key name of the settings file, so anything else (a line break
// above all, which would make sections and keys of its own) is refused before anything is written.
bool fncArgumentoValido(const QString& argumento);

// The per-branch key: "Default" without an argument, else "Sucursal Nro" followed by the argument.
QString fncClaveSucursal(const QString& argumento);

// Start-up's reading of the server path into gServidorSQL: section CaminoBdSQL, then DirIP of
// INTERNET instead when InterNetSN is "S".
void agregarLeeServidorSQL(Pasos& pasos, const QString& argumento);

// Start-up's completion of the settings file: Camino BD, Backup, WINRAR, NombreAPP, Impresoras,
// Bandejas and PtoVta, each key read, tested, and its default written when missing; then
// gNombreAPP is appended to gCaminoDatos. One action per read, test, write and assignment.
void agregarLeeIni(Pasos& pasos, const QString& argumento);

} // namespace q
