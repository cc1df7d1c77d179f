#pragma once
// The operator's login against AutOperadores and its re-read in each insurer database.
#include <QString>
#include <QVariant>

namespace q {

enum ResultadoLogin : int {
    LoginAceptado = 0,
    LoginFallaConsulta = -1, // the query failed: the database could not be reached or answered an error
    LoginInexistente = -2,   // no operator with that number, or one without a password
    LoginClaveInvalida = -3,
};

// Checks the entry number and password. On LoginAceptado the operator's row is left in the lookup
// lists gCampos/gValores (the password column left out).
int fncLogin(int nroIngreso, const QString& clave);

// Copies the accepted row of the lookup lists into OperadorSesion (gAccesoObSoc20 included).
void prdCargaOperadorLogin();

// Re-reads the operator in the database of gConexion. When the operator is not there (or the read
// fails) the operator's values are cleared rather than kept from another database: `leido` is false
// and only gNroIngreso (the key of the next re-read) and gAccesoObSoc20 stay.
void prdLeeOperador(int nroIngreso);

// A column's number as the operator variables take it: Val of its text, rounded; 0 when Null, empty
// or beyond the 32-bit range.
int fncValEntero(const QVariant& valor);

// The typed password against the stored one: blanks around either and letter case do not count.
bool fncClaveCoincide(const QString& tecleada, const QString& guardada);

} // namespace q
