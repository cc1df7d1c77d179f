// The embedded engine runs the program's T-SQL on a real catalog: the rewrite list, one case per
// construct; the registered functions; dates and declared types; failures.
#include "platform/db/EmbeddedEngine.h"
#include "CatalogFixture.h"
#include "platform/vb/Error.h"
#include "support/SoloLectura.h"

#include <QFile>
#include <functional>
#include <memory>

using testsupport::CatalogFixture;

using EmbeddedEngine = CatalogFixture;
// The engine's own behaviour (storage classes, typing of expressions, its error codes): in process only.
INSTANTIATE_TEST_SUITE_P(Acceso, EmbeddedEngine, ::testing::Values(db::EmbeddedAccess::Direct),
                         testsupport::nombreAcceso);

TEST_P(EmbeddedEngine, RunsEveryConstructOfTheRewriteList)
{
    // Pins GETDATE to a known moment for the GETDATE cases. It is unpinned at the end so other
    // tests see the real clock.
    db::setServerDate(QDateTime(QDate(2026, 5, 4), QTime(10, 20, 30)));
    struct Case {
        const char* construct;
        QString sql;
        db::Params params;
        QVariant expected;
    };
    // One case per construct the engine must rewrite before it can run it: the NORQ owner prefix
    // in two- and three-part names, TOP with and without parentheses, ISNULL, CONVERT with styles
    // 102 and 126, LEFT and RIGHT, N'' literals, LIKE bracket classes, and GETDATE. Several cases
    // probe edges. "LEFT JOIN beside LEFT" needs the join keyword told apart from the function.
    // LEFT of 3 * 10 yields the text "3". A length past the end returns the whole name. LEFT of a
    // Null stays Null. RIGHT with 0 gives an empty string, not Null.
    const std::vector<Case> cases = {
        {"NORQ owner, two parts", "SELECT Nombre FROM NORQ.Personas WHERE Personas_ID = 2", {}, "Beto"},
        {"NORQ owner, three parts",
         "SELECT [norq].[Personas].[Nombre] FROM NORQ.Personas WHERE Personas_ID = ?",
         {3},
         "Ñandú"},
        {"NORQ owner in a condition",
         "select * from norq.Personas where norq.personas.Personas_ID = 4",
         {},
         4},
        {"TOP n", "SELECT TOP 1 Nombre FROM NORQ.Personas ORDER BY Personas_ID DESC;", {}, "Zoe"},
        {"TOP in a subquery", "SELECT count(*) FROM (SELECT TOP (2) * FROM NORQ.Personas) t", {}, 2},
        {"ISNULL", "SELECT ISNULL(Apodo, 'sin') FROM NORQ.Personas WHERE Personas_ID = 1", {}, "sin"},
        {"CONVERT style 102",
         "SELECT count(*) FROM NORQ.Personas WHERE Alta >= CONVERT(DATETIME, ?, 102)",
         {"2024.03.01"},
         2},
        {"CONVERT style 126",
         "SELECT count(*) FROM NORQ.Personas WHERE Alta < CONVERT(DATETIME, ?, 126)",
         {"2024-03-01T08:30:00"},
         2},
        {"LEFT", "SELECT count(*) FROM NORQ.Personas WHERE left(Nombre,1) < 'C'", {}, 2},
        {"LEFT of a number",
         "SELECT left(Personas_ID * 10, 1) FROM NORQ.Personas WHERE Personas_ID = 3",
         {},
         "3"},
        {"LEFT past the end",
         "SELECT LEFT(Nombre, 40) FROM NORQ.Personas WHERE Personas_ID = 3",
         {},
         "Ñandú"},
        {"LEFT of Null", "SELECT LEFT(Apodo, 1) FROM NORQ.Personas WHERE Personas_ID = 1", {}, QVariant()},
        {"RIGHT", "SELECT RIGHT(Nombre, 3) FROM NORQ.Personas WHERE Personas_ID = 3", {}, "ndú"},
        {"RIGHT of none", "SELECT right(Nombre, 0) FROM NORQ.Personas WHERE Personas_ID = 3", {}, ""},
        {"LEFT JOIN beside LEFT",
         "SELECT count(*) FROM NORQ.Personas p LEFT JOIN NORQ.Personas q ON left(q.Nombre, 1) = p.Apodo",
         {},
         5},
        {"N'..'", "SELECT Personas_ID FROM NORQ.Personas WHERE Nombre = N'Ñandú'", {}, 3},
        {"LIKE with a class", "SELECT count(*) FROM NORQ.Personas WHERE Nombre LIKE '[AB]%'", {}, 2},
        {"LIKE with a negated class",
         "SELECT count(*) FROM NORQ.Personas WHERE Nombre NOT LIKE '[^Z]%'",
         {},
         1},
        {"LIKE with the quote class",
         "SELECT Personas_ID FROM NORQ.Personas WHERE Nombre LIKE ?",
         {"O['']Brien"},
         4},
        {"GETDATE", "SELECT GETDATE()", {}, QDateTime(QDate(2026, 5, 4), QTime(10, 20, 30))},
        {"GETDATE in a comparison", "SELECT count(*) FROM NORQ.Personas WHERE Alta < GETDATE()", {}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.construct);
        // A case the engine cannot run is reported with its error number and text, and the loop
        // still runs the cases after it.
        try {
            EXPECT_EQ(scalar(c.sql, c.params), c.expected);
        } catch (const vb::Error& e) {
            ADD_FAILURE() << e.number() << " " << e.description().toStdString();
        }
    }
    db::setServerDate(std::nullopt);
}

