/*
 * Exercises db::Recordset as an in-memory table: fields are appended first, then rows, and the
 * tests check navigation, typed value storage, filtering and Find by criteria text, sorting,
 * paging, and edits handed to a db::RowWriter. Most tests build the six-row fixture and read the
 * visible rows back with ids(), which walks from the first row to EOF and so leaves the cursor at
 * EOF. Refusals arrive as vb::Error, and errorOf turns each into its number so it can be compared
 * with the vb error constants. The parameterised CriteriaTable lists the criteria forms that are
 * accepted, each with the rows it keeps.
 */
#include "platform/db/Recordset.h"
#include "platform/vb/Error.h"

#include <QDate>
#include <QDateTime>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using db::Recordset;

namespace {

// Runs f and returns the number of the vb::Error it throws, or 0 when f returns normally, so a
// call that should have failed shows up as a plain mismatch against the expected constant;
// exceptions of other types are not caught here.
int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

// The time parts default to zero, so at(2024, 1, 5) is midnight of that day, the value that
// date-only criteria such as #05/01/2024# compare against.
QDateTime at(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, mi, s));
}

// A small set with every kind of field the criteria meet, Nulls included.
std::unique_ptr<Recordset> fixture()
{
    auto rs = std::make_unique<Recordset>();
    rs->appendField("ID", db::adInteger);
    rs->appendField("Apellido", db::adVarChar, 30);
    rs->appendField("Nro Orden", db::adInteger);
    rs->appendField("Fecha", db::adDBTimeStamp);
    rs->appendField("Alta", db::adDate);
    rs->appendField("Importe", db::adCurrency);
    rs->appendField("Activo", db::adBoolean);
    rs->appendField("Obs", db::adVarWChar, 50);
    // A default QVariant is Null. Row 4 is Null in every field but ID, Apellido and Obs, and its
    // Obs is an empty text, so criteria can tell Null from ''. Row 2 has a Null Obs.
    const QVariant null;
    rs->appendRow({1, "Perez", 10, at(2024, 1, 5, 10, 30), QDate(2024, 1, 5), 100.0, true, "a"});
    // Row 2's Fecha is midnight of the day row 1 has at 10:30, so a date literal without a time
    // picks row 2 alone; its 99.995 is the amount that passes the ccur(format(...)) >= 100 case
    // but not the plain Importe >= 100 one.
    rs->appendRow({2, "pereyra", 20, at(2024, 1, 5), QDate(2023, 12, 31), 99.995, false, null});
    // The apostrophe in "O'Brien" is what the doubled-quote criterion 'o''brien' must match; row
    // 5's "x%y" puts a literal percent sign in a text.
    rs->appendRow({3, "Garcia", 30, at(2023, 6, 1, 8), QDate(2024, 2, 1), 250.5, true, "O'Brien"});
    rs->appendRow({4, "GARCIA", null, null, null, null, null, ""});
    rs->appendRow({5, "Gómez", 5, at(2024, 3, 1, 23, 59, 59), QDate(2024, 3, 1), -10.0, false, "x%y"});
    rs->appendRow({6, "Alvarez", 20, at(2024, 1, 31), QDate(2024, 1, 31), 0.0, true, "zeta"});
    return rs;
}

// Returns the IDs of the visible rows in the current order (filter and sort applied); an empty set
// gives an empty vector without moving.
std::vector<int> ids(Recordset& rs)
{
    std::vector<int> out;
    if (rs.recordCount() == 0)
        return out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out.push_back(rs.value("ID").toInt());
    return out;
}

} // namespace

TEST(Recordset, NavigatesAndReadsValuesByIndexAndName)
{
    auto rs = fixture();
    EXPECT_EQ(rs->recordCount(), 6);
    EXPECT_FALSE(rs->bof()); // a built set starts on its first row
    EXPECT_EQ(rs->absolutePosition(), 1);
    EXPECT_EQ(rs->value(0).toInt(), 1);
    // Field names match without regard to case, here and in fieldIndex.
    EXPECT_EQ(rs->value("apellido").toString(), "Perez");
    EXPECT_EQ(rs->value("NRO ORDEN").toInt(), 10);
    // Obs is the eighth field, hence index 7; an unknown name yields -1 instead of raising the
    // error that value() raises.
    EXPECT_EQ(rs->fieldIndex("obs"), 7);
    EXPECT_EQ(rs->fieldIndex("nada"), -1);
    EXPECT_EQ(rs->field(3).type, db::adDBTimeStamp);
    EXPECT_EQ(rs->field(1).definedSize, 30);

    rs->moveLast();
    EXPECT_EQ(rs->value("ID").toInt(), 6);
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    // absolutePosition is 1-based and reads 0 once the cursor is at EOF.
    EXPECT_EQ(rs->absolutePosition(), 0);
    EXPECT_EQ(errorOf([&] { rs->value("ID"); }), vb::errNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->moveNext(); }), vb::errNoCurrentRecord);
    // From EOF, movePrevious returns to the last row, ID 6.
    rs->movePrevious();
    EXPECT_EQ(rs->value("ID").toInt(), 6);
    rs->moveFirst();
    rs->movePrevious();
    EXPECT_TRUE(rs->bof());
    EXPECT_EQ(errorOf([&] { rs->movePrevious(); }), vb::errNoCurrentRecord);
    // Positions are 1-based, so 4 lands on ID 4; 7 is past the six rows and is refused with
    // errBadArguments.
    rs->setAbsolutePosition(4);
    EXPECT_EQ(rs->value("ID").toInt(), 4);
    EXPECT_EQ(errorOf([&] { rs->setAbsolutePosition(7); }), vb::errBadArguments);

    EXPECT_EQ(errorOf([&] { rs->value("Nada"); }), vb::errItemNotFound);
    // Index 8 is one past the eight fields numbered 0 to 7.
    EXPECT_EQ(errorOf([&] { rs->value(8); }), vb::errItemNotFound);
    EXPECT_EQ(errorOf([&] { rs->field(-1); }), vb::errItemNotFound);
}

