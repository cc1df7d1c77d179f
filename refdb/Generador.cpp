// The scale generator: adds order lines to an insurer catalog with what a provider's database holds
// after years of use: many operators over several branches, three years of dates, every order
// state, one version stamp per order and the auditor's note of the audited ones, and the
// beneficiaries the orders are for, one of them frequent (every hundredth order). A fixed seed makes
// the same rows on every run.
#include "refdb/Archivo.h"
#include "refdb/Partes.h"
#include "refdb/RefDb.h"

#include <QDate>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <string>

namespace refdb {

namespace {

// A billable practice; its price feeds both ImporteOrig (price times quantity) and the coseguro of
// each line.
struct Practica {
    const char* codigo;
    double precio;
};

// Ordinary lines draw only the first thirteen entries with entre(0, 12), and internments reach the
// last through back(), so a new ordinary practice must go before it and that bound must grow with
// it.
constexpr std::array<Practica, 14> kPracticas = {{
    {"42.01.01", 4500.00},
    {"42.01.02", 6200.00},
    {"34.02.01", 3100.50},
    {"34.03.05", 8900.00},
    {"66.01.01", 1200.00},
    {"66.02.11", 2750.25},
    {"17.01.01", 5400.00},
    {"18.01.04", 15200.00},
    {"20.01.01", 2300.00},
    {"24.01.02", 11800.00},
    {"25.01.01", 980.00},
    {"30.01.03", 7600.00},
    {"90.01.01", 1500.00},
    {"43.01.01", 65000.00}, // the internment, always the last
}};

// Drawn with the hard-coded bound entre(0, 39) at both call sites, so resizing the array means
// changing those draws too; an apostrophe and a non-ASCII letter appear among the names.
constexpr std::array<const char*, 40> kApellidos = {
    "GONZALEZ", "RODRIGUEZ", "GOMEZ",   "FERNANDEZ", "LOPEZ",  "DIAZ",     "MARTINEZ", "PEREZ",
    "GARCIA",   "SANCHEZ",   "ROMERO",  "O'CONNOR",  "SOSA",   "ALVAREZ",  "TORRES",   "RUIZ",
    "RAMIREZ",  "FLORES",    "ACOSTA",  "BENITEZ",   "MEDINA", "SUAREZ",   "HERRERA",  "AGUIRRE",
    "PEREYRA",  "GUTIERREZ", "GIMENEZ", "MOLINA",    "SILVA",  "CASTRO",   "ROJAS",    "ORTIZ",
    "NUÑEZ",    "LUNA",      "JUAREZ",  "CABRERA",   "RIOS",   "FERREYRA", "GODOY",    "MORALES"};
// Drawn with entre(0, 23) at both call sites.
constexpr std::array<const char*, 24> kNombres = {
    "JUAN",   "MARIA", "CARLOS", "ANA",    "LUIS",  "LAURA",   "JORGE",     "SILVIA",
    "PABLO",  "MARTA", "DIEGO",  "NOELIA", "SOFIA", "MATEO",   "VALENTINA", "LUCAS",
    "CAMILA", "JOSE",  "ROMINA", "HUGO",   "PAULA", "RICARDO", "AGUSTINA",  "MARIO"};

// Order states with their weights: mostly authorised, then audited (pending 9; approved 17 waiting
// for vouchers, 7 printed; rejected 18, 8 printed; 10 resolved, not to print), annulled 3 and 6.
constexpr std::array<std::pair<int, double>, 9> kEstados = {
    {{0, 45}, {9, 12}, {7, 12}, {17, 6}, {8, 4}, {18, 4}, {10, 4}, {3, 10}, {6, 3}}};

// One note is drawn per order whose state passes auditada; the bound 5 in that draw matches the
// six entries.
constexpr std::array<const char*, 6> kNotas = {
    "SE AUTORIZA SEGUN NORMA VIGENTE", "ADJUNTAR PEDIDO MEDICO FIRMADO", "NO CORRESPONDE POR CARENCIA",
    "AUTORIZADO CON COSEGURO",         "SUPERA EL TOPE ANUAL DEL PLAN",  "REMITIR HISTORIA CLINICA"};

// True for 7, 8, 10, 17 and 18 only; pending 9 and the authorised and annulled states get no
// auditor note.
bool auditada(int estado)
{
    return estado == 7 || estado == 8 || estado == 10 || estado == 17 || estado == 18;
}

// That is 1096 days; with primerDia = ultimoDia() - kDias + 1 both ends are included, giving
// exactly kDias days.
constexpr int kDias = 3 * 365 + 1; // three years of orders, up to the demo's date

// The fixed last day as a Julian day number; order dates, births and enrolments all count back
// from it.
qint64 ultimoDia()
{
    return QDate(2024, 5, 15).toJulianDay();
}

// A date as the catalogs store it ("yyyy-MM-dd HH:mm:ss"), without building a QDateTime per row.
struct Fecha {
    // Nineteen characters of text plus the terminator fit here; the spare room keeps snprintf from
    // cutting the text short.
    char texto[24];
    // segundos may run past a day: whole days are carried into the Julian day before the remainder
    // is taken, e.g. day D with 90000 seconds becomes D+1 at 01:00:00.
    Fecha(qint64 dia, int segundos)
    {
        int y, m, d;
        QDate::fromJulianDay(dia + segundos / 86400).getDate(&y, &m, &d);
        segundos %= 86400;
        std::snprintf(texto, sizeof texto, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, segundos / 3600,
                      segundos / 60 % 60, segundos % 60);
    }
    // Exactly the 19 formatted characters; the view points into texto, so it is valid only while
    // this Fecha lives, and every caller passes it straight to fila.
    std::string_view vista() const { return {texto, 19}; }
};

// An operator's id and the branch whose counter numbers its orders by default.
struct Operador {
    int id;
    int sucursal;
};

// The document that keys the beneficiary (document type is always 1 in the inserts) and the plan
// copied into each of its order lines.
struct Beneficiario {
    int documento;
    int plan;
};

// Every random value comes from rng_ in a fixed sequence, so the same seed, row count and starting
// database give the same rows; adding or reordering any draw shifts every row after it.
class Generador {
public:
    // codigo_ is the number after the first four characters of the catalog name (0 if that is not
    // a number) and is written as each line's Cod_ObraSocial.
    Generador(Archivo& base, const QString& catalogo, int filas, unsigned semilla)
        : base_(base), filas_(filas), codigo_(catalogo.mid(4).toInt()), rng_(semilla)
    {
    }