// Every LIKE answers as the server's default collation does, and a prefix without a class uses the
// index (a search column's index has the NOCASE collation, as the reference database declares).
TEST_P(EmbeddedEngine, LikeAnswersAsTheServerAndAPrefixUsesTheIndex)
{
    const auto cnn = open();
    // The index ignores case, matching how the test expects LIKE to compare.
    cnn->execute("CREATE INDEX norq.Personas_Nombre ON Personas (Nombre COLLATE NOCASE)");
    struct Case {
        const char* condition;
        db::Params params;
        int count;
        bool index;
    };
    // `count` is the number of rows matched. `index` true requires the plan to show a range search
    // on Personas_Nombre, while false leaves the plan unchecked. Prefixes without a class qualify:
    // 'be%' and 'BE%' match the same single row, and "O!%%" with ESCAPE '!' is the literal prefix
    // "O%", which uses the index yet matches nothing. "ñan%" is expected to match Ñandú, so case
    // is ignored beyond ASCII too.
    const std::vector<Case> cases = {
        {"Nombre LIKE 'be%'", {}, 1, true},
        {"Nombre LIKE ?", {"BE%"}, 1, true},
        {"Nombre LIKE ?", {"O'%"}, 1, true},
        {"Nombre LIKE ? ESCAPE '!'", {"%!%"}, 0, false},
        {"Nombre LIKE ? ESCAPE '!'", {"O!%%"}, 0, true},
        {"Nombre NOT LIKE ?", {"%e%"}, 2, false},
        {"Nombre LIKE ?", {"%O%"}, 3, false},
        {"Nombre LIKE ?", {"[AB]%"}, 2, false},
        {"Nombre LIKE ?", {"O['']%"}, 1, false},
        {"Nombre LIKE ?", {"ñan%"}, 1, false},
        {"Nombre LIKE ? ESCAPE '!'", {"%![%"}, 0, false},
        {"Nombre LIKE Apodo || '%'", {}, 3, false},
    };
    for (const auto& c : cases) {
        const QString sql = QStringLiteral("SELECT count(*) FROM NORQ.Personas WHERE ") + c.condition;
        // The trace adds the first parameter because several cases share the same condition text.
        SCOPED_TRACE(sql.toStdString() + " " + (c.params.empty() ? "" : c.params[0].toString().toStdString()));
        EXPECT_EQ(cnn->query(sql, c.params)->value(0).toInt(), c.count);
        // The plan is asked for with the same parameters. Its `detail` column, row by row, is
        // joined into one string to search.
        const auto plan = cnn->query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, c.params);
        QString detail;
        for (plan->moveFirst(); !plan->eof(); plan->moveNext())
            detail += plan->value(QStringLiteral("detail")).toString() + u' ';
        if (c.index) {
            EXPECT_TRUE(detail.contains(QStringLiteral("Personas_Nombre (Nombre>? AND Nombre<?)")))
                << detail.toStdString();
        }
    }
}