TEST(Recordset, EmptySetIsAtBothEnds)
{
    // A set with a field and no rows: both BOF and EOF hold, the move calls raise nothing, and
    // paging reports 0 pages and page 0.
    Recordset rs;
    rs.appendField("A", db::adInteger);
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_TRUE(rs.bof());
    EXPECT_TRUE(rs.eof());
    rs.moveFirst();
    rs.moveLast();
    EXPECT_TRUE(rs.bof() && rs.eof());
    EXPECT_EQ(errorOf([&] { rs.value(0); }), vb::errNoCurrentRecord);
    EXPECT_EQ(rs.pageCount(), 0);
    EXPECT_EQ(rs.absolutePage(), 0);
}

TEST(Recordset, KeepsEachValueWithItsTypeAndNull)
{
    Recordset rs;
    // Fields of type adEmpty take any value and keep that value's own type, so field M holds an
    // int, then a text, then bytes.
    for (const char* n : {"I", "L", "D", "B", "T", "F", "H", "M"})
        rs.appendField(n, db::adEmpty);
    const QVariant null;
    const QByteArray bytes("\x01\x02", 2);
    rs.appendRow({null, qlonglong(7), 1.5, true, "", QDate(2024, 2, 29), at(2024, 2, 29, 13, 5, 9), 1});
    rs.appendRow({3, qlonglong(1) << 40, 2, false, null, at(2024, 3, 1, 1), QDate(2024, 3, 2), "text"});
    rs.appendRow({null, null, null, null, "ñandú", null, null, bytes});

    rs.moveFirst();
    EXPECT_TRUE(rs.value("I").isNull());
    EXPECT_EQ(rs.value("L"), QVariant(qlonglong(7)));
    EXPECT_EQ(rs.value("D"), QVariant(1.5));
    EXPECT_EQ(rs.value("B"), QVariant(true));
    EXPECT_FALSE(rs.value("T").isNull()); // an empty text is not Null
    EXPECT_EQ(rs.value("T").toString(), "");
    EXPECT_EQ(rs.value("F").toDateTime(), at(2024, 2, 29)); // dates widen to date-times
    EXPECT_EQ(rs.value("H").toDateTime(), at(2024, 2, 29, 13, 5, 9));
    EXPECT_EQ(rs.value("M"), QVariant(1));
    rs.moveNext();
    EXPECT_EQ(rs.value("I"), QVariant(3));
    EXPECT_EQ(rs.value("L"), QVariant(qlonglong(1) << 40));
    EXPECT_EQ(rs.value("D").toDouble(), 2.0);
    EXPECT_EQ(rs.value("B"), QVariant(false));
    EXPECT_TRUE(rs.value("T").isNull());
    EXPECT_EQ(rs.value("F").toDateTime(), at(2024, 3, 1, 1));
    EXPECT_EQ(rs.value("H").toDateTime(), at(2024, 3, 2));
    EXPECT_EQ(rs.value("M"), QVariant("text"));
    rs.moveNext();
    EXPECT_EQ(rs.value("T").toString(), QString::fromUtf8("ñandú"));
    EXPECT_EQ(rs.value("M").toByteArray(), bytes);
    for (const char* n : {"I", "L", "D", "B", "F", "H"})
        EXPECT_TRUE(rs.value(n).isNull()) << n;

    // Nine values for eight fields are refused; fewer values than fields are accepted (see the
    // two-value appendRow further down).
    EXPECT_EQ(errorOf([&] { rs.appendRow({1, 2, 3, 4, 5, 6, 7, 8, 9}); }), vb::errBadArguments);
}