    // Branches, operators and beneficiaries must exist before the orders that refer to them; the
    // result is the number of Consumo lines written.
    int correr()
    {
        const std::vector<int> sucursales = agregarSucursales();
        const std::vector<Operador> operadores = agregarOperadores(sucursales);
        const std::vector<Beneficiario> beneficiarios = agregarBeneficiarios();
        return agregarOrdenes(sucursales, operadores, beneficiarios);
    }

private:
    // Inclusive at both ends.
    int entre(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }
    // The query's value, never below minimo, so new id ranges always start above that floor.
    int maximo(const QString& sql, int minimo) { return std::max(minimo, base_.valor(sql).toInt()); }

    // A branch for about every 40,000 lines (2 to 24), each numbering its orders from its counter.
    std::vector<int> agregarSucursales()
    {
        // For example 100,000 lines give 100000/40000 + 2 = 4 branches; 1,000,000 give 27, clamped
        // to 24.
        const int cuantas = std::clamp(filas_ / 40000 + 2, 2, 24);
        // INSERT OR IGNORE keeps the counter of a branch that already exists, so a second run
        // continues its numbering.
        for (int s = 1; s <= cuantas; ++s)
            base_.exec(
                QStringLiteral("INSERT OR IGNORE INTO tsucursal (cod_sucursal, Nro_Orden) VALUES (?, 1000)"),
                {s});
        // Branch codes are the contiguous 1..cuantas; agregarOrdenes indexes its counters by code
        // and clamps operator branches into this range.
        std::vector<int> lista(static_cast<std::size_t>(cuantas));
        for (int s = 1; s <= cuantas; ++s)
            lista[static_cast<std::size_t>(s - 1)] = s;
        return lista;
    }