// A statement or a procedure call that runs past the command timeout stops with the provider's
// timeout error, and the connection goes on serving.
TEST_P(EmbeddedEngine, CommandsStopAtTheirTimeout)
{
    // A recursive count up to 2,000,000,000 runs far past a timeout of 1.
    const QString lenta = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                         "WHERE i < 2000000000) SELECT count(*) FROM n");
    // The procedure runs its queries through the connection the call hands it. The caller's
    // timeout is expected to stop the slow query there too.
    db::registerProcedure("NORQ.pr_Lenta", {}, [&](db::ProcedureCall& call) {
        call.connection.query(QStringLiteral("SELECT 1"));
        call.rows = call.connection.query(lenta);
    });
    const auto cnn = open();
    // The timeout starts at 30 and is lowered to 1 so each case stops quickly.
    EXPECT_EQ(cnn->commandTimeout(), 30);
    cnn->setCommandTimeout(1);
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"query", [&] { cnn->query(lenta); }},
        {"execute", [&] { cnn->execute(QStringLiteral("CREATE TEMP TABLE t AS ") + lenta); }},
        {"procedure", [&] { cnn->callProcedure(QStringLiteral("NORQ.pr_Lenta"), {}); }},
    };
    for (const auto& [name, run] : cases) {
        SCOPED_TRACE(name);
        try {
            run();
            ADD_FAILURE() << "ran past its timeout";
        } catch (const vb::Error& e) {
            // The test expects this number together with the text "Query timeout expired" for
            // every kind of command.
            EXPECT_EQ(e.number(), -2147217871);
            EXPECT_EQ(e.description(), QStringLiteral("Query timeout expired"));
        }
        // After each stopped command, the same connection must still count the five rows.
        EXPECT_EQ(cnn->query(QStringLiteral("SELECT count(*) FROM NORQ.Personas"))->value(0), QVariant(5));
    }
    db::unregisterProcedure("pr_lenta");
}

TEST_P(EmbeddedEngine, DeclaredTypesGiveAdoNumbersAndSizes)
{
    // Tipos has one column per declared type. Each expected pair is that column's type number and
    // defined size, in column order.
    const auto rs = open()->query("SELECT * FROM NORQ.Tipos");
    const std::vector<std::pair<int, int>> expected = {
        {3, 4},
        {2, 2},
        {17, 1},
        {11, 2},
        {4, 4},
        {5, 8},
        {6, 8},
        {131, 19},
        {135, 16},
        {129, 3},
        {200, 50},
        {130, 4},
        {202, 60},
        {201, 2147483647},
        {203, 1073741823},
        {205, 2147483647},
    };
    // Asserted first so indexing `expected` inside the loop stays in range.
    ASSERT_EQ(rs->fieldCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < rs->fieldCount(); ++i) {
        EXPECT_EQ(rs->field(i).type, expected[i].first) << rs->field(i).name.toStdString();
        EXPECT_EQ(rs->field(i).definedSize, expected[i].second) << rs->field(i).name.toStdString();
    }
    // The table is empty, so bof and eof are both true at once.
    EXPECT_EQ(rs->recordCount(), 0);
    EXPECT_TRUE(rs->bof() && rs->eof());
    // Expressions have no declared type: they take the type of their values.
    const auto ex = open()->query("SELECT count(*) AS n, max(Alta) AS ultima, 'x' || Nombre AS t, 1.5 AS r "
                                  "FROM NORQ.Personas GROUP BY Nombre ORDER BY Nombre");
    EXPECT_EQ(ex->field(0).type, 3);
    EXPECT_EQ(ex->field(1).type, 135);
    EXPECT_EQ(ex->field(2).type, 200);
    EXPECT_EQ(ex->field(3).type, 5);
    // Grouped and ordered by Nombre, the current row is the first name in order. Its latest Alta
    // reads back as a QDateTime.
    EXPECT_EQ(ex->value(1), QVariant(QDateTime(QDate(2024, 1, 15), QTime(0, 0))));
}

TEST_P(EmbeddedEngine, DatesAreStoredAsPlainTextAndReadBackAsDates)
{
    const auto cnn = open();
    const QDateTime when(QDate(2025, 2, 3), QTime(4, 5, 6));
    // A bound QDateTime is stored as the text "yyyy-MM-dd hh:mm:ss". A bound QDate reads back as a
    // QDateTime at midnight.
    cnn->execute("UPDATE NORQ.Personas SET Alta = ? WHERE Personas_ID = 5", {when});
    cnn->execute("UPDATE NORQ.Personas SET Alta = ? WHERE Personas_ID = 4", {QDate(2025, 2, 3)});
    EXPECT_EQ(scalar("SELECT typeof(Alta) || ' ' || Alta FROM NORQ.Personas WHERE Personas_ID = 5"),
              QVariant("text 2025-02-03 04:05:06"));
    EXPECT_EQ(scalar("SELECT Alta FROM NORQ.Personas WHERE Personas_ID = 4"),
              QVariant(QDateTime(QDate(2025, 2, 3), QTime(0, 0))));
    const auto rs = cnn->query("SELECT Alta, Saldo, Activo FROM NORQ.Personas WHERE Personas_ID = 5");
    EXPECT_EQ(rs->value(0), QVariant(when));
    // Saldo reads back as a double and Activo as a bool, following their declared types.
    EXPECT_EQ(rs->value(1).typeId(), QMetaType::Double);
    EXPECT_EQ(rs->value(2), QVariant(true));
    // Comparisons between the stored text and a bound date hold.
    EXPECT_EQ(scalar("SELECT count(*) FROM NORQ.Personas WHERE Alta >= ?", {when}), QVariant(1));
}

