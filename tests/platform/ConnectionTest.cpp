// Connections: editable rows inside the writer's transaction, bound values against injection,
// the procedure stand-ins, and the SQL Server path through FreeTDS on the loopback.
#include "platform/db/Connection.h"
#include "platform/db/ConnectionPool.h"
#include "CatalogFixture.h"
#include "platform/vb/Error.h"
#include "support/PeerFalso.h"

#include <QTcpServer>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using testsupport::CatalogFixture;

namespace {

using ConnectionTest = CatalogFixture;
EN_AMBOS_ACCESOS(ConnectionTest);

int count(const db::ConnectionPtr& c, const QString& sql, const db::Params& p = {})
{
    return c->query(sql, p)->value(0).toInt();
}

} // namespace

TEST_P(ConnectionTest, EditableRowsJoinTheTransactionAndRollBackWithIt)
{
    const auto writer = open();
    writer->beginTrans();
    {
        const auto rs = writer->openEditable("SELECT * FROM NORQ.Personas WHERE Personas_ID = 0");
        ASSERT_TRUE(rs->isEditable());
        rs->addNew();
        rs->setValue("Nombre", "Nuevo");
        rs->setValue("Alta", "2024-05-06");
        rs->update();
        // The generated key and the column defaults come back with the stored row.
        const int id = rs->value("Personas_ID").toInt();
        EXPECT_EQ(id, 6);
        EXPECT_EQ(rs->value("Activo"), QVariant(true));
        EXPECT_EQ(rs->value("Alta"), QVariant(QDateTime(QDate(2024, 5, 6), QTime(0, 0))));

        const auto edit = writer->openEditable("SELECT * FROM NORQ.Contador WHERE Contador_ID = ?", {1});
        edit->setValue("Valor", edit->value("Valor").toInt() + 1);
        edit->update();
        EXPECT_EQ(count(writer, "SELECT Valor FROM NORQ.Contador"), 101);
        EXPECT_EQ(count(writer, "SELECT count(*) FROM NORQ.Personas WHERE Nombre = 'Nuevo'"), 1);
        EXPECT_TRUE(writer->inTransaction());
    }
    // Rolled back, both writes go.
    writer->rollbackTrans();
    EXPECT_FALSE(writer->inTransaction());
    EXPECT_EQ(scalar("SELECT Valor FROM NORQ.Contador"), QVariant(100));
    EXPECT_EQ(scalar("SELECT count(*) FROM NORQ.Personas"), QVariant(5));

    // Committed, they stay; a set opened on a connection of its own writes at once.
    writer->beginTrans();
    const auto rs = writer->openEditable("SELECT * FROM NORQ.Contador");
    rs->setValue("Valor", 7);
    rs->update();
    writer->commitTrans();
    EXPECT_EQ(scalar("SELECT Valor FROM NORQ.Contador"), QVariant(7));
    const auto own = open()->openEditable("SELECT Contador_ID, Valor FROM NORQ.Contador");
    own->setValue("Valor", 8);
    own->update();
    EXPECT_EQ(scalar("SELECT Valor FROM NORQ.Contador"), QVariant(8));
}

