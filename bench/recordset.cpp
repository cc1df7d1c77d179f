// Record set figures on 100,000 rows of 10 columns in a SQLite file this program creates:
//   (a) fncAbreRst and Connection::query (the embedded engine) against a bare QSqlQuery loop over the
//       same query;
//       (a') also the plain QSqlQuery loader below, to show the Recordset's own share (a loader the
//       program does not use: no target);
//   (b) Filter on one field against a hand-written loop over the same rows;
//   (c) Sort on two keys against std::stable_sort of the extracted keys;
//   (d) heap held by the open set, and its peak while loading, against the raw data's size;
//   (e) the ODBC read path (Connection::query through unixODBC and the SQLite ODBC driver, as the
//       tests reach a catalog) against a raw ODBC C API loop (SQLFetch into bound columns) through
//       the same driver and the same connection string, rounds of the two interleaved.
// Raw size: 4 bytes per INTEGER, 8 per REAL and per DATETIME, the UTF-16 bytes of each text, 0 for a
// Null. The timed sides run in turns over several rounds; every figure is a ratio.
#include "platform/db/Recordset.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Memory.h"
#include "startup/Datos.h"
#include "startup/Estado.h"
#include "support/Bench.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <sql.h>
#include <sqlext.h>

// ---- heap accounting (every malloc of the process, so Qt's texts count too) --------------------

extern "C" {
void* __libc_malloc(size_t);
void __libc_free(void*);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
}

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long long> gHeap{0};
std::atomic<long long> gPeak{0};

inline void added(void* p)
{
    if (!p || !gCounting.load(std::memory_order_relaxed))
        return;
    const long long now =
        gHeap.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed) +
        static_cast<long long>(malloc_usable_size(p));
    long long peak = gPeak.load(std::memory_order_relaxed);
    while (now > peak && !gPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

inline void removed(void* p)
{
    if (p && gCounting.load(std::memory_order_relaxed))
        gHeap.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
}
} // namespace

extern "C" {
void* malloc(size_t n)
{
    void* p = __libc_malloc(n);
    added(p);
    return p;
}
void free(void* p)
{
    removed(p);
    __libc_free(p);
}
void* calloc(size_t n, size_t s)
{
    void* p = __libc_calloc(n, s);
    added(p);
    return p;
}
void* realloc(void* old, size_t n)
{
    removed(old);
    void* p = __libc_realloc(old, n);
    if (p)
        added(p);
    else if (old && n)
        added(old); // the old block stays
    return p;
}
void* memalign(size_t a, size_t n)
{
    void* p = __libc_memalign(a, n);
    added(p);
    return p;
}
void* aligned_alloc(size_t a, size_t n)
{
    return memalign(a, n);
}
int posix_memalign(void** out, size_t a, size_t n)
{
    void* p = memalign(a, n);
    if (!p)
        return 12; // ENOMEM
    *out = p;
    return 0;
}
}

// ---- the data ----------------------------------------------------------------------------------

namespace {

constexpr int kRows = 100000;
constexpr int kRounds = 7;
const char* const kSelect = "SELECT Ordenes_ID, NroOrden, Afiliado_ID, Importe, Coseguro, Fecha, Apellido, "
                            "Nombre, Practica, Estado FROM Ordenes";

struct Data {
    QTemporaryDir dir;
    QString path;
    long long rawBytes = 0;
    // Extracted columns for the hand-written baselines.
    std::vector<double> importe;
    std::vector<QString> apellido;
    db::RecordsetPtr rs;
};

Data& data();

QSqlDatabase openDb(const QString& name)
{
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name)
                                                   : QSqlDatabase::addDatabase("QSQLITE", name);
    db.setDatabaseName(data().path);
    if (!db.isOpen() && !db.open())
        qFatal("cannot open %s", qPrintable(db.lastError().text()));
    return db;
}