// Values go into the set straight from the engine; a column's first value sets its kind, and one
// that does not fit widens it, whatever storage class the engine hands back.
TEST_P(EmbeddedEngine, EachStoredValueReadsBackAsItsFieldDeclares)
{
    const auto cnn = open();
    const QString insert =
        QStringLiteral("INSERT INTO NORQ.Tipos (Tipos_ID, a, e, f, h, j) VALUES (?, ?, ?, ?, ?, ?)");
    // A row with every column Null, including Tipos_ID, which must read back as Null rather than a
    // default.
    cnn->execute(insert, {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    cnn->execute(insert, {2, 7, 3, 10, "2024-05-06 07:08:09.250", "Peña"});
    // Row three puts values of another kind into typed columns. Column a gets "x" and reads back
    // as "x". Column h gets a day/month/year text and reads back as a date. Column j gets 42 and
    // reads back as the text "42".
    cnn->execute(insert, {3, "x", 2.5, 2.5, "15/01/2024 10:00", 42});
    // Tipos_ID 3000000000 does not fit 32 bits and must come back as a qlonglong. "no es fecha"
    // cannot be a date, so it stays text.
    cnn->execute(insert, {qlonglong(3000000000), 8, QVariant(), QVariant(), "no es fecha", "abc"});
    const auto rs = cnn->query(QStringLiteral("SELECT Tipos_ID, a, e, f, h, j FROM NORQ.Tipos"));
    const QDateTime conMilesimas(QDate(2024, 5, 6), QTime(7, 8, 9, 250));
    const QDateTime diaPrimero(QDate(2024, 1, 15), QTime(10, 0));
    const std::vector<std::vector<QVariant>> esperado = {
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {qlonglong(2), 7, 3.0, 10.0, conMilesimas, "Peña"},
        {qlonglong(3), "x", 2.5, 2.5, diaPrimero, "42"},
        {qlonglong(3000000000), 8, QVariant(), QVariant(), "no es fecha", "abc"},
    };
    ASSERT_EQ(rs->recordCount(), 4);
    // Advances the record set alongside `fila`. Without an ORDER BY, this relies on the rows
    // coming back in insertion order.
    for (std::size_t fila = 0; fila < esperado.size(); ++fila, rs->moveNext()) {
        for (int c = 0; c < rs->fieldCount(); ++c) {
            SCOPED_TRACE(rs->field(c).name.toStdString() + " row " + std::to_string(fila));
            const QVariant& e = esperado[fila][std::size_t(c)];
            const QVariant v = rs->value(c);
            // Null is compared apart because a Null expected value has no type to compare against.
            EXPECT_EQ(v.isNull(), e.isNull());
            if (!e.isNull()) {
                EXPECT_EQ(v.typeId(), e.typeId());
                EXPECT_EQ(v, e);
            }
        }
    }
}

// A column without a declared type takes the type of its first value; later values of another kind
// keep what they hold. Declared columns beside them keep their declared types.
TEST_P(EmbeddedEngine, ExpressionColumnsKeepValuesOfAnotherKind)
{
    // The CASE columns have no declared type. Row 1 yields a date and a 64-bit integer, and row 2
    // yields text in the same columns.
    const auto rs = open()->query(
        QStringLiteral("SELECT CASE WHEN Personas_ID = 1 THEN Alta ELSE 'sin alta' END AS Alta, "
                       "CASE WHEN Personas_ID = 1 THEN 3000000000 ELSE 'sin saldo' END AS Saldo, "
                       "Nombre, Alta AS Desde "
                       "FROM NORQ.Personas WHERE Personas_ID IN (1, 2) ORDER BY Personas_ID"));
    ASSERT_EQ(rs->recordCount(), 2);
    // Field types follow row 1 (Personas_ID 1), while Nombre and Desde keep their declared types.
    EXPECT_EQ(rs->field(0).type, db::adDBTimeStamp);
    EXPECT_EQ(rs->field(1).type, db::adBigInt);
    EXPECT_EQ(rs->field(2).type, db::adVarChar);
    EXPECT_EQ(rs->field(3).type, db::adDBTimeStamp);
    const QDateTime alta(QDate(2024, 1, 15), QTime(0, 0));
    EXPECT_EQ(rs->value(0), QVariant(alta));
    EXPECT_EQ(rs->value(1), QVariant(qlonglong(3000000000)));
    EXPECT_EQ(rs->value(3), QVariant(alta));
    const QVariant primero = rs->value(2);
    rs->moveNext();
    EXPECT_EQ(rs->value(0), QVariant(QStringLiteral("sin alta")));
    EXPECT_EQ(rs->value(1), QVariant(QStringLiteral("sin saldo")));
    // A different Nombre confirms moveNext really moved to the second row.
    EXPECT_NE(rs->value(2), primero);
}

TEST_P(EmbeddedEngine, MissingCatalogCannotBeReachedAndIsNotCreated)
{
    for (const QString& catalog : {QStringLiteral("bdNoEsta"), QString()}) {
        try {
            db::Connection::open(oleDb(catalog));
            ADD_FAILURE() << "opened " << catalog.toStdString();
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), -2147467259);
        }
    }
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("/bdNoEsta.db")));
    // A file that is not a database cannot be reached either.
    QFile junk(folder() + QStringLiteral("/bdRoto.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' form a file the engine cannot read as a database.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    try {
        db::Connection::open(oleDb(QStringLiteral("bdRoto")));
        ADD_FAILURE() << "opened a file that is not a database";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), -2147467259);
    }
}