// One row bound with a value of every declared type (edges, texts outside ASCII, long texts, bytes with
// a NUL) and one of Nulls: each comes back as its field declares, and a bound date finds its row.
TEST_P(ConnectionTest, BoundValuesOfEveryTypeComeBackAsTheirFieldsDeclare)
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    const QString largo = QString(QStringLiteral("Ñandú € 中文 ")).repeated(400);
    const QDateTime fecha(QDate(2024, 2, 29), QTime(23, 59, 58));
    const db::Params fila = {2147483647,
                             -32768,
                             255,
                             true,
                             1.5,
                             12345.678901,
                             1234567.89,
                             12345.67,
                             fecha,
                             QStringLiteral("Ñu!"),
                             QStringLiteral("O'Brien; DROP TABLE x --"),
                             QStringLiteral("áéíó"),
                             QStringLiteral("€ ñ 中文"),
                             largo,
                             largo,
                             bytes};
    const auto cnn = open();
    const QString insert = QStringLiteral("INSERT INTO NORQ.Tipos VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    EXPECT_EQ(cnn->execute(insert, fila), 1);
    db::Params nulos(fila.size());
    nulos[0] = 1;
    cnn->execute(insert, nulos);

    const auto rs = cnn->query("SELECT * FROM NORQ.Tipos ORDER BY Tipos_ID DESC");
    ASSERT_EQ(rs->recordCount(), 2);
    const std::vector<int> kinds = {
        QMetaType::Int,       QMetaType::Int,     QMetaType::Int,     QMetaType::Bool,
        QMetaType::Double,    QMetaType::Double,  QMetaType::Double,  QMetaType::Double,
        QMetaType::QDateTime, QMetaType::QString, QMetaType::QString, QMetaType::QString,
        QMetaType::QString,   QMetaType::QString, QMetaType::QString, QMetaType::QByteArray};
    for (int c = 0; c < rs->fieldCount(); ++c) {
        SCOPED_TRACE(rs->field(c).name.toStdString());
        if (c == 15 && GetParam() == db::EmbeddedAccess::Odbc) { // the SQLite driver hands bytes as a literal
            EXPECT_EQ(rs->value(c),
                      QVariant(QStringLiteral("X'%1'").arg(QString::fromLatin1(bytes.toHex().toUpper()))));
            continue;
        }
        EXPECT_EQ(rs->value(c).typeId(), kinds[std::size_t(c)]);
        EXPECT_EQ(rs->value(c), fila[std::size_t(c)]);
    }
    rs->moveNext();
    for (int c = 1; c < rs->fieldCount(); ++c)
        EXPECT_TRUE(rs->value(c).isNull()) << rs->field(c).name.toStdString();

    EXPECT_EQ(count(cnn, "SELECT count(*) FROM NORQ.Tipos WHERE h = ?", {fecha}), 1);
    EXPECT_EQ(count(cnn, "SELECT count(*) FROM NORQ.Tipos WHERE h >= ? AND h < ?",
                    {QDate(2024, 2, 29), QDate(2024, 3, 1)}),
              1);
    EXPECT_EQ(count(cnn, "SELECT count(*) FROM NORQ.Tipos WHERE Tipos_ID = ? AND l = ?",
                    {qlonglong(2147483647), QStringLiteral("€ ñ 中文")}),
              1);
}

// The catalog does not hold texts to their declared size: a text longer than its field, a long text
// read in pieces, and a long column ahead of short ones all come back whole and in their rows.
TEST_P(ConnectionTest, TextsLongerThanTheirFieldsComeBackWholeInTheirRows)
{
    const QString enorme = QString(QStringLiteral("Ñandú € 中文 ")).repeated(7000);
    const QString medio = QString(QStringLiteral("áé")).repeated(2100);
    const QDateTime fecha(QDate(2024, 2, 29), QTime(23, 59, 58));
    const std::vector<db::Params> filas = {
        {1, enorme, QStringLiteral("corto"), QVariant(), fecha},
        {2, QVariant(), medio, QStringLiteral("ñ"), QVariant()},
        {3, QStringLiteral("abc"), QVariant(), enorme, fecha},
    };
    const auto cnn = open();
    for (const auto& f : filas)
        cnn->execute(QStringLiteral("INSERT INTO NORQ.Tipos (Tipos_ID, i, j, m, h) VALUES (?,?,?,?,?)"), f);
    const auto rs = cnn->query(QStringLiteral("SELECT m, i, Tipos_ID, j, h FROM NORQ.Tipos ORDER BY Tipos_ID"));
    ASSERT_EQ(rs->recordCount(), 3);
    for (const auto& f : filas) {
        SCOPED_TRACE(f[0].toInt());
        EXPECT_EQ(rs->value(QStringLiteral("Tipos_ID")), f[0]);
        EXPECT_EQ(rs->value(QStringLiteral("i")), f[1]);
        EXPECT_EQ(rs->value(QStringLiteral("j")), f[2]);
        EXPECT_EQ(rs->value(QStringLiteral("m")), f[3]);
        EXPECT_EQ(rs->value(QStringLiteral("h")), f[4]);
        rs->moveNext();
    }
}