TEST(Recordset, LargeSetsSpanChunks)
{
    Recordset rs;
    rs.appendField("N", db::adInteger);
    rs.appendField("T", db::adVarChar);
    const int n = 10000;
    rs.reserveRows(n);
    for (int i = 0; i < n; ++i)
        rs.appendRow({i % 7 == 0 ? QVariant() : QVariant(i), QString::number(n - i)});
    EXPECT_EQ(rs.recordCount(), n);
    // Position 9000 is the row with i = 8999, so N is 8999 and T is 10000 - 8999 = "1001".
    rs.setAbsolutePosition(9000);
    EXPECT_EQ(rs.value("N").toInt(), 8999);
    EXPECT_EQ(rs.value("T").toString(), "1001");
    rs.setFilter("N >= 5000 and T like '4%'");
    int count = 0;
    // Recounts the expected matches independently of the filter: i from 5000, N not Null, and a
    // text starting with '4'.
    for (int i = 5000; i < n; ++i)
        if (i % 7 != 0 && QString::number(n - i).startsWith('4'))
            ++count;
    EXPECT_EQ(rs.recordCount(), count);
    rs.setFilter("");
    rs.setSort("T");
    EXPECT_EQ(rs.value("T").toString(), "1"); // texts compare as texts
    rs.setSort("N desc");
    // 9999 is not a multiple of 7, so the largest N is not Null and comes first descending.
    EXPECT_EQ(rs.value("N").toInt(), 9999);
    rs.moveLast();
    // The Null Ns sort after every number when descending, so the last row holds one.
    EXPECT_TRUE(rs.value("N").isNull());
}

// ---- criteria ----------------------------------------------------------------------------------

struct CriteriaCase {
    // Criteria text as handed to setFilter.
    const char* criteria;
    // IDs expected to stay visible, in fixture order.
    std::vector<int> ids;
};

class CriteriaTable : public ::testing::TestWithParam<CriteriaCase> {};

TEST_P(CriteriaTable, KeepsTheRowsThatMatch)
{
    auto rs = fixture();
    // Each case filters a fresh fixture, so no case sees another's filter.
    rs->setFilter(QString::fromUtf8(GetParam().criteria));
    EXPECT_THAT(ids(*rs), ::testing::ElementsAreArray(GetParam().ids)) << GetParam().criteria;
}

// Traces: "ID = 1 or ID = 2 and Activo = True" keeps only 1, since it reads as ID = 1 or (ID = 2
// and Activo = True) and row 2 is inactive; "Fecha = #05/01/2024#" keeps row 2 and not row 1
// because the day comes first and the literal means midnight; "Obs like '%'" drops only row 2,
// whose Obs is Null, and keeps row 4's empty text; "Activo = -1" matches True; "$100" and "1e2"
// read as numbers.
INSTANTIATE_TEST_SUITE_P(
    Forms, CriteriaTable,
    ::testing::Values(
        // numbers and the six operators
        CriteriaCase{"ID = 3", {3}}, CriteriaCase{"ID <> 3", {1, 2, 4, 5, 6}}, CriteriaCase{"ID < 3", {1, 2}},
        CriteriaCase{"ID > 4", {5, 6}}, CriteriaCase{"ID <= 2", {1, 2}}, CriteriaCase{"ID >= 5", {5, 6}},
        CriteriaCase{"(ID = 2)", {2}}, CriteriaCase{"ID=2", {2}}, CriteriaCase{"ID = -1", {}},
        CriteriaCase{"Importe = 250.5", {3}}, CriteriaCase{"Importe < 0", {5}},
        CriteriaCase{"Importe >= $100", {1, 3}}, CriteriaCase{"Importe = 1e2", {1}},
        CriteriaCase{"ID = '3'", {3}},
        // a comparison with Null never holds
        CriteriaCase{"[Nro Orden] <> 20", {1, 3, 5}},
        // texts: no regard to case; quotes doubled
        CriteriaCase{"Apellido = 'garcia'", {3, 4}}, CriteriaCase{"Apellido > 'P'", {1, 2}},
        CriteriaCase{"Apellido <> 'GARCIA'", {1, 2, 5, 6}}, CriteriaCase{"Obs = 'o''brien'", {3}},
        CriteriaCase{"Obs = \"zeta\"", {6}}, CriteriaCase{"Obs = ''", {4}},
        CriteriaCase{"Apellido = 'GÓMEZ'", {5}},
        // like: wildcards at the end or at both ends, % or *
        CriteriaCase{" Apellido Like 'PER%' ", {1, 2}}, CriteriaCase{"Apellido like 'per*'", {1, 2}},
        CriteriaCase{"Apellido like '%ar%'", {3, 4, 6}}, CriteriaCase{"Apellido like 'garcia'", {3, 4}},
        CriteriaCase{"Obs like '%'", {1, 3, 4, 5, 6}}, CriteriaCase{"Obs like 'X*'", {5}},
        CriteriaCase{"[Apellido] like 'G%'", {3, 4, 5}},
        // bracketed names with blanks
        CriteriaCase{"[Nro Orden] = 20", {2, 6}}, CriteriaCase{"[nro orden] Is Null", {4}},
        // dates: #yyyy/mm/dd#, #dd/mm/yyyy hh:mm:ss#, texts that read as dates
        CriteriaCase{"Alta = #2024/01/05#", {1}}, CriteriaCase{"Alta >= #2024/01/31#", {3, 5, 6}},
        CriteriaCase{"Fecha = #05/01/2024 10:30:00#", {1}}, CriteriaCase{"Fecha = #05/01/2024#", {2}},
        CriteriaCase{"Fecha < #2024/01/05#", {3}}, CriteriaCase{"Fecha = '05/01/2024 00:00:00'", {2}},
        CriteriaCase{"Fecha > #31/01/2024 00:00:00#", {5}}, CriteriaCase{"Fecha >= '2024-01-31'", {5, 6}},
        // Null tests, also written "= Null" and "<> Null"
        CriteriaCase{"Obs Is Null", {2}}, CriteriaCase{"Obs is not null", {1, 3, 4, 5, 6}},
        CriteriaCase{" Fecha = Null ", {4}}, CriteriaCase{" Fecha <> Null ", {1, 2, 3, 5, 6}},
        // booleans
        CriteriaCase{"Activo = True", {1, 3, 6}}, CriteriaCase{" Activo = False  ", {2, 5}},
        CriteriaCase{"Activo <> true", {2, 5}}, CriteriaCase{"Activo = -1", {1, 3, 6}},
        // money as the linked condition writes it
        CriteriaCase{" ccur(format(Importe, '0.00')) >= 100 ", {1, 2, 3}},
        CriteriaCase{" Importe>= 100  ", {1, 3}},
        // and / or, with and binding first, and parentheses
        CriteriaCase{"  Apellido Like 'PER%'  AND ID > 1", {2}},
        CriteriaCase{"ID = 1 or ID = 2 and Activo = True", {1}},
        CriteriaCase{"(ID = 1 or ID = 2) and Activo = false", {2}},
        CriteriaCase{"ID > 30 or Apellido like 'G%' AND ID > 3", {4, 5}},
        CriteriaCase{"(Apellido = 'Perez' AND ID = 1) OR (Apellido like 'g%' AND [Nro Orden] Is Not Null)",
                     {1, 3, 5}},
        CriteriaCase{"[ID] = 1 AND (Obs = 'a' OR Obs Is Null)", {1}}));