TEST_P(EmbeddedEngine, FailuresCarryNegativeNumbersAndTheEnginesText)
{
    const auto cnn = open();
    struct Case {
        QString sql;
        db::Params params;
        int number;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"SELECT * FROM NORQ.NoExiste", {}, -2147217865, "no such table"},
        {"SELEC 1", {}, -2147217900, "syntax error"},
        {"INSERT INTO NORQ.Personas (Personas_ID, Nombre) VALUES (1, 'x')", {}, -2147217873, "UNIQUE"},
        {"SELECT CONVERT(DATETIME, ?, 102)", {"31/01/2024"}, -2147217913, "Conversion failed"},
        {"SELECT * FROM NORQ.Personas WHERE Nombre = ? AND Apodo = ?", {"Ana"}, 9, "Subíndice"},
    };
    for (const auto& c : cases) {
        try {
            cnn->query(c.sql, c.params);
            ADD_FAILURE() << "no error for " << c.sql.toStdString();
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), c.number) << c.sql.toStdString();
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.text))) << e.description().toStdString();
        }
    }
}

// What the operator or the site can mend (the disk, the folder, another workstation's lock) is named
// in Spanish; the provider's number stays.
TEST_P(EmbeddedEngine, FaultsOfTheDiskTheFolderAndTheLockAreNamedInSpanish)
{
    // The file the read-only-file case makes unwritable. The read-only-folder case uses the folder
    // itself.
    const QString archivo = folder() + QStringLiteral("/bdPrueba.db");
    struct Case {
        const char* name;
        // Opens the connection when the fault is its own; what it returns is undone when dropped.
        std::function<std::shared_ptr<void>(db::ConnectionPtr&)> prepare;
        int number;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"full", [&](db::ConnectionPtr& c) {
             c = open();
             // Capping max_page_count at the pages already used makes any growth fail as a full
             // disk.
             const int paginas = c->query(QStringLiteral("PRAGMA norq.page_count"))->value(0).toInt();
             c->execute(QStringLiteral("PRAGMA norq.max_page_count = %1").arg(paginas));
             return std::shared_ptr<void>();
         },
         -2147217900, "El disco o la base de datos están llenos"},
        {"locked by another workstation", [&](db::ConnectionPtr& c) {
             c = open();
             // A timeout of 1 makes the wait for the other connection's lock end quickly.
             c->setCommandTimeout(1);
             auto otra = open();
             otra->beginTrans();
             // The second connection is handed back so its open transaction, and the lock it
             // holds, lasts through the insert. It is released when `estado` is dropped.
             return std::shared_ptr<void>(otra);
         },
         -2147217871, "La base de datos está bloqueada por otro puesto"},
        {"read-only file", [&](db::ConnectionPtr&) {
             return std::shared_ptr<void>(std::make_shared<testsupport::SoloLectura>(archivo));
         },
         -2147217900, "La base de datos es de solo lectura: el archivo o su carpeta no admiten escritura"},
        {"read-only folder", [&](db::ConnectionPtr&) {
             return std::shared_ptr<void>(std::make_shared<testsupport::SoloLectura>(folder()));
         },
         -2147467259, "No se puede abrir el archivo de la base de datos o escribir en su carpeta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db::ConnectionPtr cnn;
        // `estado` keeps the fault in force until the end of this iteration.
        const std::shared_ptr<void> estado = c.prepare(cnn);
        // Cases that do not open their own connection get one only after the fault is in place.
        // This open is outside the try, so it is expected to succeed and the fault to show at the
        // write.
        if (!cnn)
            cnn = open();
        try {
            cnn->beginTrans();
            // More than the pages the catalog has free.
            cnn->execute(QStringLiteral("INSERT INTO NORQ.Contador (Valor) VALUES (?)"), {QString(200000, u'x')});
            cnn->commitTrans();
            ADD_FAILURE() << "stored";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), c.number);
            EXPECT_EQ(e.description(), QString::fromUtf8(c.text)) << e.description().toStdString();
        }
    }
}