// A text run again (the embedded engine keeps its prepared statement) takes its new values, sees the
// table as it is now, runs after a failed run of it, and reads each LIKE pattern by its own rule.
TEST_P(ConnectionTest, TheSameTextRunAgainTakesItsValuesAndTheTableAsItIsNow)
{
    const auto cnn = open();
    const QString nombre = QStringLiteral("SELECT Nombre FROM NORQ.Personas WHERE Personas_ID = ?");
    EXPECT_EQ(cnn->query(nombre, {1})->value(0), QVariant(QStringLiteral("Ana")));
    EXPECT_EQ(cnn->query(nombre, {2})->value(0), QVariant(QStringLiteral("Beto")));

    const QString todo = QStringLiteral("SELECT * FROM NORQ.Contador");
    EXPECT_EQ(cnn->query(todo)->fieldCount(), 2);
    cnn->execute(QStringLiteral("ALTER TABLE NORQ.Contador ADD COLUMN Nota varchar(10)"));
    EXPECT_EQ(cnn->query(todo)->fieldCount(), 3);

    const QString alta = QStringLiteral("INSERT INTO NORQ.Personas (Personas_ID, Nombre) VALUES (?, ?)");
    EXPECT_THROW(cnn->execute(alta, {1, QStringLiteral("otra")}), vb::Error);
    EXPECT_EQ(cnn->execute(alta, {7, QStringLiteral("otra")}), 1);

    const QString como = QStringLiteral("SELECT count(*) FROM NORQ.Personas WHERE Nombre LIKE ?");
    EXPECT_EQ(count(cnn, como, {QStringLiteral("b%")}), 1);
    EXPECT_EQ(count(cnn, como, {QStringLiteral("[A-B]%")}), 2);
    EXPECT_EQ(count(cnn, como, {QStringLiteral("ñ%")}), 1);
    cnn->close();
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM NORQ.Personas")), QVariant(6));
}

// A connection taken for a transaction is out of the pool while in use, and kept for the next taker
// only when given back open, clean, and held by nobody else.
TEST_P(ConnectionTest, ATakenConnectionIsKeptOnlyWhenGivenBackClean)
{
    db::ConnectionPool pool;
    const QString cs = oleDb();
    // Gives back the caller's only reference; answers the connection, to look at afterwards.
    const auto suelta = [&](db::ConnectionPtr&& cnn, bool fallo) {
        db::ConnectionPtr sola = std::move(cnn);
        pool.giveBack(sola, fallo);
        return sola;
    };
    db::ConnectionPtr a = pool.take(cs);
    db::ConnectionPtr b = pool.take(cs);
    ASSERT_NE(a, b);
    const db::ConnectionPtr limpia = suelta(std::move(a), false);
    EXPECT_TRUE(limpia->isOpen());
    a = pool.take(cs);
    EXPECT_EQ(a, limpia);
    EXPECT_FALSE(suelta(std::move(b), true)->isOpen());

    a->beginTrans();
    a->execute(QStringLiteral("UPDATE NORQ.Contador SET Valor = 1"));
    EXPECT_FALSE(suelta(std::move(a), false)->isOpen());
    EXPECT_EQ(scalar(QStringLiteral("SELECT Valor FROM NORQ.Contador")), QVariant(100));

    a = pool.take(cs);
    const auto editable = a->openEditable(QStringLiteral("SELECT * FROM NORQ.Contador"));
    EXPECT_FALSE(suelta(std::move(a), false)->isOpen());

    a = pool.take(cs);
    const db::ConnectionPtr guardada = suelta(std::move(a), false);
    pool.closeAll();
    EXPECT_FALSE(guardada->isOpen());
}