TEST(Recordset, RefusesCriteriaItCannotRead)
{
    // A valid filter is set first so the end of the test can check that no refused text replaced
    // it.
    auto rs = fixture();
    rs->setFilter("ID > 2");
    // Each text is malformed syntax, a like pattern with its wildcard in the middle or only at the
    // start ('%ez' is refused while '%ar%' is accepted), an impossible or unreadable date, a date
    // compared with a number, an unescaped quote, a comparison other than equality with Null, or
    // trailing text after a complete condition.
    for (const char* bad : {"ID",
                            "ID =",
                            "ID = 'x'",
                            "= 3",
                            "ID == 3",
                            "ID = 3 and",
                            "(ID = 3",
                            "ID = 3)",
                            "Apellido like 'a%b'",
                            "Apellido like '%ez'",
                            "Apellido like 5",
                            "Fecha = #2024/13/01#",
                            "Fecha = 'ayer'",
                            "Fecha = 3",
                            "Apellido = 'O'Brien'",
                            "Activo = 'quizas'",
                            "ID < Null",
                            "ID = 3 ; drop",
                            "[Nro Orden = 1",
                            "ID = 3 ID = 4",
                            "Obs = 'abc",
                            "Obs like 'x%y%'"}) {
        EXPECT_EQ(errorOf([&] { rs->setFilter(bad); }), vb::errBadArguments) << bad;
    }
    // An unknown field is errItemNotFound rather than a syntax error; a name with a blank in it
    // must be bracketed, and unbracketed it is reported as not found.
    EXPECT_EQ(errorOf([&] { rs->setFilter("Edad > 30"); }), vb::errItemNotFound);
    EXPECT_EQ(errorOf([&] { rs->setFilter("Nro Orden = 1"); }), vb::errItemNotFound);
    // A refused text leaves the filter in force.
    EXPECT_EQ(rs->filter(), "ID > 2");
    // The filter still in force keeps IDs 3 to 6.
    EXPECT_EQ(rs->recordCount(), 4);
}

TEST(Recordset, FilterMovesToFirstRowAndEmptyTextRemovesIt)
{
    auto rs = fixture();
    // Moving to the last row first shows that setFilter itself returns to the first visible row.
    rs->moveLast();
    // 'g%' matches Garcia, GARCIA and Gómez, IDs 3, 4 and 5, so ID 3 is the first visible row.
    rs->setFilter("Apellido like 'g%'");
    EXPECT_EQ(rs->recordCount(), 3);
    EXPECT_EQ(rs->absolutePosition(), 1);
    EXPECT_EQ(rs->value("ID").toInt(), 3);
    EXPECT_EQ(rs->filter(), "Apellido like 'g%'");
    // The filter dialog puts new conditions before the one in force.
    rs->setFilter("  ID > 3  AND " + rs->filter());
    // ID > 3 combined with 'g%' leaves 4 and 5.
    EXPECT_THAT(ids(*rs), ::testing::ElementsAre(4, 5));
    rs->setFilter("ID > 100");
    // A filter that keeps no rows leaves the set at both BOF and EOF.
    EXPECT_TRUE(rs->bof() && rs->eof());
    rs->setFilter("");
    EXPECT_EQ(rs->recordCount(), 6);
    EXPECT_EQ(rs->filter(), "");
    // A blank text clears the filter the same way the empty one does.
    rs->setFilter(" ");
    EXPECT_EQ(rs->recordCount(), 6);
}

// ---- order -------------------------------------------------------------------------------------