    // An operator for about every 2,500 lines (6 to 400) besides the catalog's own, which keep a
    // share of the orders (the demo operators see theirs).
    std::vector<Operador> agregarOperadores(const std::vector<int>& sucursales)
    {
        // The catalog's existing operators go in first, a missing branch read as 1, so they also
        // get orders.
        std::vector<Operador> lista;
        {
            QSqlQuery q = base_.preparar(QStringLiteral(
                "SELECT operadores_ID, IFNULL(cod_sucursal, 1) FROM AutOperadores WHERE operadores_ID > 0"));
            base_.ejecutar(q);
            while (q.next())
                lista.push_back({q.value(0).toInt(), q.value(1).toInt()});
        }
        // For example 10,000 lines give 4, raised to 6; 2,000,000 give 800, capped at 400.
        const int cuantos = std::clamp(filas_ / 2500, 6, 400);
        // New ids and entry numbers start above the current maxima, at least 1000 and 20000, so
        // the inserts do not collide with present rows.
        int id = maximo(QStringLiteral("SELECT MAX(operadores_ID) FROM AutOperadores"), 999) + 1;
        int ingreso = maximo(QStringLiteral("SELECT MAX(NroIngreso) FROM AutOperadores"), 19999) + 1;
        Sentencia alta(base_,
                       "INSERT INTO AutOperadores (operadores_ID, nomope, claveope, clase_opera, "
                       "NroIngreso, cod_sucursal, Cod_Agencia, ID_MInstituciones, Matricula, "
                       "Nro_Proveedor, Nro_Responsable) VALUES (?, ?, 'demo', 1, ?, ?, 1, ?, 0, ?, ?)");
        for (int k = 0; k < cuantos; ++k, ++id, ++ingreso) {
            // Branches are dealt in turn, so 6 operators over 2 branches give 3 each.
            const int sucursal = sucursales[static_cast<std::size_t>(k) % sucursales.size()];
            const std::string nombre = std::string(kApellidos[static_cast<std::size_t>(entre(0, 39))]) + ' ' +
                                       kNombres[static_cast<std::size_t>(entre(0, 23))];
            // Provider and responsible numbers derive from the id, e.g. id 1000 gets 6000 and
            // 8000.
            alta.fila(id, std::string_view(nombre), ingreso, sucursal, kInstitucionDemo, 5000 + id,
                      7000 + id);
            lista.push_back({id, sucursal});
        }
        return lista;
    }

    // One beneficiary for about every four lines, with documents above every existing one.
    std::vector<Beneficiario> agregarBeneficiarios()
    {
        // At least one, so front(), the frequent beneficiary, exists even for 1 to 3 lines.
        const int cuantos = std::max(1, filas_ / 4);
        int documento = maximo(QStringLiteral("SELECT MAX(Nro_Documento) FROM MPersonas"), 30000000);
        std::vector<Beneficiario> lista;
        lista.reserve(static_cast<std::size_t>(cuantos));
        Sentencia persona(base_, "INSERT INTO MPersonas (Tipo_Documento, Nro_Documento, Nombre_RSocial, "
                                 "Fecha_Nac, Sexo, Domicilio) VALUES (1, ?, ?, ?, ?, ?)");
        Sentencia beneficiario(base_, "INSERT INTO MBeneficiarios (Tipo_Documento, Nro_Documento, NroAfil, "
                                      "Cod_Plan, Fecha_Alta) VALUES (1, ?, ?, ?, ?)");
        char afiliado[24];
        char domicilio[32];
        for (int i = 0; i < cuantos; ++i) {
            // Steps of 1 to 40 keep every new document unique and above the starting maximum.
            documento += entre(1, 40);
            const int plan = entre(1, 3);
            const std::string nombre = std::string(kApellidos[static_cast<std::size_t>(entre(0, 39))]) + ' ' +
                                       kNombres[static_cast<std::size_t>(entre(0, 23))];
            std::snprintf(domicilio, sizeof domicilio, "CALLE %d %d", entre(1, 90), entre(100, 4999));
            // Born 1 to 90 years before the last day, at midnight.
            const Fecha nacimiento(ultimoDia() - entre(365, 90 * 365), 0);
            persona.fila(documento, std::string_view(nombre), nacimiento.vista(), entre(0, 1) ? "F" : "M",
                         static_cast<const char*>(domicilio));
            // Member number: the document, a slash and a two-digit suffix from 00 to 03.
            std::snprintf(afiliado, sizeof afiliado, "%d/%02d", documento, entre(0, 3));
            // Enrolled 30 days to 20 years before the last day.
            const Fecha alta(ultimoDia() - entre(30, 20 * 365), 0);
            beneficiario.fila(documento, static_cast<const char*>(afiliado), plan, alta.vista());
            // The first element becomes the frequent beneficiary in agregarOrdenes.
            lista.push_back({documento, plan});
        }
        return lista;
    }