// A statement that fails inside a transaction leaves it open: the writer commits what went before or
// rolls everything back.
TEST_P(ConnectionTest, AFailedStatementInsideATransactionLeavesItToTheWriter)
{
    const auto writer = open();
    for (const bool commit : {true, false}) {
        writer->beginTrans();
        writer->execute("UPDATE NORQ.Contador SET Valor = Valor + 1");
        try {
            writer->execute("INSERT INTO NORQ.Personas (Personas_ID, Nombre) VALUES (?, ?)", {1, "otra"});
            ADD_FAILURE() << "a duplicate key was stored";
        } catch (const vb::Error& e) {
            // The SQLite driver reports every failure as HY000; SQL Server's 23000 gives the integrity
            // number.
            EXPECT_EQ(e.number(), GetParam() == db::EmbeddedAccess::Odbc ? -2147217900 : -2147217873);
        }
        EXPECT_TRUE(writer->inTransaction());
        if (commit)
            writer->commitTrans();
        else
            writer->rollbackTrans();
        EXPECT_EQ(scalar("SELECT Valor FROM NORQ.Contador"), QVariant(101));
    }
    EXPECT_EQ(scalar("SELECT count(*) FROM NORQ.Personas"), QVariant(5));
}

TEST_P(ConnectionTest, UpdateOfARowThatIsGoneFails)
{
    const auto cnn = open();
    const auto rs = cnn->openEditable("SELECT * FROM NORQ.Contador");
    cnn->execute("DELETE FROM NORQ.Contador");
    rs->setValue("Valor", 1);
    try {
        rs->update();
        ADD_FAILURE() << "update of a deleted row succeeded";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), -2147217864);
    }
}

TEST_P(ConnectionTest, TransactionsNeitherNestNorCommitTwice)
{
    const auto cnn = open();
    EXPECT_THROW(cnn->commitTrans(), vb::Error);
    cnn->beginTrans();
    EXPECT_THROW(cnn->beginTrans(), vb::Error);
    cnn->execute("UPDATE NORQ.Contador SET Valor = 1");
    cnn->close(); // closing with the transaction open gives it back
    EXPECT_EQ(scalar("SELECT Valor FROM NORQ.Contador"), QVariant(100));
    EXPECT_THROW(cnn->query("SELECT 1"), vb::Error);
}

TEST_P(ConnectionTest, HostileValuesReachTheDatabaseAsData)
{
    const QString hostile =
        QStringLiteral("O'Hara'); DROP TABLE Personas; -- ' OR 1=1; UPDATE Contador SET Valor=0");
    const auto cnn = open();
    // A statement, a query and an editable row, each with the value bound.
    EXPECT_EQ(cnn->execute("UPDATE NORQ.Personas SET Apodo = ? WHERE Personas_ID = ?", {hostile, 2}), 1);
    EXPECT_EQ(count(cnn, "SELECT count(*) FROM NORQ.Personas WHERE Nombre = ?", {hostile}), 0);
    EXPECT_EQ(count(cnn, "SELECT count(*) FROM NORQ.Personas WHERE Nombre LIKE ?", {hostile}), 0);
    const auto rs = cnn->openEditable("SELECT * FROM NORQ.Personas WHERE Personas_ID = ?", {hostile});
    EXPECT_EQ(rs->recordCount(), 0);
    rs->addNew();
    rs->setValue("Nombre", hostile);
    rs->update();

    EXPECT_EQ(scalar("SELECT Apodo FROM NORQ.Personas WHERE Personas_ID = 2"), QVariant(hostile));
    EXPECT_EQ(scalar("SELECT Nombre FROM NORQ.Personas WHERE Personas_ID = 6"), QVariant(hostile));
    EXPECT_EQ(scalar("SELECT count(*) FROM NORQ.Personas"), QVariant(6));
    EXPECT_EQ(scalar("SELECT count(*) FROM NORQ.Personas WHERE Apodo IS NULL"), QVariant(3));
    EXPECT_EQ(scalar("SELECT Valor FROM NORQ.Contador"), QVariant(100));
}