void createDatabase(Data& d)
{
    d.path = d.dir.filePath("bench.db");
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "create");
    db.setDatabaseName(d.path);
    db.open();
    QSqlQuery q(db);
    q.exec("CREATE TABLE Ordenes (Ordenes_ID int PRIMARY KEY, NroOrden int, Afiliado_ID int, Importe float, "
           "Coseguro float, Fecha datetime, Apellido varchar(30), Nombre varchar(30), Practica varchar(60), "
           "Estado varchar(10))");
    db.transaction();
    q.prepare("INSERT INTO Ordenes VALUES (?,?,?,?,?,?,?,?,?,?)");
    std::mt19937 gen(20240131);
    const QStringList apellidos = {"Perez",    "Garcia",    "Gomez",   "Fernandez", "Lopez",
                                   "Martinez", "Rodriguez", "Sanchez", "Romero",    "Alvarez",
                                   "Torres",   "Ruiz",      "Ramirez", "Flores",    "Acosta",
                                   "Benitez",  "Medina",    "Herrera", "Suarez",    "Aguirre"};
    const QStringList nombres = {"Juan",  "Maria",  "Jose",  "Ana",   "Carlos", "Laura", "Luis",
                                 "Sofia", "Miguel", "Lucia", "Jorge", "Marta",  "Pedro", "Elena"};
    const QStringList practicas = {"Consulta medica en consultorio",
                                   "Radiografia de torax",
                                   "Ecografia abdominal completa",
                                   "Analisis clinicos de rutina",
                                   "Resonancia magnetica de rodilla",
                                   "Electrocardiograma",
                                   "Kinesiologia sesion",
                                   "Tomografia computada de cerebro"};
    const QStringList estados = {"Autorizada", "Pendiente", "Rechazada", "Auditoria"};
    const QDateTime base(QDate(2023, 1, 1), QTime(0, 0));
    long long raw = 0;
    for (int i = 1; i <= kRows; ++i) {
        const QString ape = apellidos[int(gen() % apellidos.size())] + " " + apellidos[int(gen() % 20)];
        const bool nombreNull = gen() % 20 == 0;
        const QString nom = nombres[int(gen() % nombres.size())];
        const QString pra = practicas[int(gen() % practicas.size())];
        const QString est = estados[int(gen() % estados.size())];
        const double importe = double(gen() % 1000000) / 100.0;
        const bool coseguroNull = gen() % 10 == 0;
        const double coseguro = double(gen() % 50000) / 100.0;
        const QDateTime fecha = base.addSecs(qint64(gen() % (365 * 2 * 86400)));
        q.addBindValue(i);
        q.addBindValue(int(100000 + gen() % 900000));
        q.addBindValue(int(gen() % 50000));
        q.addBindValue(importe);
        q.addBindValue(coseguroNull ? QVariant() : QVariant(coseguro));
        q.addBindValue(fecha.toString("yyyy-MM-dd HH:mm:ss"));
        q.addBindValue(ape);
        q.addBindValue(nombreNull ? QVariant() : QVariant(nom));
        q.addBindValue(pra);
        q.addBindValue(est);
        if (!q.exec())
            qFatal("insert: %s", qPrintable(q.lastError().text()));
        raw += 3 * 4 + 8 + (coseguroNull ? 0 : 8) + 8;
        raw += 2 * (ape.size() + (nombreNull ? 0 : nom.size()) + pra.size() + est.size());
        d.importe.push_back(importe);
        d.apellido.push_back(ape);
    }
    db.commit();
    d.rawBytes = raw;
    db.close();
}

// ---- a plain loader: QSqlQuery rows appended as they come --------------------------------------

int adoTypeOf(const QString& declared)
{
    const QString t = declared.toLower();
    if (t.startsWith("int"))
        return db::adInteger;
    if (t.startsWith("float") || t.startsWith("real"))
        return db::adDouble;
    if (t.startsWith("datetime"))
        return db::adDBTimeStamp;
    return db::adVarChar;
}

db::RecordsetPtr load(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql))
        qFatal("query: %s", qPrintable(q.lastError().text()));
    auto rs = std::make_shared<db::Recordset>();
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    // Declared types of the one table read here.
    std::map<QString, QString> declared;
    QSqlQuery info(db);
    info.exec("PRAGMA table_info(Ordenes)");
    while (info.next())
        declared[info.value(1).toString().toLower()] = info.value(2).toString();
    std::vector<int> types(std::size_t(n), 0);
    for (int c = 0; c < n; ++c) {
        const QString decl = declared[rec.fieldName(c).toLower()];
        types[std::size_t(c)] = adoTypeOf(decl);
        const int open = int(decl.indexOf('('));
        rs->appendField(rec.fieldName(c), types[std::size_t(c)], open < 0 ? 0 : decl.mid(open + 1).toInt());
    }
    while (q.next()) {
        std::vector<QVariant> row(static_cast<std::size_t>(n));
        for (int c = 0; c < n; ++c) {
            // Integers come as qlonglong and dates as "yyyy-MM-dd HH:mm:ss": the set takes both as
            // its fields declare them.
            row[std::size_t(c)] = q.value(c);
        }
        rs->appendRow(std::move(row));
    }
    return rs;
}

