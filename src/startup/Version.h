#pragma once
// The program's version as start-up compares it with the minimum the database asks for.
#include <QString>

namespace q {

struct VersionPrograma {
    int mayor = 0;
    int menor = 0;
    int revision = 0;
};

VersionPrograma versionPrograma();

// gVersion: "Versión " and the three numbers formatted "000", joined by "." (1.2.15: "Versión 001.002.015").
QString fncTextoVersion(const VersionPrograma& v = versionPrograma());

// The caption form: plain numbers (1.2.15).
QString fncVersionTitulo(const VersionPrograma& v = versionPrograma());

// True when `cliente` sorts before `minima`, character by character (case-sensitive, by code): with
// both in the "Versión 000.000.000" form that is an older version; "001.009.000", without the word,
// sorts before any "Versión ..." text and so lets every client through.
bool fncVersionAnterior(const QString& cliente, const QString& minima);

} // namespace q