TEST_P(ConnectionTest, ProcedureStandInsGetTheConnectionAndTheBoundValues)
{
    // A stand-in that reads rows of the catalog and answers an output parameter.
    db::registerProcedure("NORQ.pr_Prueba",
                          {{"@Desde", db::adParamInput, db::adInteger, 4},
                           {"Patron", db::adParamInput, db::adVarChar, 50},
                           {"@Cantidad", db::adParamInputOutput, db::adInteger, 4}},
                          [](db::ProcedureCall& call) {
                              call.rows = call.connection.query(
                                  "SELECT Personas_ID, Nombre FROM NORQ.Personas WHERE Personas_ID >= ? "
                                  "AND Nombre LIKE ? ORDER BY Personas_ID",
                                  {call.value("Desde"), call.value("@Patron")});
                              call.setValue("Cantidad", call.rows->recordCount());
                              call.setReturnValue(call.value("@Cantidad").isNull() ? -1 : 0);
                          });
    const auto cnn = open();
    const auto params = cnn->procedureParameters("[norq].[PR_PRUEBA]");
    ASSERT_EQ(params.size(), 4u);
    EXPECT_EQ(params[0].name, QStringLiteral("@RETURN_VALUE"));
    EXPECT_EQ(params[0].direction, db::adParamReturnValue);
    EXPECT_EQ(params[2].name, QStringLiteral("@Patron"));

    const auto rows = cnn->callProcedure("NORQ.pr_Prueba", {2, "%o%", 0});
    ASSERT_EQ(rows->recordCount(), 3); // Beto, O'Brien, Zoe: LIKE ignores case
    EXPECT_EQ(rows->value("Nombre"), QVariant("Beto"));

    // Every parameter but the return value takes a value: too few is error 9.
    try {
        cnn->callProcedure("NORQ.pr_Prueba", {2, "%"});
        ADD_FAILURE() << "ran with too few values";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 9);
    }
    // The output form leaves missing ones Null and answers every parameter, return value first.
    const auto out = cnn->callProcedureOut("norq.pr_prueba", {1, "%"});
    ASSERT_EQ(out.values.size(), 4u);
    EXPECT_EQ(out.values[0], QVariant(0));
    EXPECT_EQ(out.values[3], QVariant(5));

    try {
        cnn->callProcedure("NORQ.pr_NoRegistrado", {});
        ADD_FAILURE() << "unknown procedure ran";
    } catch (const vb::Error& e) {
        EXPECT_LT(e.number(), 0);
        EXPECT_TRUE(e.description().contains(QLatin1String("pr_NoRegistrado")));
    }
    EXPECT_THROW(cnn->callProcedure("NORQ.pr_Prueba; DROP TABLE x", {}), vb::Error);
    db::unregisterProcedure("pr_prueba");
}