std::unique_ptr<Data> gData;

Data& data()
{
    if (!gData) {
        gData = std::make_unique<Data>();
        createDatabase(*gData);
    }
    return *gData;
}

// ---- (a) loading -------------------------------------------------------------------------------

long long loadRawQuery()
{
    QSqlDatabase db = openDb("bench");
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.exec(kSelect);
    long long rows = 0;
    while (q.next()) {
        for (int c = 0; c < 10; ++c)
            benchmark::DoNotOptimize(q.value(c));
        ++rows;
    }
    return rows;
}

// The embedded engine opens <Data Source>/<Initial Catalog>.db.
QString connectionString()
{
    return "Provider=SQLOLEDB.1;Persist Security Info=True;User ID=bench;Password=bench;Initial "
           "Catalog=bench;"
           "Data Source=" +
           data().dir.path();
}

db::ConnectionPtr connection()
{
    static db::ConnectionPtr cnn = db::Connection::open(connectionString());
    return cnn;
}

// What the program calls: a connection of its own, opened, read and closed on each call.
long long loadFncAbreRst()
{
    q::estado().gConexion = connectionString();
    db::RecordsetPtr rs = q::fncAbreRst(kSelect);
    if (!rs)
        qFatal("fncAbreRst: %s", qPrintable(q::estado().gErrTexto));
    return rs->recordCount();
}

long long loadRecordset()
{
    return connection()->query(kSelect)->recordCount();
}

long long loadPlainLoader()
{
    QSqlDatabase db = openDb("bench");
    return load(db, kSelect)->recordCount();
}

// ---- (b) filter --------------------------------------------------------------------------------

db::Recordset& loaded()
{
    Data& d = data();
    if (!d.rs)
        d.rs = connection()->query(kSelect);
    return *d.rs;
}

void filterLoop()
{
    const std::vector<double>& importe = data().importe;
    std::vector<int> kept;
    for (std::size_t r = 0; r < importe.size(); ++r)
        if (importe[r] > 5000.0)
            kept.push_back(int(r));
    benchmark::DoNotOptimize(kept.data());
}

void filterRecordset()
{
    db::Recordset& rs = loaded();
    rs.setFilter("Importe > 5000");
    benchmark::DoNotOptimize(rs.recordCount());
    rs.setFilter("");
}

void filterTextLoop()
{
    const std::vector<QString>& apellido = data().apellido;
    std::vector<int> kept;
    for (std::size_t r = 0; r < apellido.size(); ++r)
        if (apellido[r].startsWith(QLatin1String("ga"), Qt::CaseInsensitive))
            kept.push_back(int(r));
    benchmark::DoNotOptimize(kept.data());
}

void filterTextRecordset()
{
    db::Recordset& rs = loaded();
    rs.setFilter("Apellido like 'ga%'");
    benchmark::DoNotOptimize(rs.recordCount());
    rs.setFilter("");
}

// ---- (c) sort ----------------------------------------------------------------------------------

void sortStableSort()
{
    const std::vector<QString>& apellido = data().apellido;
    const std::vector<double>& importe = data().importe;
    std::vector<int> order(apellido.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = apellido[std::size_t(a)].compare(apellido[std::size_t(b)], Qt::CaseInsensitive);
        if (c != 0)
            return c < 0;
        return importe[std::size_t(a)] > importe[std::size_t(b)];
    });
    benchmark::DoNotOptimize(order.data());
}

void sortRecordset()
{
    db::Recordset& rs = loaded();
    rs.setSort("Apellido, Importe desc");
    benchmark::DoNotOptimize(rs.recordCount());
    rs.setSort("");
}

