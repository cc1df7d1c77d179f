/*
 * Runs the list and combo loaders against the demo database through both access paths that
 * EN_AMBOS_ACCESOS sets up. It covers prdLlenaLTW in its column modes 3, 4 and 6, row mode 5 and
 * combined mode 7, prdLlenaCombo and prdLlenaComboRst, and the copy of a shown number through
 * prdCargaDesdeLTW and fncGrabaRegistro. It also reads a procedure answer by name. Each fixture
 * points estado().gConexion at the bdOS40 connection first, and the loaders find their target list
 * or combo through estado(). TearDown puts the default locale back to C because one suite changes
 * it.
 */
#include "VentanaPrueba.h"
#include "binding/Campos.h"
#include "binding/Combos.h"
#include "binding/Lista.h"
#include "binding/Registro.h"
#include "platform/db/Procedures.h"
#include "platform/vb/Error.h"
#include "startup/Datos.h"
#include "support/BaseDemo.h"

#include <QHeaderView>
#include <QLocale>
#include <QSignalSpy>
#include <string>
#include <gtest/gtest.h>

using namespace q;

namespace {

// Name of the demo connection every test here reads and writes through.
const QString kOS = QStringLiteral("bdOS40");
// The expectations below show two rows: id 1 with CVarchar "uno", CMoney 10.50 and CSmall 12, and
// id 2 with a Null CVarchar and CSmall 5.
const QString kSql =
    QStringLiteral("SELECT TTiposAdo_ID, CVarchar, CMoney, CSmall FROM NORQ.TTiposAdo ORDER BY TTiposAdo_ID");

class ListaDb : public testsupport::ConBaseDemoEnAmbos {
protected:
    void SetUp() override { estado().gConexion = base.conexion(kOS); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

// Texts of the first n cells of an item, so a whole row is compared in one expectation.
QStringList fila(const QTreeWidgetItem* it, int n)
{
    QStringList l;
    for (int c = 0; c < n; ++c)
        l << it->text(c);
    return l;
}

} // namespace

EN_AMBOS_ACCESOS(ListaDb);

TEST_P(ListaDb, Mode4BuildsColumnsWithControlTagsAndMode5TheRows)
{
    VentanaPrueba v;
    v.texto(QStringLiteral("Consumo;Json;.CVarchar"));
    v.texto(QStringLiteral("TTiposAdo;.CMoney"));
    v.texto(QStringLiteral("TTiposAdo;.CMoney"));
    auto* ltw = v.lista();
    // Mode 4 makes one column per field and tags it from a control that has a Tag part equal to
    // either table name, ignoring case. CVarchar matches the Json part and CMoney the TTiposAdo
    // box, and the two CMoney boxes still give one tag. The id and CSmall have no control and stay
    // untagged.
    prdLlenaLTW(kSql, 4, QStringLiteral("json"), QStringLiteral("TTiposAdo"));
    ASSERT_EQ(ltw->columnCount(), 4);
    EXPECT_EQ(ltw->headerItem()->text(2), QStringLiteral("CMoney"));
    EXPECT_EQ(ltw->columnTag(0), QString());
    EXPECT_EQ(ltw->columnTag(1), QStringLiteral("Consumo;Json;.CVarchar"));
    EXPECT_EQ(ltw->columnTag(2), QStringLiteral("TTiposAdo;.CMoney"));
    EXPECT_EQ(ltw->columnAlignment(0), Qt::AlignLeft);
    EXPECT_EQ(ltw->columnAlignment(1), Qt::AlignLeft);
    // Only the money column is right-aligned in mode 4.
    EXPECT_EQ(ltw->columnAlignment(2), Qt::AlignRight);
    EXPECT_EQ(ltw->topLevelItemCount(), 0);
    // With "con" no column is tagged: a part must equal the name, so Consumo does not match it.
    prdLlenaLTW(kSql, 4, QStringLiteral("con"));
    EXPECT_EQ(ltw->columnTag(1), QString());

    // Shows that mode 5 does not cut decimals. 10.5 is shown as "10.50" and 1.23456 stays whole.
    base.ejecutar(kOS, QStringLiteral("UPDATE TTiposAdo SET CMoney = 1.23456 WHERE TTiposAdo_ID = 2"));
    prdLlenaLTW(kSql, 5, QStringLiteral("TTiposAdo"));
    ASSERT_EQ(ltw->topLevelItemCount(), 2);
    EXPECT_EQ(fila(ltw->topLevelItem(0), 4), (QStringList{"1", "uno", "10.50", "12"}));
    EXPECT_EQ(fila(ltw->topLevelItem(1), 4), (QStringList{"2", "", "1.23456", "5"}));
    // Mode 5 again replaces the rows (ticking them is mode 7's); an empty answer leaves none.
    ltw->setCheckBoxes(true);
    prdLlenaLTW(kSql, 5, QStringLiteral("TTiposAdo"), {}, {}, {}, {}, false, true, {}, true);
    EXPECT_EQ(ltw->topLevelItemCount(), 2);
    EXPECT_FALSE(ltw->isChecked(ltw->topLevelItem(0)));
    prdLlenaLTW(QStringLiteral("SELECT TTiposAdo_ID FROM NORQ.TTiposAdo WHERE TTiposAdo_ID < 0"), 5,
                QString());
    EXPECT_EQ(ltw->topLevelItemCount(), 0);
}

// A list opened again with the same columns keeps them (QTreeWidget keeps memory for good on every
// rebuild of its columns): its rows go, and it shows what a list built from nothing shows.
TEST_P(ListaDb, ALoadWithTheSameColumnsKeepsThem)
{
    // Makes v and l current, loads, and describes each column as header|tag|width|alignment, so a
    // reused list and a fresh one can be compared whole.
    const auto carga = [](VentanaPrueba& v, ListView* l, int modo, const char* tabla, const char* anchos) {
        estado().gFormActual = v.ventana.get();
        estado().gLtwActual = l;
        prdLlenaLTW(kSql, modo, QString::fromLatin1(tabla), {}, {}, {}, {}, false, true, QString::fromLatin1(anchos));
        QStringList c;
        for (int i = 0; i < l->columnCount(); ++i)
            c << l->headerItem()->text(i) + u'|' + l->columnTag(i) + u'|' + QString::number(l->columnWidth(i)) +
                     u'|' + QString::number(l->columnAlignment(i));
        return c;
    };
    VentanaPrueba v;
    v.texto(QStringLiteral("Consumo;Json;.CVarchar"));
    auto* ltw = v.lista();
    // The header's sectionCountChanged fires only when columns are rebuilt, so its count tells a
    // rebuild from a kept set.
    const QSignalSpy reconstruidas(ltw->header(), &QHeaderView::sectionCountChanged);
    // Each case runs on the same list after the previous one, and nuevas says whether its columns
    // differ from the last load. {4,"con"} drops the tags and mode 7 brings other columns. "3000"
    // alone only changes a width and does not rebuild.
    const struct {
        int modo;
        const char* tabla;
        const char* anchos;
        bool nuevas;
    } casos[] = {
        {4, "json", "", true}, {4, "json", "", false}, {4, "con", "", true},
        {7, "", "1500,3000", true}, {7, "", "1500,3000", false}, {7, "", "3000", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.modo) + c.tabla + c.anchos);
        // A list built from nothing supplies the expected description for the case.
        VentanaPrueba nueva;
        nueva.texto(QStringLiteral("Consumo;Json;.CVarchar"));
        const QStringList esperadas = carga(nueva, nueva.lista(), c.modo, c.tabla, c.anchos);
        // Counted after the fresh load, whose own header is not the one spied on.
        const qsizetype antes = reconstruidas.count();
        // A leftover row and a changed width on the reused list. The comparison shows both are
        // gone after the reload, even when the columns are kept.
        ltw->addItem({QStringLiteral("vieja")});
        ltw->setColumnWidth(1, 333);
        EXPECT_EQ(carga(v, ltw, c.modo, c.tabla, c.anchos), esperadas);
        EXPECT_EQ(reconstruidas.count() > antes, c.nuevas);
        // Mode 7 also fills the two rows; mode 4 leaves none.
        EXPECT_EQ(ltw->topLevelItemCount(), c.modo == 7 ? 2 : 0);
    }
}

TEST_P(ListaDb, AReloadThatFailsLeavesNoOldRowsAndSaysWhy)
{
    VentanaPrueba v;
    auto* ltw = v.lista();
    // Mode 7 fills both rows, so the failing reload has something to remove.
    prdLlenaLTW(kSql, 7, QString());
    ASSERT_EQ(ltw->topLevelItemCount(), 2);
    prdLlenaLTW(QStringLiteral("SELECT Nada FROM NORQ.NoHayTabla"), 5, QString());
    EXPECT_EQ(ltw->topLevelItemCount(), 0);
    // The columns of the earlier load survive the failure; only the rows go.
    EXPECT_EQ(ltw->columnCount(), 4);
    EXPECT_NE(estado().gErrNro, 0);
    // A Null first field ends a mode 5 load: the rows read before it stay, the pair says why.
    prdLlenaLTW(QStringLiteral("SELECT CEntero, CSmall FROM NORQ.TTiposAdo ORDER BY TTiposAdo_ID"), 5,
                QString());
    // Id 1 has a CEntero value and id 2 a Null one, so one row is kept and the second error number
    // is 94.
    EXPECT_EQ(ltw->topLevelItemCount(), 1);
    EXPECT_EQ(estado().gErrNro2, 94);
    // No current list: the pair says so (object not set), nothing escapes the routine.
    estado().gLtwActual = nullptr;
    estado().gErrNro2 = 0;
    EXPECT_NO_THROW(prdLlenaLTW(kSql, 4, QString()));
    EXPECT_EQ(estado().gErrNro2, 91);
    EXPECT_FALSE(estado().gErrTexto2.isEmpty());
}

TEST_P(ListaDb, Mode7PadsColoursFormatsAndTakesWidths)
{
    VentanaPrueba v;
    auto* ltw = v.lista();
    ltw->setCheckBoxes(true);
    const QString sql = QStringLiteral("SELECT TTiposAdo_ID, CASE WHEN TTiposAdo_ID = 1 THEN "
                                       "'Pendiente||Color:255' ELSE 'Listo' END AS Estado, "
                                       "CMoney, CVarchar FROM NORQ.TTiposAdo ORDER BY TTiposAdo_ID");
    // The width list "1500,3000" gives 100 and 200 pixels, a ratio of 15 to 1.
    prdLlenaLTW(sql, 7, QString(), {}, {}, {}, {}, false, true, QStringLiteral("1500,3000"), true);
    ASSERT_EQ(ltw->topLevelItemCount(), 2);
    auto* a = ltw->topLevelItem(0);
    // Mode 7 pads the first column to five digits, strips "||Color:255" from the text, and paints
    // that cell (255,0,0). CMoney keeps two decimals.
    EXPECT_EQ(fila(a, 4), (QStringList{"00001", "Pendiente", "10.50", "uno"}));
    EXPECT_EQ(a->foreground(1).color(), QColor(255, 0, 0));
    // Id 2's Null CMoney and CVarchar are shown as empty cells.
    EXPECT_EQ(fila(ltw->topLevelItem(1), 4), (QStringList{"00002", "Listo", "", ""}));
    EXPECT_TRUE(ltw->isChecked(a));
    EXPECT_EQ(ltw->columnWidth(0), 100);
    EXPECT_EQ(ltw->columnWidth(1), 200);
    // Unlike mode 4, mode 7 leaves even the money column left-aligned.
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(ltw->columnAlignment(c), Qt::AlignLeft);

    // The marker in the first column colours the item; an empty answer still builds the columns.
    prdLlenaLTW(
        QStringLiteral("SELECT 'Rojo||Color:255' AS E, CMoney FROM NORQ.TTiposAdo WHERE TTiposAdo_ID = 1"), 7,
        QString());
    EXPECT_EQ(ltw->topLevelItem(0)->text(0), QStringLiteral("Rojo"));
    EXPECT_EQ(ltw->topLevelItem(0)->foreground(0).color(), QColor(255, 0, 0));
    EXPECT_EQ(ltw->topLevelItem(0)->foreground(1).color(),
              QColor(255, 0, 0)); // a currency sub-item 1 keeps it
    // A bar mark with no bar picture ends the load: the row being read keeps the cells before it.
    estado().gErrNro2 = 0;
    prdLlenaLTW(QStringLiteral("SELECT TTiposAdo_ID, 'a' AS A, 'b||ColorB:5' AS B FROM NORQ.TTiposAdo "
                               "ORDER BY TTiposAdo_ID"),
                7, QString());
    EXPECT_EQ(estado().gErrNro2, 91);
    ASSERT_EQ(ltw->topLevelItemCount(), 1);
    // Row 1 keeps the id and "a". The third cell stays empty because the load stopped on it, and
    // row 2 is never added.
    EXPECT_EQ(fila(ltw->topLevelItem(0), 3), (QStringList{"00001", "a", ""}));
    // Each width is the leading number of its entry: blanks ignored, none gives 0.
    prdLlenaLTW(QStringLiteral("SELECT CVarchar, CSmall FROM NORQ.TTiposAdo WHERE TTiposAdo_ID < 0"), 7,
                QString(), {}, {}, {}, {}, false, true, QStringLiteral(" 3 0e2px,x"));
    EXPECT_EQ(ltw->columnCount(), 2);
    EXPECT_EQ(ltw->columnWidth(0), 200);
    EXPECT_EQ(ltw->columnWidth(1), 0);
    EXPECT_EQ(ltw->topLevelItemCount(), 0);
}

TEST_P(ListaDb, FromAProcedureWithItsArguments)
{
    // Registers a procedure with a return value and one input, @Desde. Its body runs a bound query
    // with the value passed for Desde, so the rows depend on gParamsSP.
    db::registerProcedure(
        QStringLiteral("NORQ.pr_PruebaEnlace"),
        {{QStringLiteral("@RETURN_VALUE"), db::adParamReturnValue, db::adInteger},
         {QStringLiteral("@Desde"), db::adParamInput, db::adInteger}},
        [](db::ProcedureCall& c) {
            c.rows = c.connection.query(
                QStringLiteral("SELECT TTiposAdo_ID, CSmall FROM NORQ.TTiposAdo WHERE TTiposAdo_ID >= ?"),
                {c.value(QStringLiteral("Desde"))});
        });
    VentanaPrueba v;
    auto* ltw = v.lista();
    // The single value in gParamsSP goes to @Desde, so only id 2 qualifies.
    estado().gParamsSP = {2};
    prdLlenaLTW(QStringLiteral("NORQ.pr_PruebaEnlace"), 7, QString(), {}, {}, {}, {}, false, false);
    ASSERT_EQ(ltw->topLevelItemCount(), 1);
    EXPECT_EQ(fila(ltw->topLevelItem(0), 2), (QStringList{"00002", "5"}));
    // The call leaves gParamsSP with its one value, adding nothing for the return value.
    EXPECT_EQ(estado().gParamsSP.size(), 1u);
    // Removed so the name is not bound for later tests.
    db::unregisterProcedure(QStringLiteral("NORQ.pr_PruebaEnlace"));
}

TEST_P(ListaDb, CombosFillFromATableOrASet)
{
    QComboBox combo;
    estado().gComboActual = &combo;
    QString cond;
    // Each item is the code, " - ", then the description. Id 2's Null CVarchar leaves "5 - ", and
    // 5 comes before 12.
    prdLlenaCombo(QStringLiteral("TTiposAdo"), QStringLiteral("CSmall"), QStringLiteral("CVarchar"), cond);
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("5 - "));
    EXPECT_EQ(combo.itemText(1), QStringLiteral("12 - uno"));
    cond = QStringLiteral(" CSmall > 6");
    // cond is rewritten in place with a WHERE prefix. The combo is not cleared first, so 12 is
    // appended as the third item.
    prdLlenaCombo(QStringLiteral("TTiposAdo"), QStringLiteral("CSmall"), QString(), cond);
    EXPECT_EQ(cond, QStringLiteral(" WHERE  CSmall > 6"));
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(2), QStringLiteral("12"));
    // The voucher-type condition form: a function call the server has and the embedded engine lacks.
    for (const char* c : {" left(CSmall,1) = '1'", " right(CVarchar,2) = 'no'"}) {
        combo.clear();
        cond = QString::fromUtf8(c);
        prdLlenaCombo(QStringLiteral("TTiposAdo"), QStringLiteral("CSmall"), QStringLiteral("CVarchar"),
                      cond);
        // Each condition matches only id 1, whichever backend runs it.
        EXPECT_EQ(combo.count(), 1) << c << " " << estado().gErrTexto.toStdString();
        EXPECT_EQ(combo.itemText(0), QStringLiteral("12 - uno")) << c;
    }
    // A fill that fails adds nothing and says why in the first error pair.
    QString mala = QStringLiteral("NoHay = 1");
    prdLlenaCombo(QStringLiteral("TTiposAdo"), QStringLiteral("CSmall"), QString(), mala);
    // NoHay is no column, so the combo keeps its one item and the first error text names it.
    EXPECT_EQ(combo.count(), 1);
    EXPECT_NE(estado().gErrNro, 0);
    EXPECT_TRUE(estado().gErrTexto.contains(QStringLiteral("NoHay"))) << estado().gErrTexto.toStdString();

    combo.clear();
    auto rst =
        fncAbreRst(QStringLiteral("SELECT CSmall, CVarchar FROM NORQ.TTiposAdo ORDER BY TTiposAdo_ID"));
    ASSERT_TRUE(rst);
    rst->moveNext();
    prdLlenaComboRst(rst, QStringLiteral("CSmall"), QStringLiteral("CVarchar"));
    EXPECT_EQ(combo.count(), 2);
    // The recordset had been moved past its first row, yet both rows are added, and its position
    // ends at 1.
    EXPECT_EQ(rst->absolutePosition(), 1);
}