TEST(Recordset, SortsStablyByEachFieldsType)
{
    auto rs = fixture();
    rs->setSort("Apellido");
    // texts without regard to case, ties in their former order
    EXPECT_THAT(ids(*rs), ::testing::ElementsAre(6, 3, 4, 5, 2, 1));
    rs->setSort("[Nro Orden] desc, ID");
    // 30 (ID 3), then the two 20s in ID order (2, 6), then 10 (ID 1), 5 (ID 5), and the Null of ID
    // 4.
    EXPECT_THAT(ids(*rs), ::testing::ElementsAre(3, 2, 6, 1, 5, 4)); // Null last descending
    rs->setSort("[Nro Orden] Asc");
    EXPECT_THAT(ids(*rs), ::testing::ElementsAre(4, 5, 1, 2, 6, 3)); // Null first ascending
    rs->setSort("Fecha DESC");
    // Dates run backward from 2024-03-01; ID 1 at 10:30 comes before ID 2 at midnight of the same
    // day.
    EXPECT_THAT(ids(*rs), ::testing::ElementsAre(5, 6, 1, 2, 3, 4));
    rs->setSort("Importe");
    // Ascending: Null (4), -10 (5), 0 (6), 99.995 (2), 100 (1), 250.5 (3).
    EXPECT_THAT(ids(*rs), ::testing::ElementsAre(4, 5, 6, 2, 1, 3));
    rs->setSort("Activo, ID desc");
    // Null first, then False (5 and 2, by ID descending), then True (6, 3, 1).
    EXPECT_THAT(ids(*rs), ::testing::ElementsAre(4, 5, 2, 6, 3, 1));
    // sort() returns the text exactly as it was given.
    EXPECT_EQ(rs->sort(), "Activo, ID desc");

    // Sort and filter together; the filter keeps the order.
    rs->setSort("Apellido desc");
    rs->setFilter("ID <> 1");
    // Descending order is Perez, pereyra, Gómez, Garcia, GARCIA, Alvarez; tied Garcia and GARCIA
    // keep their former order even descending, and removing ID 1 leaves 2, 5, 3, 4, 6.
    EXPECT_THAT(ids(*rs), ::testing::ElementsAre(2, 5, 3, 4, 6));
    rs->setSort("");
    // Clearing the sort restores fixture order while the filter stays.
    EXPECT_THAT(ids(*rs), ::testing::ElementsAre(2, 3, 4, 5, 6));

    EXPECT_EQ(errorOf([&] { rs->setSort("Nada"); }), vb::errItemNotFound);
    EXPECT_EQ(errorOf([&] { rs->setSort("ID sideways"); }), vb::errBadArguments);
    // A trailing comma leaves an empty sort key, which is refused.
    EXPECT_EQ(errorOf([&] { rs->setSort("ID,"); }), vb::errBadArguments);
}

TEST(Recordset, OrdersNamesAsTheSpanishDesktopDoes)
{
    Recordset rs;
    rs.appendField("N", db::adVarChar, 20);
    for (const char* n : {"Zárate", "Núñez", "nunez", "Avila", "Nuñez", "Álvarez", "ORTIZ", "Nuñeza"})
        rs.appendRow({QString::fromUtf8(n)});
    rs.setSort("N");
    QStringList order;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        order << rs.value(0).toString();
    // Accents beside their letter, ñ after n, case ignored; accents only break ties.
    EXPECT_EQ(order, QString::fromUtf8("Álvarez Avila nunez Nuñez Núñez Nuñeza ORTIZ Zárate").split(' '));
    // 'nunez' itself is not greater than 'nunez' and ORTIZ is not less than 'o', which leaves
    // Nuñez, Núñez and Nuñeza.
    rs.setFilter("N > 'nunez' and N < 'o'");
    EXPECT_EQ(rs.recordCount(), 3);
    rs.setFilter("N = 'NUÑEZ'");
    // 'NUÑEZ' matches Nuñez only: case is ignored, but Núñez differs by an accent.
    EXPECT_EQ(rs.recordCount(), 1); // equality still tells accents apart
}

TEST(Recordset, SortsNumbersNumericallyAndDatesChronologically)
{
    Recordset rs;
    rs.appendField("N", db::adDouble);
    rs.appendField("F", db::adDBTimeStamp);
    rs.appendRow({10.0, at(2024, 1, 10)});
    rs.appendRow({9.0, at(2023, 12, 31, 23)});
    rs.appendRow({100.0, at(2024, 1, 2)});
    // Numeric order gives 9, 10, 100; ordered as texts they would read 10, 100, 9.
    rs.setSort("N");
    std::vector<double> n;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        n.push_back(rs.value("N").toDouble());
    EXPECT_THAT(n, ::testing::ElementsAre(9.0, 10.0, 100.0));
    // By date: 2023-12-31 23:00 (9.0), then 2024-01-02 (100.0), then 2024-01-10.
    rs.setSort("F");
    EXPECT_EQ(rs.value("N").toDouble(), 9.0);
    rs.moveNext();
    EXPECT_EQ(rs.value("N").toDouble(), 100.0);
}

// ---- find --------------------------------------------------------------------------------------