    // Orders in the order they were taken: the dates advance with the lines over three years; each
    // order takes the next number of its operator's branch (now and then another branch's).
    int agregarOrdenes(const std::vector<int>& sucursales, const std::vector<Operador>& operadores,
                       const std::vector<Beneficiario>& beneficiarios)
    {
        // Indexed by branch code, so slot 0 stays unused; each slot holds that branch's next order
        // number, loaded from tsucursal.
        std::vector<int> siguiente(sucursales.size() + 1, 0);
        for (const int s : sucursales)
            siguiente[static_cast<std::size_t>(s)] =
                base_.valor(QStringLiteral("SELECT Nro_Orden FROM tsucursal WHERE cod_sucursal = ?"), {s})
                    .toInt();

        Sentencia linea(
            base_,
            "INSERT INTO Consumo (Nro_Orden, Cod_Sucursal, estado, nro_operador, Cod_Agencia, NroHoja, "
            "Clase, Tipo_Documento, Nro_Documento, Cod_ObraSocial, Cod_Plan, Cod_MedEfec, Cod_MedPres, "
            "Cod_Practica, Cantidad, Fecha_Autoriza, Fecha_proceso, NivelAudi, Coseguro, "
            "CoseguroACobrar, ImporteOrig, Observa, Diagno, ID_TDiagnostico, TipoConsumo, "
            "MInstituciones_ID, Fecha_Desde, Fecha_Hasta, Dias, FacturadoSN, Fecha_Anul) "
            "VALUES (?, ?, ?, ?, 1, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?)");
        Sentencia version(base_,
                          "INSERT INTO AutVersion (operadores_ID, NamePuesto, VersionOnLine, Nro_Orden) "
                          "VALUES (?, ?, ?, ?)");
        Sentencia nota(base_,
                       "INSERT INTO TMensajes (Nro_Orden, Cod_Sucursal, Mensaje_Auditor2) VALUES (?, ?, ?)");
        // Index 0 to 6 weighted 35 down to 3; adding 1 gives 1 to 7 lines, one line most often.
        std::discrete_distribution<int> largo({35, 25, 15, 10, 7, 5, 3}); // lines per order, 1 to 7
        std::vector<double> pesos;
        for (const auto& e : kEstados)
            pesos.push_back(e.second);
        // Weights follow kEstados' order, so the drawn index maps back to the state code through
        // .first.
        std::discrete_distribution<int> estados(pesos.begin(), pesos.end());
        const qint64 primerDia = ultimoDia() - kDias + 1;
        char puesto[16];

        int hechas = 0;
        int pedidos = 0;
        // The last order is shortened by the min with filas_ - hechas so exactly filas_ lines are
        // written; an internment has one line and at least one remains.
        while (hechas < filas_) {
            const Operador& op =
                operadores[static_cast<std::size_t>(entre(0, static_cast<int>(operadores.size()) - 1))];
            // One order in ten goes to a random branch; otherwise the operator's branch, clamped
            // to 1..branch count because an existing operator's branch may lie outside it.
            const int sucursal =
                entre(1, 10) == 1
                    ? sucursales[static_cast<std::size_t>(entre(0, static_cast<int>(sucursales.size()) - 1))]
                    : std::clamp(op.sucursal, 1, static_cast<int>(sucursales.size()));
            // The order takes the current counter and leaves the next number for the branch's
            // following order.
            const int orden = siguiente[static_cast<std::size_t>(sucursal)]++;
            const bool internacion = entre(1, 10) == 1;
            const int lineas = internacion ? 1 : std::min(filas_ - hechas, 1 + largo(rng_));
            const int estado = kEstados[static_cast<std::size_t>(estados(rng_))].first;
            // Drawn even when front() replaces it, so the sequence of draws and every other row
            // stay the same.
            const Beneficiario& sorteado =
                beneficiarios[static_cast<std::size_t>(entre(0, static_cast<int>(beneficiarios.size()) - 1))];
            // Every hundredth order is the frequent beneficiary's: a long usage history for the
            // rules (drawn all the same, so the other rows do not change).
            const Beneficiario& b = ++pedidos % 100 == 0 ? beneficiarios.front() : sorteado;
            const qint64 dia = primerDia + static_cast<qint64>(hechas) * kDias / filas_;
            // Order time between 07:00 and 20:00.
            const int segundos = entre(7 * 3600, 20 * 3600);
            const Fecha cuando(dia, segundos);
            // Internment end 1 to 6 days later; an annulled order is stamped a day after it was
            // taken, same time.
            const Fecha hasta(dia + entre(1, 6), 0);
            const Fecha anulada(dia + 1, segundos);
            // Prescribing doctor; the performing one is the same code or the next.
            const int medico = 10000 + entre(0, 80);
            for (int n = 1; n <= lineas; ++n) {
                const Practica& p =
                    internacion ? kPracticas.back() : kPracticas[static_cast<std::size_t>(entre(0, 12))];
                const int cantidad = internacion ? 1 : entre(1, 3);
                // Internments carry coseguro 1.0; other lines a tenth of the amount rounded to
                // cents, e.g. 3100.50 times 2 gives 620.10.
                const double coseguro = internacion ? 1.0 : std::round(p.precio * cantidad * 10.0) / 100.0;
                // Arguments follow the INSERT's placeholders. NroHoja is 1 for up to 7 lines;
                // NivelAudi is 3 for pending state 9, else 0 or 1; a pending internment gets no
                // end date; FacturadoSN is 1 only for 7 and 8; Fecha_Anul only for state 3.
                linea.fila(orden, sucursal, estado, op.id, 1 + (n - 1) / 7, internacion ? 1 : 0, b.documento,
                           codigo_, b.plan, medico, medico + entre(0, 1), p.codigo, cantidad, cuando.vista(),
                           cuando.vista(), estado == 9 ? 3 : entre(0, 1), coseguro, internacion ? 1 : 0,
                           p.precio * cantidad, entre(1, 8) == 1 ? "CONTROL ANUAL" : " ",
                           internacion ? "NEUMONIA" : nullptr,
                           internacion ? std::optional<int>(1850) : std::nullopt, entre(1, 6) == 1 ? 2 : 1,
                           kInstitucionDemo, internacion ? cuando.vista() : std::string_view(),
                           internacion && estado != 9 ? hasta.vista() : std::string_view(),
                           internacion ? 1 : 0, (estado == 7 || estado == 8) ? 1 : 0,
                           estado == 3 ? anulada.vista() : std::string_view());
                ++hechas;
            }
            // For example branch 3 gives PUESTO03.
            std::snprintf(puesto, sizeof puesto, "PUESTO%02d", sucursal);
            // One version row per order, written after its lines.
            version.fila(op.id, static_cast<const char*>(puesto), "Versión 006.000.000", orden);
            if (auditada(estado))
                nota.fila(orden, sucursal, kNotas[static_cast<std::size_t>(entre(0, 5))]);
        }
        // Saves each branch's counter so later runs continue after the generated orders.
        for (const int s : sucursales)
            base_.exec(QStringLiteral("UPDATE tsucursal SET Nro_Orden = ? WHERE cod_sucursal = ?"),
                       {siguiente[static_cast<std::size_t>(s)], s});
        return hechas;
    }

