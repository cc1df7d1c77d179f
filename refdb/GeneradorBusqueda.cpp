// The beneficiaries of the look-up benchmarks: a million people in an insurer catalog, written
// straight on SQLite with the look-up indexes made again after the rows.
#include "refdb/Archivo.h"
#include "refdb/RefDb.h"

#include <QDate>
#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <string>

namespace refdb {

namespace {

constexpr std::array<const char*, 40> kPrimeros = {
    "ACUÑA",   "BARRIOS", "CORREA",  "DOMINGUEZ", "ESPINOZA", "FIGUEROA", "GOMEZ",    "HERRERO",
    "IBARRA",  "JUAREZ",  "KRAUSE",  "LEDESMA",   "MANSILLA", "NAVARRO",  "OLIVERA",  "PAEZ",
    "QUIROGA", "REYES",   "SALINAS", "TOLEDO",    "URQUIZA",  "VALDEZ",   "WAGNER",   "YAÑEZ",
    "ZARATE",  "ARIAS",   "BRITOS",  "CACERES",   "D'AMICO",  "ESCOBAR",  "FRIAS",    "GALVAN",
    "HEREDIA", "ISLAS",   "LUCERO",  "MOYANO",    "NIEVA",    "OVIEDO",   "PONCE",    "RIOS"};
constexpr std::array<const char*, 40> kSegundos = {
    "AGUERO", "BRAVO",  "CAMPOS", "DURAN",   "ELIAS",  "FARIAS",  "GAUNA",  "HUERTA", "IRALA",  "JAIME",
    "LAZARTE", "MIRANDA", "NUÑEZ", "ORTEGA", "PALMA",  "QUINTANA", "RIVERO", "SORIA",  "TAPIA",  "VERA",
    "VEGA",   "ZALAZAR", "ALMADA", "BAZAN",   "CORIA",  "DAVILA",  "ESQUIVEL", "FUNES", "GIL",    "HIDALGO",
    "LEIVA",  "MEDINA", "NAVAS",  "OCAMPO",  "PERALTA", "RUIZ",   "SOSA",   "TORRES", "VILLALBA", "ZAPATA"};
constexpr std::array<const char*, 16> kNombres = {"JUAN",  "MARIA", "CARLOS", "ANA",  "LUIS",  "LAURA",
                                                  "JORGE", "SILVIA", "PABLO", "MARTA", "DIEGO", "NOELIA",
                                                  "SOFIA", "MATEO", "LUCAS",  "CAMILA"};

const char* const kTablas = "'MPersonas', 'MBeneficiarios', 'MBenefDatos'";

} // namespace

int generarBeneficiarios(const QString& carpeta, const QString& catalogo, int cuantos, unsigned semilla)
{
    if (cuantos <= 0)
        return 0;
    Archivo base(archivoCatalogo(carpeta, catalogo), Archivo::Modo::Existente);
    base.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    base.exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
    base.exec(QStringLiteral("PRAGMA cache_size = -262144"));
    base.begin();
    // The indexes go while the rows are written and come back after: several times faster.
    QStringList nombres;
    QStringList indices;
    {
        QSqlQuery q = base.preparar(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND "
                                                   "sql IS NOT NULL AND tbl_name IN (%1)")
                                        .arg(QString::fromLatin1(kTablas)));
        base.ejecutar(q);
        while (q.next()) {
            nombres << q.value(0).toString();
            indices << q.value(1).toString();
        }
    }
    for (const QString& n : nombres)
        base.exec(QStringLiteral("DROP INDEX \"%1\"").arg(n));

    std::mt19937 rng(semilla);
    auto entre = [&rng](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    int documento = std::max(40000000, base.valor(QStringLiteral("SELECT MAX(Nro_Documento) FROM MPersonas")).toInt());
    int id = base.valor(QStringLiteral("SELECT IFNULL(MAX(MBeneficiarios_ID), 0) FROM MBeneficiarios")).toInt();
    Sentencia persona(base, "INSERT INTO MPersonas (Tipo_Documento, Nro_Documento, Nombre_RSocial, Fecha_Nac, Sexo, "
                            "Domicilio) VALUES (1, ?, ?, ?, ?, ?)");
    Sentencia beneficiario(base, "INSERT INTO MBeneficiarios (MBeneficiarios_ID, Tipo_Documento, Nro_Documento, "
                                 "NroAfil, Cod_Plan, Fecha_Alta) VALUES (?, 1, ?, ?, ?, ?)");
    Sentencia datos(base, "INSERT INTO MBenefDatos (MBeneficiarios_ID, CoseguroSN, CarenciaSN, Fecha_Carencia, "
                          "CtrlMedFlia, Tipo_DocTit, Nro_DocTit, AutorizaPlanSN) VALUES (?, ?, 'False', ?, 0, 1, ?, 1)");
    const qint64 hoy = QDate(2024, 5, 15).toJulianDay();
    char afiliado[24];
    char domicilio[32];
    char fecha[24];
    char alta[24];
    auto dia = [](char* out, qint64 juliano) {
        int y, m, d;
        QDate::fromJulianDay(juliano).getDate(&y, &m, &d);
        std::snprintf(out, 24, "%04d-%02d-%02d 00:00:00", y, m, d);
    };
    for (int i = 0; i < cuantos; ++i) {
        documento += entre(1, 9);
        ++id;
        const std::string nombre = std::string(kPrimeros[static_cast<std::size_t>(entre(0, 39))]) + ' ' +
                                   kSegundos[static_cast<std::size_t>(entre(0, 39))] + ' ' +
                                   kNombres[static_cast<std::size_t>(entre(0, 15))];
        std::snprintf(domicilio, sizeof domicilio, "CALLE %d %d", entre(1, 90), entre(100, 4999));
        dia(fecha, hoy - entre(365, 90 * 365));
        dia(alta, hoy - entre(30, 20 * 365));
        persona.fila(documento, std::string_view(nombre), static_cast<const char*>(fecha), entre(0, 1) ? "F" : "M",
                     static_cast<const char*>(domicilio));
        std::snprintf(afiliado, sizeof afiliado, "%d/%02d", documento, entre(0, 3));
        beneficiario.fila(id, documento, static_cast<const char*>(afiliado), entre(1, 3), static_cast<const char*>(alta));
        datos.fila(id, entre(1, 5) == 1 ? "False" : "True", static_cast<const char*>(alta), documento);
    }
    for (const QString& sql : indices)
        base.exec(sql);
    base.commit();
    return cuantos;
}

} // namespace refdb