TEST(Recordset, FindsFromTheCurrentRowInEitherDirection)
{
    auto rs = fixture();
    // Blanks around the criterion are ignored; the search starts on the current row (ID 1) and
    // stops at the first match, ID 3.
    rs->find(" Apellido Like 'GAR%' ");
    EXPECT_EQ(rs->value("ID").toInt(), 3);
    rs->find("Apellido like 'gar%'"); // the current row counts
    EXPECT_EQ(rs->value("ID").toInt(), 3);
    // A second argument of 1 skips the current row before searching, moving from 3 to 4.
    rs->find("Apellido like 'gar%'", 1);
    EXPECT_EQ(rs->value("ID").toInt(), 4);
    // No match after 4 leaves the cursor at EOF.
    rs->find("Apellido like 'gar%'", 1);
    EXPECT_TRUE(rs->eof());
    rs->find("Apellido like 'gar%'"); // from the end nothing more
    EXPECT_TRUE(rs->eof());

    rs->moveLast();
    // Searching backward from the last row: ID 6 is active itself, so the cursor stays there.
    rs->find("Activo = True", 0, false);
    EXPECT_EQ(rs->value("ID").toInt(), 6);
    // Skipping row 6 backward passes 5 (False) and 4 (Null) and stops at 3.
    rs->find("Activo = True", 1, false);
    EXPECT_EQ(rs->value("ID").toInt(), 3);
    // A backward search with no match ends at BOF.
    rs->find("ID > 10", 0, false);
    EXPECT_TRUE(rs->bof());

    rs->moveFirst();
    rs->find(" Fecha = #05/01/2024# ");
    EXPECT_EQ(rs->value("ID").toInt(), 2);
    rs->moveFirst();
    rs->find(" Importe= 250.5 ");
    EXPECT_EQ(rs->value("ID").toInt(), 3);
    rs->moveFirst();
    rs->find("  Obs  Is Null ");
    EXPECT_EQ(rs->value("ID").toInt(), 2);
    rs->moveFirst();
    // Rows 1 and 2 do not contain "ar", so the first match forward is Garcia, ID 3.
    rs->find(" Apellido like '%ar%'");
    EXPECT_EQ(rs->value("ID").toInt(), 3);

    // Under a filter only the visible rows are searched.
    rs->setFilter("ID >= 4");
    // setFilter moved to ID 4, the first visible row, which matches 'g%' itself.
    rs->find("Apellido like 'g%'", 0);
    EXPECT_EQ(rs->value("ID").toInt(), 4);
    // ID 1 is hidden by the filter, so the search runs to EOF.
    rs->find("ID = 1");
    EXPECT_TRUE(rs->eof());

    rs->moveFirst();
    // Find takes a single comparison only: a blank text, and, or and parentheses are all refused.
    for (const char* bad : {" ", "ID = 1 and ID = 2", "ID = 1 or ID = 2", "(ID = 1)", "ID = 'x'"})
        EXPECT_EQ(errorOf([&] { rs->find(bad); }), vb::errBadArguments) << bad;
    EXPECT_EQ(rs->value("ID").toInt(), 4); // a refused search does not move
}

// ---- pages -------------------------------------------------------------------------------------

TEST(Recordset, PagesUnderTheFilter)
{
    Recordset rs;
    rs.appendField("N", db::adInteger);
    for (int i = 1; i <= 60; ++i)
        rs.appendRow({i});
    // The default page size is 10, so 60 rows make 6 pages.
    EXPECT_EQ(rs.pageSize(), 10);
    EXPECT_EQ(rs.pageCount(), 6);
    rs.setPageSize(24);
    // With 24 rows a page, 60 rows need 3 pages (24, 24, 12).
    EXPECT_EQ(rs.pageCount(), 3);
    EXPECT_EQ(rs.absolutePage(), 1);

    rs.setFilter("N <= 25");
    // 25 visible rows make 2 pages; page 2 starts at row 24 + 1 = 25, which holds N 25.
    EXPECT_EQ(rs.pageCount(), 2);
    rs.setAbsolutePage(2);
    EXPECT_EQ(rs.value("N").toInt(), 25);
    EXPECT_EQ(rs.absolutePosition(), 25);
    EXPECT_EQ(rs.absolutePage(), 2);
    EXPECT_EQ(errorOf([&] { rs.setAbsolutePage(3); }), vb::errBadArguments);
    // Pages are 1-based and only up to pageCount; both 0 and 3 are out of range.
    EXPECT_EQ(errorOf([&] { rs.setAbsolutePage(0); }), vb::errBadArguments);

    rs.setFilter("N > 36");
    rs.setSort("N desc");
    // N > 36 keeps 37 to 60, exactly 24 rows, one full page.
    EXPECT_EQ(rs.recordCount(), 24);
    EXPECT_EQ(rs.pageCount(), 1);
    rs.setFilter("N > 35");
    rs.setAbsolutePage(2);
    // N > 35 keeps 25 rows, sorted 60 down to 36, so page 2 holds only the 25th row, N 36.
    EXPECT_EQ(rs.value("N").toInt(), 36);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    // At EOF no page is current and absolutePage reads 0.
    EXPECT_EQ(rs.absolutePage(), 0);
    EXPECT_EQ(errorOf([&] { rs.setPageSize(0); }), vb::errBadArguments);
}

// ---- editable rows -----------------------------------------------------------------------------