    // The caller's database, which must outlive this object; generar builds both in the same
    // scope.
    Archivo& base_;
    const int filas_;
    const int codigo_;
    // Seeded once in the constructor; the sole source of randomness.
    std::mt19937 rng_;
};

// The tables the generator fills: their indexes are dropped while it writes and made again after,
// which is several times faster than keeping them up to date row by row.
const char* const kTablasGeneradas = "'Consumo', 'MPersonas', 'MBeneficiarios', 'AutVersion', 'TMensajes', "
                                     "'AutOperadores'";
constexpr int kFilasMasivas = 20000;

} // namespace

// Returns the lines written; zero or negative filas returns 0 before anything is opened.
int generar(const QString& carpeta, const QString& catalogo, int filas, unsigned semilla)
{
    if (filas <= 0)
        return 0;
    Archivo base(archivoCatalogo(carpeta, catalogo), Archivo::Modo::Existente);
    const bool masivo = filas >= kFilasMasivas;
    if (masivo) {
        // A catalog being generated is nobody's data yet: no sync, the journal in memory.
        base.exec(QStringLiteral("PRAGMA synchronous = OFF"));
        base.exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
        // A negative cache_size is in KiB, here 262144 KiB, that is 256 MiB.
        base.exec(QStringLiteral("PRAGMA cache_size = -262144"));
    }
    // The index drop, the generation and the rebuild all share this one transaction, committed at
    // the end.
    base.begin();
    QStringList indices;
    if (masivo) {
        // Each index's CREATE text is saved before dropping; indexes with NULL sql are excluded,
        // as they have no statement to recreate them from.
        QSqlQuery q =
            base.preparar(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND "
                                         "sql IS NOT NULL AND tbl_name IN (%1)")
                              .arg(QString::fromLatin1(kTablasGeneradas)));
        base.ejecutar(q);
        QStringList nombres;
        while (q.next()) {
            nombres << q.value(0).toString();
            indices << q.value(1).toString();
        }
        // Dropped only after the query has been read to the end.
        for (const QString& n : nombres)
            base.exec(QStringLiteral("DROP INDEX \"%1\"").arg(n));
    }
    const int hechas = Generador(base, catalogo, filas, semilla).correr();
    // Rebuilt from the saved statements; the list is empty when not masivo.
    for (const QString& sql : indices)
        base.exec(sql);
    base.commit();
    return hechas;
}

} // namespace refdb
