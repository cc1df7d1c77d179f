#pragma once
// The installation's secrets, kept out of the program: the database login and password, the
// server lists, the web API token and the peers' hosts. They live in "secretos.ini" in the
// settings folder (the private-profile format of VUDIRAVO.INI), written by the set-up with
// owner-only permissions. The password, the built-in server list and the API token are stored
// enciphered, as the program always kept them, and go through fncEncriptar where they are used.
#include <QString>

namespace q {

inline const QString kArchivoSecretos = QStringLiteral("secretos.ini");

// Sections and keys of the secrets file, shared with the set-up.
namespace secreto {
inline const QString kBaseDatos = QStringLiteral("BaseDatos");
inline const QString kUsuario = QStringLiteral("Usuario");           // plain
inline const QString kClaveCifrada = QStringLiteral("ClaveCifrada"); // enciphered
inline const QString kServidoresCifrados =
    QStringLiteral("ServidoresCifrados"); // enciphered, ";" between names
inline const QString kServidoresRespaldo = QStringLiteral("ServidoresRespaldo"); // plain, "; " between names
inline const QString kWeb = QStringLiteral("Web");
inline const QString kClaveApiCifrada = QStringLiteral("ClaveApiCifrada"); // enciphered
inline const QString kHostFabricante = QStringLiteral("HostFabricante");   // plain host name
inline const QString kDireccionFabricante =
    QStringLiteral("DireccionFabricante");                   // plain, for the update message
inline const QString kHostSOAP = QStringLiteral("HostSOAP"); // plain host name
inline const QString kTiempoEsperaWeb = QStringLiteral("TiempoEsperaWeb");     // seconds a web call waits
inline const QString kLimiteRespuestaMB = QStringLiteral("LimiteRespuestaMB"); // largest answer accepted
} // namespace secreto

struct Secretos {
    QString usuarioBD;
    QString claveBDCifrada;
    QString servidoresCifrados;
    QString servidoresRespaldo;
    QString claveApiCifrada;
    QString hostFabricante;
    QString direccionFabricante;
    QString hostSOAP;
};

// Reads the secrets file of the settings folder; a missing file or key reads as empty.
Secretos leerSecretos();

} // namespace q