namespace {

// Stands in for the storage behind an editable set: it records every write and returns the row as
// stored, giving a new row's leading "_ID" field the next generated key.
struct FakeWriter : db::RowWriter {
    struct Call {
        std::vector<QVariant> row;
        std::vector<bool> assigned;
        bool isNew;
    };
    // Each successful write, with the row, the assigned flags and whether it was new, in call
    // order.
    std::vector<Call> calls;
    // Next key handed out: 100, then 101, and so on.
    int nextId = 100;
    // When set, write throws before recording anything or taking a key, so a failed write leaves
    // calls and nextId as they were.
    bool fail = false;

    std::vector<QVariant> write(const std::vector<db::FieldInfo>& fields, const std::vector<QVariant>& row,
                                const std::vector<bool>& assigned, bool isNew) override
    {
        if (fail)
            throw vb::Error(-2147217873, "constraint");
        calls.push_back({row, assigned, isNew});
        std::vector<QVariant> stored = row;
        // Reads fields[0], so it needs at least one field; a key is generated only for new rows.
        if (isNew && fields[0].name.endsWith("_ID"))
            stored[0] = nextId++;
        // The recordset keeps what comes back here, which is how the generated key reaches
        // value("Consumo_ID").
        return stored;
    }
};

std::unique_ptr<Recordset> editable(const std::shared_ptr<FakeWriter>& w)
{
    auto rs = std::make_unique<Recordset>();
    // The name ends in "_ID", so FakeWriter generates keys for rows added to this set.
    rs->appendField("Consumo_ID", db::adInteger);
    rs->appendField("Nombre", db::adVarChar, 20);
    rs->appendField("Cantidad", db::adInteger);
    rs->appendRow({1, "uno", 1});
    rs->appendRow({2, "dos", 2});
    rs->setWriter(w);
    return rs;
}

} // namespace

TEST(Recordset, AddNewHandsTheRowToTheWriterAndKeepsTheStoredKey)
{
    auto w = std::make_shared<FakeWriter>();
    auto rs = editable(w);
    // A set becomes editable once a writer is attached.
    EXPECT_TRUE(rs->isEditable());
    // addNew adds a row at once, counted before it is written and with every value Null.
    rs->addNew();
    EXPECT_EQ(rs->recordCount(), 3);
    EXPECT_TRUE(rs->value("Nombre").isNull());
    rs->setValue("nombre", "tres");
    // Fields can be set by name, without regard to case, or by index.
    rs->setValue(2, 3);
    EXPECT_EQ(rs->value("Nombre").toString(), "tres");
    rs->update();
    ASSERT_EQ(w->calls.size(), 1u);
    EXPECT_TRUE(w->calls[0].isNew);
    // The key was never assigned, so the writer is told to leave it and fill it itself.
    EXPECT_THAT(w->calls[0].assigned, ::testing::ElementsAre(false, true, true));
    EXPECT_EQ(w->calls[0].row[1].toString(), "tres");
    // The key generated by the writer replaces the Null in the new row.
    EXPECT_EQ(rs->value("Consumo_ID").toInt(), 100);
    rs->moveFirst();
    rs->moveLast();
    EXPECT_EQ(rs->value("Nombre").toString(), "tres");
    // Moving over the stored row does not write it again.
    EXPECT_EQ(w->calls.size(), 1u);
    EXPECT_EQ(errorOf([&] { rs->setValue("Nada", 1); }), vb::errItemNotFound);
}

TEST(Recordset, ChangesAreWrittenOnUpdateOrWhenMovingAway)
{
    auto w = std::make_shared<FakeWriter>();
    auto rs = editable(w);
    // Assigning a value starts an edit of the existing row, visible before anything is written.
    rs->setValue("Cantidad", 10);
    EXPECT_EQ(rs->value("Cantidad").toInt(), 10);
    rs->moveNext(); // leaving the row stores it
    ASSERT_EQ(w->calls.size(), 1u);
    EXPECT_FALSE(w->calls[0].isNew);
    // Only Cantidad was assigned; row[0] still carries the existing key 1, which identifies the
    // row for the writer.
    EXPECT_THAT(w->calls[0].assigned, ::testing::ElementsAre(false, false, true));
    EXPECT_EQ(w->calls[0].row[0].toInt(), 1);
    rs->moveFirst();
    EXPECT_EQ(rs->value("Cantidad").toInt(), 10);

    rs->update(); // nothing pending: nothing written
    EXPECT_EQ(w->calls.size(), 1u);
    rs->moveLast();
    rs->setValue("Nombre", "DOS");
    rs->update();
    EXPECT_EQ(w->calls.size(), 2u);
    EXPECT_EQ(rs->value("Nombre").toString(), "DOS");
    // After the update nothing is pending, so moving to EOF writes nothing; assigning there has no
    // current row.
    EXPECT_EQ(errorOf([&] {
                  rs->moveNext();
                  rs->setValue(1, "x");
              }),
              vb::errNoCurrentRecord);
}

