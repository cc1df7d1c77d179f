/*
 * Checks the list sorting routine and the row order it relies on. prdOrdenaLtw is called on
 * q::ListView lists built by Lista, and the resulting id order is compared with hand-written
 * expectations or with ordenDeReferencia, a plain stable sort of the keys from q::orden::clave.
 * Keys fall into classes that are compared before anything else. q::orden::claveFecha is checked
 * against QDate's Julian day, and q::orden::ordenFilas against the reference on large random sets
 * with many ties. The list tests also check that items, tags, selection, check marks and the
 * current item travel with their rows.
 */
#include "ui/prdOrdenaLtw.h"
#include "platform/vb/Dates.h"
#include "ui/ListView.h"
#include "ui/OrdenFilas.h"

#include <QDate>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

// A list with an id column and the column under test; returns the ids in list order.
struct Lista {
    q::ListView ltw;
    // Row i gets id i in the first column, its cell in the second and the tag "t<i>". After a
    // sort, the id order therefore names each row's place before it.
    explicit Lista(const QStringList& celdas)
    {
        ltw.addColumn(QStringLiteral("Id"));
        ltw.addColumn(QStringLiteral("Dato"));
        for (int i = 0; i < celdas.size(); ++i) {
            auto* item = ltw.addItem({QString::number(i), celdas[i]});
            q::ListView::setItemTag(item, QStringLiteral("t%1").arg(i));
        }
    }
    // Reads column 0 from top to bottom, e.g. "2,0,1" when the third row built now comes first.
    QString ids() const
    {
        QStringList out;
        for (int i = 0; i < ltw.topLevelItemCount(); ++i)
            out << ltw.topLevelItem(i)->text(0);
        return out.join(u',');
    }
    QStringList celdas() const
    {
        QStringList out;
        for (int i = 0; i < ltw.topLevelItemCount(); ++i)
            out << ltw.topLevelItem(i)->text(1);
        return out;
    }
};

} // namespace

