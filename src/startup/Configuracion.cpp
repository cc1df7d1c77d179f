/*
 * Reads and completes the settings file at start-up. fncIni is the one path to the file, through
 * ini::readString and ini::writeString. The agregar functions read nothing when called: they
 * append actions and conditionals to a Pasos sequence. Every read, test, default write and
 * assignment into the shared Estado therefore happens later, in the order the steps were added.
 */
#include "startup/Configuracion.h"

#include "platform/ini/PrivateProfile.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "startup/Estado.h"

#include <algorithm>
#include <memory>
#include <type_traits>

namespace q {

namespace {

constexpr int kBufferIni = 128; // the program's read buffer: 127 characters and the NUL

QString leer(const QString& seccion, const QString& clave)
{
    return fncIni(true, seccion, clave, {}, kArchivoIni).toString();
}

void escribir(const QString& seccion, const QString& clave, const QString& valor)
{
    fncIni(false, seccion, clave, valor,
           kArchivoIni); // a failed write is not noticed; the next start writes again
}

// A settings text as a 16-bit integer (CInt): error 13 for text that is not a number, 6 beyond 16 bits.
qint16 entero16(const QString& texto)
{
    return vb::CInt(texto);
}

// How a key present in the file becomes its variable.
enum class Forma { Literal, Recortado, Texto16, Entero16 };

// read; test; then write the default and take it; else take the value as `forma` says.
// The value read lives in `leido` between the actions, as the program's local variable did.
template <typename T>
void agregarClave(Pasos& pasos, const QString& seccion, const QString& clave, const QString& defecto,
                  Forma forma, T Estado::*variable)
{
    // The lambdas are stored in Pasos and run after agregarClave returns, so the value read cannot
    // live in a local. Each call makes its own shared string, kept alive by the lambdas that
    // capture it, so two keys never share one.
    auto leido = std::make_shared<QString>();
    pasos.accion([=] { *leido = leer(seccion, clave); });
    // Literal keys count only a truly empty value as missing, so "  " is kept as read. For the
    // other forms a blank value also counts as missing, and the default is written over it.
    const bool recorta = forma != Forma::Literal;
    pasos.si([=] { return recorta ? leido->trimmed().isEmpty() : leido->isEmpty(); },
             [=](Pasos& entonces) {
                 entonces.accion([=] { escribir(seccion, clave, defecto); });
                 entonces.accion([=] {
                     // Only the PtoVta defaults reach this branch ("1", or "0" for Otros), and
                     // each converts without error.
                     if constexpr (std::is_same_v<T, qint16>)
                         estado().*variable = entero16(defecto);
                     else
                         estado().*variable = defecto;
                 });
             },
             [=](Pasos& sino) {
                 sino.accion([=] {
                     if constexpr (std::is_same_v<T, qint16>) {
                         // A present PtoVta value that is not a number throws error 13 from inside
                         // the step, when Pasos runs it, not when the step is added.
                         estado().*variable = entero16(*leido);
                     } else {
                         switch (forma) {
                         case Forma::Literal:
                             estado().*variable = *leido;
                             break;
                         case Forma::Recortado:
                             estado().*variable = leido->trimmed();
                             break;
                         default:
                             // Reached only for Texto16, as Bandejas uses. The value is checked as
                             // a 16-bit integer and stored back as its number text, so "007"
                             // becomes "7" and "70000" throws error 6.
                             estado().*variable = QString::number(entero16(*leido));
                             break;
                         }
                     }
                 });
             });
}

} // namespace

QVariant fncIni(bool leerSN, const QString& seccion, const QString& clave, const QString& valor,
                const QString& archivo)
{
    if (leerSN)
        return ini::readString(archivo, seccion, clave, QString(), kBufferIni);
    // The success flag is stored as a qint16 1 or 0 rather than a bool.
    return QVariant::fromValue(qint16(ini::writeString(archivo, seccion, clave, valor) ? 1 : 0));
}

bool fncArgumentoValido(const QString& argumento)
{
    constexpr int kDigitosSucursal = 5; // a 16-bit branch number
    // An empty argument passes, because all_of over no characters is true. "12345" passes;
    // "123456" and "-1" are refused.
    if (argumento.size() > kDigitosSucursal)
        return false;
    return std::all_of(argumento.begin(), argumento.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString fncClaveSucursal(const QString& argumento)
{
    // No blank is added: argument "12" gives the key "Sucursal Nro12".
    return argumento.isEmpty() ? QStringLiteral("Default") : QStringLiteral("Sucursal Nro") + argumento;
}

void agregarLeeServidorSQL(Pasos& pasos, const QString& argumento)
{
    const QString clave = fncClaveSucursal(argumento);
    // This read always runs and may then be overwritten. No default is ever written for this key.
    pasos.accion([=] { estado().gServidorSQL = leer(QStringLiteral("CaminoBdSQL"), clave); });
    pasos.si(
        [] {
            // The test reads the file when the step runs. Blanks and case are ignored, so " s "
            // selects DirIP.
            return leer(QStringLiteral("INTERNET"), QStringLiteral("InterNetSN")).trimmed().toUpper() == "S";
        },
        [](Pasos& entonces) {
            entonces.accion(
                [] { estado().gServidorSQL = leer(QStringLiteral("INTERNET"), QStringLiteral("DirIP")); });
        });
}

void agregarLeeIni(Pasos& pasos, const QString& argumento)
{
    const QString caminoBD = QStringLiteral("Camino BD");
    const QString impresoras = QStringLiteral("Impresoras");
    const QString bandejas = QStringLiteral("Bandejas");
    const QString ptoVta = QStringLiteral("PtoVta");
    const QString nada;
    const QString cero = QStringLiteral("0");
    const QString uno = QStringLiteral("1");

    // The data path is per branch: argument "3" reads key "Sucursal Nro3" of section Camino BD,
    // written as "C:\" when missing.
    agregarClave(pasos, caminoBD, fncClaveSucursal(argumento), QStringLiteral("C:\\"), Forma::Literal,
                 &Estado::gCaminoDatos);
    agregarClave(pasos, QStringLiteral("Backup"), QStringLiteral("DisqueteraBackup"), QStringLiteral("b:"),
                 Forma::Literal, &Estado::gDisqueteraBackup);
    agregarClave(pasos, QStringLiteral("WINRAR"), QStringLiteral("CaminoRar"), QStringLiteral("c:\\WINRAR"),
                 Forma::Literal, &Estado::gCaminoRar);
    agregarClave(pasos, caminoBD, QStringLiteral("NombreAPP"), nada, Forma::Literal, &Estado::gNombreAPP);

    agregarClave(pasos, impresoras, QStringLiteral("Recibos"), nada, Forma::Recortado, &Estado::gImpRecibos);
    agregarClave(pasos, impresoras, QStringLiteral("Facturas"), nada, Forma::Recortado,
                 &Estado::gImpFacturas);
    agregarClave(pasos, impresoras, QStringLiteral("FacturasA"), nada, Forma::Recortado,
                 &Estado::gImpFacturasA);
    agregarClave(pasos, impresoras, QStringLiteral("Cheques"), nada, Forma::Recortado, &Estado::gImpCheques);
    agregarClave(pasos, impresoras, QStringLiteral("Cupones"), nada, Forma::Recortado, &Estado::gImpCupones);

    agregarClave(pasos, bandejas, QStringLiteral("Facturas"), cero, Forma::Texto16,
                 &Estado::gBandejaFacturas);
    agregarClave(pasos, bandejas, QStringLiteral("Recibos"), cero, Forma::Texto16, &Estado::gBandejaRecibos);
    agregarClave(pasos, bandejas, QStringLiteral("Cheques"), cero, Forma::Texto16, &Estado::gBandejaCheques);

    agregarClave(pasos, ptoVta, QStringLiteral("Facturas"), uno, Forma::Entero16, &Estado::gPtoVtaFacturas);
    agregarClave(pasos, ptoVta, QStringLiteral("Recibos"), uno, Forma::Entero16, &Estado::gPtoVtaRecibos);
    agregarClave(pasos, ptoVta, QStringLiteral("OPagos"), uno, Forma::Entero16, &Estado::gPtoVtaOPagos);
    agregarClave(pasos, ptoVta, QStringLiteral("Remitos"), uno, Forma::Entero16, &Estado::gPtoVtaRemitos);
    agregarClave(pasos, ptoVta, QStringLiteral("Otros"), cero, Forma::Entero16, &Estado::gPtoVtaOtros);

    // This step must stay last, after both gCaminoDatos and gNombreAPP are assigned. With the
    // defaults, "C:\" plus an empty name leaves the path as "C:\".
    pasos.accion([] { estado().gCaminoDatos += estado().gNombreAPP; });
}

} // namespace q