// Another program's lock is waited for with the observer told of every try and of the end; an
// observer that gives up ends the wait at once, saying so.
TEST_P(EmbeddedEngine, AWaitForALockIsToldAndCanBeGivenUp)
{
    const auto otra = open();
    // `otra` holds a transaction, so `cnn`'s beginTrans has to wait for its lock.
    otra->beginTrans();
    const auto cnn = open();
    int intentos = 0, fines = 0;
    qint64 esperado = 0;
    // The first callback runs on each try with a millisecond count and returns whether to keep
    // waiting. It gives up once 200 or more is reported. The second callback runs once when the
    // wait ends.
    db::setBusyObserver({[&](qint64 ms) {
                             ++intentos;
                             esperado = ms;
                             return ms < 200;
                         },
                         [&] { ++fines; }});
    try {
        cnn->beginTrans();
        ADD_FAILURE() << "took the lock";
    } catch (const vb::Error& e) {
        // A give-up is no failure: its own kind, told without a number.
        EXPECT_EQ(e.number(), vb::errGivenUp);
        EXPECT_EQ(e.message(), QStringLiteral("Espera abandonada por el operador: la base de datos sigue "
                                              "bloqueada por otro puesto"));
    }
    // There was more than one try, the last at 200 ms or later, and exactly one end notice.
    EXPECT_GT(intentos, 1);
    EXPECT_GE(esperado, 200);
    EXPECT_EQ(fines, 1);
    // Once the lock is let go the same wait succeeds, and a statement that met no lock tells nothing.
    db::setBusyObserver({[&](qint64) {
                             otra->rollbackTrans();
                             return true;
                         },
                         [&] { ++fines; }});
    cnn->beginTrans();
    EXPECT_EQ(fines, 2);
    // The insert and commit meet no lock, so no end notice is added and `fines` stays 2.
    cnn->execute(QStringLiteral("INSERT INTO NORQ.Contador (Valor) VALUES (2)"));
    cnn->commitTrans();
    EXPECT_EQ(fines, 2);
    // Given up while a connection opens (its first read meets the lock), it is still a give-up, not a
    // catalog that cannot be reached.
    db::setBusyObserver({[](qint64 ms) { return ms < 200; }, [] {}});
    {
        const auto entera = open();
        // An exclusive transaction blocks even reads, so the new connection's first read meets the
        // lock and the observer gives up after 200 ms.
        entera->execute(QStringLiteral("BEGIN EXCLUSIVE"));
        try {
            open();
            ADD_FAILURE() << "opened through an exclusive lock";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), vb::errGivenUp) << e.message().toStdString();
        }
        entera->execute(QStringLiteral("ROLLBACK"));
    }
    // An empty observer is installed so later tests do not call these lambdas.
    db::setBusyObserver({});
}

TEST_P(EmbeddedEngine, ServerDateCanBePinnedByTheEnvironment)
{
    // The environment variable pins GETDATE without calling setServerDate. It is removed at once
    // so later tests get the real date.
    qputenv("QUORVALINDO_SERVER_DATE", "2030-01-02 03:04:05");
    EXPECT_EQ(scalar("SELECT GETDATE()"), QVariant(QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5))));
    qunsetenv("QUORVALINDO_SERVER_DATE");
}