TEST(prdOrdenaLtw, KeysByKindInBothOrders)
{
    struct Caso {
        const char* nombre;
        QStringList celdas;
        int tipo;
        const char* ascendente;
        const char* descendente;
    };
    const Caso casos[] = {
        // Numbers with and without decimals, a thousands group as Format writes it, a negative,
        // an empty cell (first) and a word (after the numbers); the two 9s keep their order.
        {"numeros",
         {"10", "9", "", "abc", "100", "2.5", "-3", "1,234.50", "9"},
         0,
         "2,6,5,1,8,0,4,7,3",
         "3,7,4,0,1,8,5,6,2"},
        // Day first, with and without a time; a cell that is no date sorts as text after the dates.
        {"fechas",
         {"02/01/2024", "15/12/2023", "", "no es", "01/02/2024", "15/12/2023 10:00", "1/2/2024"},
         2,
         "2,1,5,0,4,6,3",
         "3,4,6,0,5,1,2"},
        // Text without regard to case; equal texts keep their order in both directions.
        {"textos", {"beta", "Alfa", "alfa", "", "zeta", "Beta"}, 1, "3,1,2,0,5,4", "4,0,5,1,2,3"},
        // Any other kind sorts as text: "10" before "9".
        {"otro", {"9", "10"}, 7, "1,0", "0,1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Lista l(c.celdas);
        // The column is counted from 1, so 2 is the Dato column; the last argument 0 sorts
        // ascending and 1 sorts descending.
        q::prdOrdenaLtw(&l.ltw, 2, c.tipo, 0);
        EXPECT_EQ(l.ids(), QString::fromUtf8(c.ascendente));
        Lista d(c.celdas);
        // In "numeros", descending turns the blocks round, yet the two 9s (rows 1 and 8) still
        // come out 1 before 8, because ties keep their input order in both directions.
        q::prdOrdenaLtw(&d.ltw, 2, c.tipo, 1);
        EXPECT_EQ(d.ids(), QString::fromUtf8(c.descendente));
        // The cells show their own texts and the rows keep their tags.
        QStringList esperadas;
        // Rebuilds the expected second-column texts from the ids, so a sort that moved only the id
        // column or only the cells fails here.
        for (const QString& id : d.ids().split(u','))
            esperadas << c.celdas[id.toInt()];
        EXPECT_EQ(d.celdas(), esperadas);
        // The top row's tag must match its id, e.g. "t3" when the descending numbers start with
        // row 3, which shows the whole item moved.
        EXPECT_EQ(q::ListView::itemTag(d.ltw.topLevelItem(0)),
                  QStringLiteral("t") + QString::fromUtf8(c.descendente).section(u',', 0, 0));
    }
}

TEST(prdOrdenaLtw, FirstColumnReadsTheLeadingNumber)
{
    q::ListView ltw;
    ltw.addColumn(QStringLiteral("Orden"));
    for (const char* t : {"100", "9", "12abc", "abc", "10"})
        ltw.addItem({QString::fromUtf8(t)});
    // Column 1 is the first column: read as numbers, "12abc" keys as 12, and "abc", with no
    // leading number, sorts before 9.
    q::prdOrdenaLtw(&ltw, 1, 0, 0);
    QStringList out;
    for (int i = 0; i < ltw.topLevelItemCount(); ++i)
        out << ltw.topLevelItem(i)->text(0);
    EXPECT_EQ(out, (QStringList{"abc", "9", "10", "12abc", "100"}));
}

TEST(prdOrdenaLtw, KeepsSelectionAndIgnoresAColumnItLacks)
{
    Lista l({"3", "1", "2"});
    l.ltw.setSelectionMode(QAbstractItemView::ExtendedSelection);
    l.ltw.setCheckBoxes(true);
    auto* primero = l.ltw.topLevelItem(0);
    l.ltw.setCurrentItem(primero);
    l.ltw.setChecked(primero, true);
    // In ExtendedSelection, setCurrentItem also selects the first row. After the ascending sort
    // that row sits last (its cell is "3"), yet it stays current, selected and checked.
    q::prdOrdenaLtw(&l.ltw, 2, 0, 0);
    EXPECT_EQ(l.ids(), QStringLiteral("1,2,0"));
    EXPECT_EQ(l.ltw.currentItem(), primero);
    EXPECT_TRUE(primero->isSelected());
    EXPECT_EQ(primero->checkState(0), Qt::Checked);

    // There is no ninth column, so this call leaves the order from the previous sort unchanged.
    q::prdOrdenaLtw(&l.ltw, 9, 0, 1);
    EXPECT_EQ(l.ids(), QStringLiteral("1,2,0"));
}

namespace {

// The order the keys define, by a plain stable sort: empty cells, then values, then texts
// (compared without case); descending is the same comparison turned round.
std::vector<int> ordenDeReferencia(const QStringList& celdas, int tipo, int orden)
{
    // The third argument is false, the same as in the ordenFilas call it is compared with.
    std::vector<q::orden::Clave> claves;
    for (const QString& c : celdas)
        claves.push_back(q::orden::clave(c, tipo, false));
    std::vector<int> indices(claves.size());
    for (std::size_t i = 0; i < indices.size(); ++i)
        indices[i] = int(i);
    auto menor = [&](int a, int b) {
        const auto& x = claves[std::size_t(a)];
        const auto& y = claves[std::size_t(b)];
        if (x.clase != y.clase)
            return x.clase < y.clase;
        if (x.clase == 1)
            return x.valor < y.valor;
        if (x.clase == 2)
            return x.texto.compare(y.texto, Qt::CaseInsensitive) < 0;
        // Keys of the same class other than 1 or 2 compare equal, so those rows keep their input
        // order.
        return false;
    };
    // Descending swaps the arguments rather than negating the result. Equal keys are therefore
    // still not-less either way, and stable_sort keeps them in input order.
    std::stable_sort(indices.begin(), indices.end(),
                     [&](int a, int b) { return orden == 1 ? menor(b, a) : menor(a, b); });
    return indices;
}

} // namespace

TEST(OrdenFilas, DayMonthYearReadsAsItsCalendarDay)
{
    for (const auto& [texto, fecha] : std::vector<std::pair<QString, QDate>>{
             {"01/01/0001", QDate(1, 1, 1)},
             {"28/02/1900", QDate(1900, 2, 28)},
             {"01/03/1900", QDate(1900, 3, 1)},
             {"29/02/2000", QDate(2000, 2, 29)},
             {"29/02/2024", QDate(2024, 2, 29)},
             {"31/12/2023", QDate(2023, 12, 31)},
             {"01/01/2024", QDate(2024, 1, 1)},
             {"30/04/2024", QDate(2024, 4, 30)},
             {"31/12/9999", QDate(9999, 12, 31)},
         }) {
        SCOPED_TRACE(texto.toStdString());
        const auto c = q::orden::claveFecha(texto);
        EXPECT_EQ(c.clase, 1);
        // The key is the Julian day number, so consecutive days differ by exactly 1; 28/02/1900
        // and 01/03/1900 are adjacent because 1900 has no 29 February.
        EXPECT_EQ(c.valor, double(fecha.toJulianDay()));
    }
    // Days that do not exist are no dates: the cell keeps its text.
    for (const char* texto : {"29/02/1900", "29/02/2023", "31/04/2024", "00/01/2024", "01/13/2024",
                              "01/01/0000", "31/12/2023 24:00", "31/12/2023 10:60:00", "31/12/2023 10:20:61"})
        EXPECT_EQ(q::orden::claveFecha(QString::fromUtf8(texto)).clase, 2) << texto;
    // A time of day adds the fraction of the day, as the general date reading gives it.
    for (const char* texto : {"31/12/2023 23:59:59", "01/03/2024 00:00:01", "15/05/2024 10:30",
                              "15/05/2024 9:05", "15/05/2024 10:30:00.5"}) {
        const auto d = vb::parseDate(QString::fromUtf8(texto));
        ASSERT_TRUE(d) << texto;
        const auto c = q::orden::claveFecha(QString::fromUtf8(texto));
        EXPECT_EQ(c.clase, 1) << texto;
        // The time adds msecsSinceStartOfDay divided by 86400000. For example, 10:30 adds 37800000
        // / 86400000 = 0.4375 to the day number.
        EXPECT_EQ(c.valor, double(d->date().toJulianDay()) + d->time().msecsSinceStartOfDay() / 86400000.0)
            << texto;
    }
}

TEST(OrdenFilas, SortsLikeAStableSortOfTheKeys)
{
    // Large sets with many equal keys, so that the order of equal rows shows.
    std::mt19937 rng(7);
    // Each cell is built from a value from 0 to 999 drawn from the generator seeded with 7, so
    // every run builds the same sets.
    auto generar = [&](int filas, auto celda) {
        QStringList out;
        for (int i = 0; i < filas; ++i)
            out << celda(int(rng() % 1000));
        return out;
    };
    struct Caso {
        const char* nombre;
        int tipo;
        QStringList celdas;
    };
    const Caso casos[] = {
        {"enteros y vacios", 0,
         generar(3000, [](int r) { return r < 50 ? QString() : QString::number(r % 40 - 20); })},
        {"enteros muy separados", 0,
         generar(3000,
                 [](int r) {
                     // Thirty values spread far apart, from -1000000 upward in steps of 99991 * 97
                     // = 9699127, each repeated many times.
                     return r < 50 ? QString() : QString::number(qint64(r % 30) * 99991 * 97 - 1000000);
                 })},
        {"decimales, ceros con signo", 0,
         generar(3000,
                 [](int r) {
                     // "-0" and "0" compare equal as numbers, so their rows must keep their input
                     // order against each other. The rest are quarters from -6.25 to 6.
                     return r < 30   ? QStringLiteral("-0")
                            : r < 60 ? QStringLiteral("0")
                                     : QString::number((r % 50 - 25) / 4.0);
                 })},
        {"fechas", 2,
         generar(3000,
                 [](int r) {
                     return r < 40
                                ? QString()
                                : QDate(2020, 1, 1).addDays(r % 400).toString(QStringLiteral("dd/MM/yyyy"));
                 })},
        {"fechas con hora", 2,
         generar(3000,
                 [](int r) {
                     // Two cells in three get " HH:00" with HH = r % 24, so the same day appears
                     // both with and without a time.
                     return QDate(2020, 1, 1).addDays(r % 30).toString(QStringLiteral("dd/MM/yyyy")) +
                            (r % 3 ? QStringLiteral(" %1:00").arg(r % 24, 2, 10, QChar(u'0')) : QString());
                 })},
        {"fechas y textos", 2,
         generar(3000,
                 [](int r) {
                     // About a tenth of the cells are "sin fecha", which is no date and must land
                     // after every date.
                     return r < 100
                                ? QStringLiteral("sin fecha")
                                : QDate(2020, 1, 1).addDays(r % 200).toString(QStringLiteral("dd/MM/yyyy"));
                 })},
    };
    for (const auto& c : casos) {
        for (const int orden : {0, 1}) {
            SCOPED_TRACE(std::string(c.nombre) + (orden ? " descendente" : " ascendente"));
            // Compares the whole index vector, so any tie placed out of input order fails, in
            // either direction.
            EXPECT_EQ(q::orden::ordenFilas(c.celdas, c.tipo, false, orden),
                      ordenDeReferencia(c.celdas, c.tipo, orden));
        }
    }
}

TEST(prdOrdenaLtw, LongListKeepsItsItemsAndSelection)
{
    // More rows than the list is put back in at a time.
    QStringList celdas;
    // (i * 37) % 500 spreads 1300 rows over 500 days, so most dates occur two or three times and
    // the tie order matters.
    for (int i = 0; i < 1300; ++i)
        celdas << QDate(2024, 1, 1).addDays((i * 37) % 500).toString(QStringLiteral("dd/MM/yyyy"));
    Lista l(celdas);
    l.ltw.setSelectionMode(QAbstractItemView::ExtendedSelection);
    QList<QTreeWidgetItem*> antes;
    for (int i = 0; i < l.ltw.topLevelItemCount(); ++i)
        antes << l.ltw.topLevelItem(i);
    l.ltw.setCurrentItem(antes[700]);
    antes[5]->setSelected(true);
    q::prdOrdenaLtw(&l.ltw, 2, 2, 1);

    const std::vector<int> esperado = ordenDeReferencia(celdas, 2, 1);
    ASSERT_EQ(l.ltw.topLevelItemCount(), 1300);
    for (int i = 0; i < 1300; ++i) {
        // Compares item pointers, so the sort must move the existing items rather than build new
        // ones.
        ASSERT_EQ(l.ltw.topLevelItem(i), antes[esperado[std::size_t(i)]]) << i;
        EXPECT_EQ(l.ltw.topLevelItem(i)->text(1), celdas[esperado[std::size_t(i)]]);
    }
    EXPECT_EQ(l.ltw.currentItem(), antes[700]);
    EXPECT_TRUE(antes[5]->isSelected());
    // Row 700 is selected too, because setCurrentItem selected it in ExtendedSelection; the count
    // of 2 shows the sort selected nothing else.
    EXPECT_TRUE(antes[700]->isSelected());
    EXPECT_EQ(l.ltw.selectedItems().size(), 2);
}
