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

// True when `cliente` is older than `minima`. Both are compared by the numbers they hold, in order
// ("Versión 001.002.010" and "1.2.10" are the same version), so "001.010" is newer than "001.009".
// A minimum without any number asks for nothing.
bool fncVersionAnterior(const QString& cliente, const QString& minima);

} // namespace q