// ---- (e) the ODBC read path ---------------------------------------------------------------------

// The raw side: one connection through the driver manager, the catalog attached as the program's
// connection does it, every column bound to a C buffer, rows fetched one by one.
class RawOdbc {
public:
    RawOdbc()
    {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
        SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
        db::ConnectionTarget target = db::translate(connectionString());
        const QByteArray text = db::odbcConnectionString(target, db::connectOptions()).toUtf8();
        check(SQLDriverConnect(dbc_, nullptr, (SQLCHAR*)text.constData(), SQL_NTS, nullptr, 0, nullptr,
                               SQL_DRIVER_NOPROMPT),
              SQL_HANDLE_DBC, dbc_, "connect");
        const QByteArray attach = ("ATTACH DATABASE '" + target.file() + "' AS norq").toUtf8();
        SQLHSTMT st = nullptr;
        SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &st);
        check(SQLExecDirect(st, (SQLCHAR*)attach.constData(), SQL_NTS), SQL_HANDLE_STMT, st, "attach");
        SQLFreeHandle(SQL_HANDLE_STMT, st);
    }
    ~RawOdbc()
    {
        SQLDisconnect(dbc_);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        SQLFreeHandle(SQL_HANDLE_ENV, env_);
    }

    // Rows read; the values go through the bound buffers only.
    long long read()
    {
        SQLHSTMT st = nullptr;
        SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &st);
        check(SQLExecDirect(st, (SQLCHAR*)kSelect, SQL_NTS), SQL_HANDLE_STMT, st, "select");
        SQLINTEGER ints[3];
        double reals[2];
        SQL_TIMESTAMP_STRUCT fecha;
        SQLWCHAR texts[4][64];
        SQLLEN ind[10];
        for (int c = 0; c < 3; ++c)
            SQLBindCol(st, SQLUSMALLINT(c + 1), SQL_C_SLONG, &ints[c], 0, &ind[c]);
        for (int c = 0; c < 2; ++c)
            SQLBindCol(st, SQLUSMALLINT(c + 4), SQL_C_DOUBLE, &reals[c], 0, &ind[c + 3]);
        SQLBindCol(st, 6, SQL_C_TYPE_TIMESTAMP, &fecha, 0, &ind[5]);
        for (int c = 0; c < 4; ++c)
            SQLBindCol(st, SQLUSMALLINT(c + 7), SQL_C_WCHAR, texts[c], sizeof texts[c], &ind[c + 6]);
        long long rows = 0;
        while (SQL_SUCCEEDED(SQLFetch(st))) {
            benchmark::DoNotOptimize(ints);
            benchmark::DoNotOptimize(texts);
            ++rows;
        }
        SQLFreeHandle(SQL_HANDLE_STMT, st);
        return rows;
    }

private:
    static void check(SQLRETURN rc, SQLSMALLINT kind, SQLHANDLE h, const char* what)
    {
        if (SQL_SUCCEEDED(rc))
            return;
        SQLCHAR state[6] = {}, message[512] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        SQLGetDiagRec(kind, h, 1, state, &native, message, sizeof message, &length);
        qFatal("raw ODBC %s: %s %s", what, state, message);
    }

    SQLHENV env_ = nullptr;
    SQLHDBC dbc_ = nullptr;
};

// Interleaved rounds, so that a busy machine weighs on both sides alike; the medians are compared.
void odbcReadPath(int rounds)
{
    db::setEmbeddedAccess(db::EmbeddedAccess::Odbc);
    {
        RawOdbc raw;
        db::ConnectionPtr cnn = db::Connection::open(connectionString());
        long long rowsRaw = 0, rowsOurs = 0;
        const bench::Rondas x = bench::alternaMs(
            rounds, [&] { rowsOurs = cnn->query(kSelect)->recordCount(); }, [&] { rowsRaw = raw.read(); });
        if (rowsRaw != kRows || rowsOurs != kRows)
            qFatal("ODBC read path: %lld and %lld rows instead of %d", rowsRaw, rowsOurs, kRows);
        bench::figura("(e) Connection::query over ODBC / raw SQLFetch loop (bound columns)", x, 1.5, "ms",
                      66);
        cnn->close();
    }
    db::setEmbeddedAccess(db::EmbeddedAccess::Direct);
}

} // namespace