// Ruling on shown numbers: a money value shown in the list, copied into a box and saved keeps
// its cents under a "." and a "," locale.
class NumerosMostrados : public testsupport::ConBaseDemoEn<std::tuple<db::EmbeddedAccess, const char*>> {
protected:
    // Same connection set-up as ListaDb; each parameter pairs an access path with a locale name.
    void SetUp() override { estado().gConexion = base.conexion(kOS); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_P(NumerosMostrados, ListToBoxToRowKeepsTheDecimals)
{
    // Sets the default locale to the case's name, C or es_AR; TearDown restores C.
    QLocale::setDefault(QLocale(QString::fromLatin1(std::get<1>(GetParam()))));
    base.ejecutar(kOS, QStringLiteral("UPDATE TTiposAdo SET CMoney = 1234.56 WHERE TTiposAdo_ID = 1"));
    VentanaPrueba v(QStringLiteral("TTiposAdo;1"));
    auto* money = v.texto(QStringLiteral("TTiposAdo;.CMoney"));
    v.lista();
    // Mode 4 tags the CMoney column from the box and mode 5 fills the row, so prdCargaDesdeLTW has
    // a tagged cell to copy.
    prdLlenaLTW(QStringLiteral("SELECT TTiposAdo_ID, CMoney FROM NORQ.TTiposAdo WHERE TTiposAdo_ID = 1"), 4,
                QStringLiteral("TTiposAdo"));
    prdLlenaLTW(QStringLiteral("SELECT TTiposAdo_ID, CMoney FROM NORQ.TTiposAdo WHERE TTiposAdo_ID = 1"), 5,
                QStringLiteral("TTiposAdo"));
    estado().gItemActual = 0;
    prdCargaDesdeLTW();
    // The box gets the list's "1234.56" in either locale.
    EXPECT_EQ(money->text(), QStringLiteral("1234.56"));
    // Zeroing the stored value first shows that the save writes the box's value rather than
    // leaving the old one.
    base.ejecutar(kOS, QStringLiteral("UPDATE TTiposAdo SET CMoney = 0 WHERE TTiposAdo_ID = 1"));
    ASSERT_EQ(fncGrabaRegistro(QString(), 0), -1) << estado().gErrTexto2.toStdString();
    EXPECT_DOUBLE_EQ(
        base.valor(kOS, QStringLiteral("SELECT CMoney FROM TTiposAdo WHERE TTiposAdo_ID = 1")).toDouble(),
        1234.56);
    // What the operator types the locale's way is read so too.
    money->setText(QStringLiteral("1234,56"));
    // A save that succeeds returns -1.
    ASSERT_EQ(fncGrabaRegistro(QString(), 0), -1);
    // Under es_AR the comma is the decimal point, so "1234,56" stores 1234.56. Under C reading
    // stops at the comma and stores 1234.
    EXPECT_DOUBLE_EQ(
        base.valor(kOS, QStringLiteral("SELECT CMoney FROM TTiposAdo WHERE TTiposAdo_ID = 1")).toDouble(),
        QLocale().decimalPoint() == QLatin1String(",") ? 1234.56 : 1234.0);
}

// Both access paths times two locales gives four runs.
INSTANTIATE_TEST_SUITE_P(Locales, NumerosMostrados,
                         ::testing::Combine(testsupport::ambosAccesos(), ::testing::Values("C", "es_AR")));

TEST_P(ListaDb, Modes3And6AndABooleanCheckBoxThroughTheRow)
{
    VentanaPrueba v;
    auto* chk = v.check(QStringLiteral("Consumo;.FacturadoSN"), Qt::Checked);
    v.texto(QStringLiteral("TTiposAdo;.CMoney"));
    v.texto(QStringLiteral("TTiposAdo;.CVarchar"));
    auto* ltw = v.lista();
    // Mode 3: columns in the order of the controls, each with its control's Tag.
    prdLlenaLTW(kSql, 3, QStringLiteral("TTiposAdo"));
    ASSERT_EQ(ltw->columnCount(), 2);
    // The Consumo check box is not a column; the two TTiposAdo boxes are, CMoney first because it
    // was made first.
    EXPECT_EQ(ltw->headerItem()->text(0), QStringLiteral("CMoney"));
    EXPECT_EQ(ltw->columnTag(1), QStringLiteral("TTiposAdo;.CVarchar"));
    // In mode 3 the CVarchar column is right-aligned.
    EXPECT_EQ(ltw->columnAlignment(1), Qt::AlignRight);
    // Mode 6: one untagged column per field, no rows.
    prdLlenaLTW(kSql, 6, QString());
    EXPECT_EQ(ltw->columnCount(), 4);
    EXPECT_EQ(ltw->columnTag(1), QString());
    EXPECT_EQ(ltw->topLevelItemCount(), 0);

    // A check box bound to a bit column goes into the row as True/False and comes back checked.
    ltw->clearColumns();
    // A single column carrying the check box's Tag, so prdGrabaLTW writes its state.
    ltw->addColumn(QStringLiteral("FacturadoSN"), QStringLiteral("Consumo;.FacturadoSN"));
    prdGrabaLTW(0, 0);
    ASSERT_EQ(ltw->topLevelItemCount(), 1);
    EXPECT_EQ(ltw->topLevelItem(0)->text(0), QStringLiteral("True"));
    chk->setCheckState(Qt::Unchecked);
    estado().gItemActual = 0;
    prdCargaDesdeLTW();
    EXPECT_EQ(chk->checkState(), Qt::Checked);
    ltw->topLevelItem(0)->setText(0, QStringLiteral("quizás"));
    // A cell that is neither True nor False cannot be read into the check box and raises
    // vb::Error.
    EXPECT_THROW(prdCargaDesdeLTW(), vb::Error);
}

TEST_P(ListaDb, AProcedureAnswerWithATildeReadsByName)
{
    // The arguments are 3 and a text that itself holds the ~ separator.
    ASSERT_TRUE(fncEjecutaSPSal(QStringLiteral("NORQ.pr_PruebaSalida"), {3, QStringLiteral("a~b")}));
    // gValores joins the answer with ~, so a~b adds a separator of its own and splitting would
    // misread the values.
    EXPECT_EQ(estado().gValores, QStringLiteral("3~3~a~b~6~ECO a~b"));
    LectorCampos l;
    l.prdArmaCampos();
    // LectorCampos reads each value by parameter name, so @Texto comes back whole.
    EXPECT_EQ(l.fncValorCampo(QStringLiteral("@Texto")), QStringLiteral("a~b"));
    EXPECT_EQ(l.fncValorCampo(QStringLiteral("@DOBLE")), QStringLiteral("6"));
    EXPECT_EQ(l.fncValorCampo(QStringLiteral("@Eco")), QStringLiteral("ECO a~b"));
}