TEST(Recordset, CancelUpdateDropsTheChangesAndTheNewRow)
{
    auto w = std::make_shared<FakeWriter>();
    auto rs = editable(w);
    rs->moveLast();
    rs->setValue("Nombre", "otro");
    rs->cancelUpdate();
    // Cancelling restores the value read before the edit.
    EXPECT_EQ(rs->value("Nombre").toString(), "dos");
    rs->addNew();
    rs->setValue("Nombre", "nuevo");
    rs->cancelUpdate();
    EXPECT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(rs->value("Consumo_ID").toInt(), 2); // back on the row current before AddNew
    // Neither the edit nor the new row ever reached the writer.
    EXPECT_TRUE(w->calls.empty());
}

TEST(Recordset, AFailedWriteKeepsTheRowInEdit)
{
    auto w = std::make_shared<FakeWriter>();
    auto rs = editable(w);
    rs->addNew();
    rs->setValue("Nombre", "x");
    w->fail = true;
    // The writer's error number reaches the caller unchanged.
    EXPECT_EQ(errorOf([&] { rs->update(); }), -2147217873);
    // The failed row stays current with its assigned value, so update can be called again.
    EXPECT_EQ(rs->value("Nombre").toString(), "x");
    w->fail = false;
    rs->update();
    // The failed call took no key, so the retry gets 100, and the row is counted once.
    EXPECT_EQ(rs->value("Consumo_ID").toInt(), 100);
    EXPECT_EQ(rs->recordCount(), 3);
}

TEST(Recordset, InMemorySetsTakeRowsWithoutAWriter)
{
    Recordset page;
    page.appendField("A", db::adVarChar, 10);
    page.appendField("B", db::adInteger);
    // Without a writer the set is not editable, yet addNew and update still store rows in memory.
    EXPECT_FALSE(page.isEditable());
    for (int i = 0; i < 3; ++i) {
        page.addNew();
        page.setValue("A", QString("r%1").arg(i));
        page.setValue("B", i);
        page.update();
    }
    page.moveFirst();
    EXPECT_EQ(page.recordCount(), 3);
    EXPECT_EQ(page.value("A").toString(), "r0");
    // A like pattern without wildcards works as an equality that ignores case.
    page.setFilter("[A] like 'r1'");
    EXPECT_EQ(page.recordCount(), 1);
    EXPECT_EQ(page.value("B").toInt(), 1);
    // A text edited in place keeps its neighbours.
    page.setFilter("");
    // Clearing the filter went back to the first row, r0, which is the row edited here.
    page.setValue("A", "a much longer text");
    page.update();
    page.moveNext();
    EXPECT_EQ(page.value("A").toString(), "r1");
    page.movePrevious();
    EXPECT_EQ(page.value("A").toString(), "a much longer text");
}

TEST(Recordset, AppendingUnderAnOrderKeepsTheEndOfFile)
{
    const auto rs = fixture();
    // Sorted by ID descending and moved to EOF before appending.
    rs->setSort("ID desc");
    rs->moveLast();
    rs->moveNext();
    ASSERT_TRUE(rs->eof());
    // Only two values for eight fields are given, which is accepted.
    rs->appendRow({7, "Zapata"});
    // Appending does not move the cursor off EOF.
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(rs->recordCount(), 7);
    rs->moveFirst();
    // The new row takes its place under the sort in force: ID 7 comes first descending.
    EXPECT_EQ(rs->value("ID").toInt(), 7);
}

TEST(Recordset, TakesValuesAsTheEngineHandsThemByTheFieldsType)
{
    Recordset rs;
    rs.appendField("N", db::adInteger);
    rs.appendField("G", db::adBigInt);
    rs.appendField("F", db::adDBTimeStamp);
    rs.appendField("D", 133); // adDBDate
    rs.appendField("T", db::adVarChar);
    // The engine's long longs go into an Integer field and a BigInt field, and its texts into date
    // fields, where they are turned into dates.
    rs.appendRow({qlonglong(5), qlonglong(6), "2024-01-05 10:30:00", "2024-01-05", "2024-01-05"});
    rs.appendRow({qlonglong(7), qlonglong(8), "05/01/2024", "ayer", "x"});
    rs.moveFirst();
    // An Integer field converts the long long to Int; BigInt keeps LongLong.
    EXPECT_EQ(rs.value("N").typeId(), QMetaType::Int);
    EXPECT_EQ(rs.value("G").typeId(), QMetaType::LongLong);
    EXPECT_EQ(rs.value("F"), QVariant(at(2024, 1, 5, 10, 30)));
    EXPECT_EQ(rs.value("D"), QVariant(QDate(2024, 1, 5)));
    EXPECT_EQ(rs.value("T"), QVariant("2024-01-05")); // a text field keeps its text
    rs.moveNext();
    // "05/01/2024" is read day first, as 5 January at midnight.
    EXPECT_EQ(rs.value("F"), QVariant(at(2024, 1, 5)));
    EXPECT_EQ(rs.value("D"), QVariant("ayer")); // what does not read as a date stays as it came
    rs.setFilter("F < #2024/01/05 10:00:00#");
    // Row 2's midnight is before 10:00 and row 1's 10:30 is not, so only N 7 is left.
    EXPECT_EQ(rs.value("N").toInt(), 7);
    // An assigned text becomes a date in a date field too.
    rs.setValue("F", "31/12/2023 23:59:59");
    rs.update();
    EXPECT_EQ(rs.value("F"), QVariant(at(2023, 12, 31, 23, 59, 59)));
}