int main(int argc, char** argv)
{
    db::keepFreedMemory(); // as the program does at start
    QCoreApplication app(argc, argv);
    data(); // create the file before anything is timed

    // (d) memory: heap held by the open set, and the peak while it loads (through the connection,
    // and through the plain loader).
    struct Heap {
        long long held = 0, peak = 0;
    };
    auto measure = [](auto&& loadSet) {
        Heap h;
        gCounting = true; // blocks freed later that were taken before counting are not subtracted
        const long long before = gHeap.load();
        gPeak.store(before);
        db::RecordsetPtr rs = loadSet();
        h.held = gHeap.load() - before;
        h.peak = gPeak.load() - before;
        gCounting = false;
        return h;
    };
    connection(); // opened before counting
    const Heap viaQuery = measure([] { return connection()->query(kSelect); });
    Heap viaLoader;
    {
        QSqlDatabase db = openDb("memory");
        viaLoader = measure([&] { return load(db, kSelect); });
    }
    QSqlDatabase::removeDatabase("memory");

    const long long raw = data().rawBytes;
    std::printf("\nRecordset figures, %d rows x 10 columns (SQLite file in a temp dir)\n", kRows);
    std::printf("R: the median of %d rounds' ratios, the two sides taken in turns; each side's figure is its "
                "median ((d): one load, against the raw size counted)\n",
                kRounds);
    loadRawQuery(); // the file's pages in the cache for every side
    const auto count = [](long long (*f)()) {
        return [f] {
            if (f() != kRows)
                qFatal("a load read other than %d rows", kRows);
        };
    };
    bench::figura("(a) fncAbreRst / raw QSqlQuery loop",
                  bench::alternaMs(kRounds, count(loadFncAbreRst), count(loadRawQuery)), 1.5, "ms", 66);
    bench::figura("(a) Connection::query / raw QSqlQuery loop",
                  bench::alternaMs(kRounds, count(loadRecordset), count(loadRawQuery)), 1.5, "ms", 66);
    // Not the program's path: it shows what the Recordset itself costs, and carries no target.
    const bench::Rondas plain = bench::alternaMs(kRounds, count(loadPlainLoader), count(loadRawQuery));
    std::printf("%-66s %9.3f ms / %9.3f ms   R %.2f (a reference, no target)\n",
                "(a') plain QSqlQuery loader into a Recordset / raw loop", plain.n(), plain.b(), plain.r());
    loaded();
    bench::figura("(b) Filter \"Importe > 5000\" / hand-written loop",
                  bench::alternaMs(kRounds, filterRecordset, filterLoop), 3, "ms", 66);
    bench::figura("(b') Filter \"Apellido like 'ga%'\" / hand-written loop",
                  bench::alternaMs(kRounds, filterTextRecordset, filterTextLoop), 3, "ms", 66);
    bench::figura("(c) Sort \"Apellido, Importe desc\" / std::stable_sort",
                  bench::alternaMs(kRounds, sortRecordset, sortStableSort), 3, "ms", 66);
    std::printf("(d) raw data %.2f MB (4 B per int, 8 B per real/datetime, UTF-16 bytes of texts)\n",
                double(raw) / 1e6);
    auto memory = [&](const char* what, long long bytes, bool target) {
        std::printf("%-66s %9.2f MB / %9.2f MB   R %.2f %s\n", what, double(bytes) / 1e6, double(raw) / 1e6,
                    double(bytes) / double(raw), target ? "(target <= 2)" : "(a reference, no target)");
    };
    memory("(d) heap held by the open set (Connection::query) / raw data", viaQuery.held, true);
    memory("(d) peak heap while Connection::query loads / raw data", viaQuery.peak, true);
    memory("(d') heap held by the open set (plain loader) / raw data", viaLoader.held, false);
    memory("(d') peak heap while the plain loader loads / raw data", viaLoader.peak, false);
    odbcReadPath(kRounds);
    data().rs.reset();
    if (auto cnn = connection())
        cnn->close();
    QSqlDatabase::database("bench").close();
    QSqlDatabase::removeDatabase("bench");
    QSqlDatabase::removeDatabase("create");
    gData.reset(); // removes the temp dir
    return 0;
}