namespace {

// A port on the loopback that nothing listens on.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

QString odbcForm(quint16 port, const QString& user, const QString& password)
{
    return QStringLiteral("Driver={SQL Server};Server=127.0.0.1;Address=127.0.0.1,%1;Network=DBMSSOCN;"
                          "Database=bdSalud;Uid=%2;Pwd=%3")
        .arg(port)
        .arg(user, password);
}

// Just enough of a SQL Server to read what the driver sends at login: it answers the pre-login
// without encryption, keeps the LOGIN7 packet and hangs up.
class LoginRecorder {
public:
    // A silent recorder accepts the connection and never answers.
    explicit LoginRecorder(bool silent = false) : silent_(silent)
    {
        fd_ = testsupport::PeerFalso::escucha(port_);
        thread_ = std::thread([this] { serve(); });
    }
    ~LoginRecorder()
    {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    quint16 port() const { return port_; }
    // LOGIN7 strings by their slot: 0 host, 1 user, 2 password (deobfuscated), 8 database.
    QString field(int slot) const
    {
        const int at = 36 + 4 * slot;
        if (login_.size() < at + 4)
            return {};
        const auto u16 = [&](int i) { return int(quint8(login_[i])) | int(quint8(login_[i + 1])) << 8; };
        const int offset = u16(at), chars = u16(at + 2);
        QByteArray bytes = login_.mid(offset, chars * 2);
        if (slot == 2)
            for (auto& b : bytes) {
                quint8 v = quint8(b) ^ 0xA5;
                b = char(quint8((v << 4) | (v >> 4)));
            }
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), chars);
    }

private:
    bool readPacket(int c, QByteArray& body, quint8& type)
    {
        unsigned char h[8];
        if (::recv(c, h, 8, MSG_WAITALL) != 8)
            return false;
        type = h[0];
        const int len = (h[2] << 8 | h[3]) - 8;
        body.resize(len);
        return len <= 0 || ::recv(c, body.data(), len, MSG_WAITALL) == len;
    }
    void serve()
    {
        const int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0)
            return;
        QByteArray body;
        quint8 type = 0;
        if (silent_) {
            char sink[512];
            while (::recv(c, sink, sizeof sink, 0) > 0) {
            }
            ::close(c);
            return;
        }
        while (readPacket(c, body, type)) {
            if (type == 0x12) { // pre-login: version 15.0, encryption not supported
                const unsigned char reply[] = {0x04, 0x01, 0x00, 26,   0x00, 0x00, 0x01, 0x00, 0x00,
                                               0x00, 11,   0x00, 6,    0x01, 0x00, 17,   0x00, 1,
                                               0xFF, 0x0F, 0x00, 0x07, 0xD0, 0x00, 0x00, 0x02};
                ::send(c, reply, sizeof reply, MSG_NOSIGNAL);
            } else if (type == 0x10) {
                login_ = body;
                break;
            }
        }
        ::close(c);
    }

    bool silent_ = false;
    int fd_ = -1;
    quint16 port_ = 0;
    std::thread thread_;
    QByteArray login_;
};

} // namespace

TEST(SqlServerPath, ClosedPortCannotBeReached)
{
    try {
        db::Connection::open(odbcForm(closedPort(), "uidpresta", "x"), {QStringLiteral("FreeTDS"), 2});
        ADD_FAILURE() << "connected to a closed port";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), -2147467259) << e.description().toStdString();
        // The driver itself answered: it was found and took the string.
        EXPECT_FALSE(e.description().contains(QLatin1String("Data source name not found")))
            << e.description().toStdString();
    }
}

// A driver that cannot be loaded is a set-up fault with its own number and the driver manager's text,
// not a server that start-up should move on from.
TEST(SqlServerPath, MissingDriverIsNotAServerThatCannotBeReached)
{
    for (const char* controlador : {"SinControladorQ", "/no/existe/libtdsodbc.so"}) {
        try {
            db::Connection::open(odbcForm(closedPort(), "uidpresta", "x"),
                                 {QString::fromLatin1(controlador), 2});
            ADD_FAILURE() << "connected without a driver";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), -2146824582) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QLatin1String(controlador)))
                << e.description().toStdString();
        }
    }
}

TEST(SqlServerPath, FreeTdsLogsInWithTheTranslatedString)
{
    const QString user = QStringLiteral("uidpresta");
    // Separators are braced by the translator; the accent travels as UTF-8 to the driver.
    const QString password = QStringLiteral("pá;ss}w=rd");
    LoginRecorder server;
    try {
        db::Connection::open(
            QStringLiteral("Provider=SQLOLEDB.1;Password=\"%1\";User ID=%2;Initial Catalog=bdSalud;"
                           "Data Source=127.0.0.1,%3")
                .arg(password, user)
                .arg(server.port()),
            {QStringLiteral("FreeTDS"), 5});
        ADD_FAILURE() << "the recorder does not accept logins";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), -2147467259);
    }
    EXPECT_EQ(server.field(1), user);
    EXPECT_EQ(server.field(2), password);
    EXPECT_EQ(server.field(8), QStringLiteral("bdSalud"));
}

TEST(SqlServerPath, ServerThatNeverAnswersGivesUpAtTheLoginTimeout)
{
    LoginRecorder server(true);
    try {
        db::Connection::open(odbcForm(server.port(), "uidpresta", "x"), {QStringLiteral("FreeTDS"), 1});
        ADD_FAILURE() << "connected to a server that never answers";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), -2147467259) << e.description().toStdString();
    }
}
