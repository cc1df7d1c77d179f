/*
 * Reads each field of Secretos from the secrets file through the private-profile reader, each key
 * under its section, with an empty string as the default.
 */
#include "startup/Secretos.h"

#include "platform/ini/PrivateProfile.h"

namespace q {

Secretos leerSecretos()
{
    // Server lists and connection data run longer than the 127 characters of VUDIRAVO.INI's reads.
    constexpr int kBuffer = 4096;
    const auto leer = [](const QString& seccion, const QString& clave) {
        return ini::readString(kArchivoSecretos, seccion, clave, QString(), kBuffer);
    };
    using namespace secreto;
    // The web timeout and answer-limit keys are not part of Secretos and are not read here.
    Secretos s;
    s.usuarioBD = leer(kBaseDatos, kUsuario);
    s.claveBDCifrada = leer(kBaseDatos, kClaveCifrada);
    s.servidoresCifrados = leer(kBaseDatos, kServidoresCifrados);
    s.servidoresRespaldo = leer(kBaseDatos, kServidoresRespaldo);
    s.claveApiCifrada = leer(kWeb, kClaveApiCifrada);
    s.hostFabricante = leer(kWeb, kHostFabricante);
    s.direccionFabricante = leer(kWeb, kDireccionFabricante);
    s.hostSOAP = leer(kWeb, kHostSOAP);
    return s;
}

} // namespace q
