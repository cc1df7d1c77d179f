/*
 * Exercises, without a database, the exchange between a form's tagged controls and its list.
 * prdGrabaLTW writes the controls into a row: mode 0 adds one, mode 2 rewrites the current item,
 * and mode 1 sets an icon or removes the item. prdCargaDesdeLTW copies the row that gItemActual
 * names back into the controls. fncValorLtw, fncLtwJson, fncRellena, prdAnchoColLTW, prdAjustaLTW
 * and prdLimpiaControles are checked on small lists. Controls and columns meet through equal Tags,
 * with the table part compared without case, and TearDown resets estado().
 */
#include "binding/Lista.h"
#include "VentanaPrueba.h"
#include "binding/Registro.h"
#include "platform/vb/Error.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <gtest/gtest.h>

using namespace q;

class ListaForm : public ::testing::Test {
protected:
    void TearDown() override { estado().reset(); }
};

TEST_F(ListaForm, GrabaPairsEachControlWithItsFirstColumn)
{
    VentanaPrueba v;
    auto* ltw = v.lista();
    ltw->addColumn(QStringLiteral("Coseguro"), QStringLiteral("Consumo;.Coseguro"));
    ltw->addColumn(QStringLiteral("CoseguroACobrar"), QStringLiteral("Consumo;.CoseguroACobrar"));
    ltw->addColumn(QStringLiteral("Diagnostico"), QStringLiteral("busdiagnostico;.Diagnostico"));
    ltw->addColumn(QStringLiteral("Diagno"), QStringLiteral("Consumo;.Diagno"));
    ltw->addColumn(QStringLiteral("Observa"), QStringLiteral("Consumo;.Observa"));
    ltw->addColumn(QStringLiteral("Motivo"), QStringLiteral("Consumo;.Motivo"));
    ltw->addColumn(QStringLiteral("Piso"), QStringLiteral("Consumo;.Piso"));
    ltw->addColumn(QStringLiteral("TipoConsumo"), QStringLiteral("Consumo;.TipoConsumo"));
    auto* cos = v.texto(QStringLiteral("consumo;.Coseguro"), QStringLiteral("1,50"));
    auto* cob = v.texto(QStringLiteral("consumo;.CoseguroACobrar"), QStringLiteral("2"));
    auto* dia = v.texto(QStringLiteral("Consumo;.Diagno"), QStringLiteral("J10"));
    auto* obs = v.texto(QStringLiteral("Consumo;.Observa"));
    auto* mot = v.combo(QStringLiteral("Consumo;.Motivo"),
                        {QStringLiteral("3 - Tres"), QStringLiteral("4 - Cuatro")}, 1);
    auto* piso = v.listaBox(QStringLiteral("Consumo;.Piso"),
                            {QStringLiteral("1 - Primero"), QStringLiteral("2 - Segundo")}, 1);
    auto ops = v.opciones(QStringLiteral("Consumo;.TipoConsumo"), 3, 1);

    // Each column takes the value of the control with the same Tag; the Coseguro boxes differ from
    // their columns only in the case of consumo and still match.
    prdGrabaLTW(0, 0);
    ASSERT_EQ(ltw->topLevelItemCount(), 1);
    auto* fila = ltw->topLevelItem(0);
    EXPECT_EQ(fila->text(0), QStringLiteral("1,50"));
    EXPECT_EQ(fila->text(1), QStringLiteral("2"));
    // No control carries busdiagnostico, so the cell stays empty.
    EXPECT_EQ(fila->text(2), QString());
    EXPECT_EQ(fila->text(3), QStringLiteral("J10"));
    // An empty box is written as one blank.
    EXPECT_EQ(fila->text(4), QStringLiteral(" "));
    // The combo and list box write the code before " - " of their selection, 4 and 2. The option
    // group writes the index of its chosen button, 1.
    EXPECT_EQ(fila->text(5), QStringLiteral("4"));
    EXPECT_EQ(fila->text(6), QStringLiteral("2"));
    EXPECT_EQ(fila->text(7), QStringLiteral("1"));
    // Writing a combo leaves it as the current combo.
    EXPECT_EQ(estado().gComboActual, mot);

    // Back into the form: the list-box value written to the row selects the same item.
    for (auto* t : {cos, cob, dia})
        t->clear();
    mot->setCurrentIndex(0);
    piso->setCurrentRow(0);
    ops[0]->setChecked(true);
    estado().gItemActual = 0;
    // Loading back selects the combo item and list-box row whose code equals the cell, and the
    // option whose index it holds.
    prdCargaDesdeLTW();
    EXPECT_EQ(cos->text(), QStringLiteral("1,50"));
    EXPECT_EQ(cob->text(), QStringLiteral("2"));
    EXPECT_EQ(dia->text(), QStringLiteral("J10"));
    EXPECT_EQ(obs->text(), QStringLiteral(" "));
    EXPECT_EQ(mot->currentIndex(), 1);
    EXPECT_EQ(piso->currentRow(), 1);
    EXPECT_TRUE(ops[1]->isChecked());

    // Change the selected row, then mark and remove it.
    dia->setText(QStringLiteral("K20"));
    ltw->setCurrentItem(fila);
    // Mode 2 rewrites the current item in place.
    prdGrabaLTW(2, 0);
    EXPECT_EQ(fila->text(3), QStringLiteral("K20"));
    // Mode 1 with an icon number only marks the item; with 0 it removes the item.
    prdGrabaLTW(1, 5);
    EXPECT_EQ(ListView::smallIcon(fila), 5);
    prdGrabaLTW(1, 0);
    EXPECT_EQ(ltw->topLevelItemCount(), 0);
    // With no current item left, mode 2 raises vb::Error.
    EXPECT_THROW(prdGrabaLTW(2, 0), vb::Error);
}

TEST_F(ListaForm, NewRowKeepsABlankTextAndNothingIsAddedWithoutAPair)
{
    VentanaPrueba v;
    auto* ltw = v.lista();
    ltw->addColumn(QStringLiteral("Nada"), QStringLiteral("Consumo;.Nada"));
    ltw->addColumn(QStringLiteral("Cantidad"), QStringLiteral("Consumo;.Cantidad"));
    auto* cant = v.texto(QStringLiteral("Consumo;.Cantidad"), QStringLiteral("3"));
    prdGrabaLTW(0, 0);
    ASSERT_EQ(ltw->topLevelItemCount(), 1);
    // A column with no control still gets its cell, written as one blank.
    EXPECT_EQ(ltw->topLevelItem(0)->text(0), QStringLiteral(" "));
    q::fijaTag(cant, QStringLiteral("Consumo;.Otro"));
    // Once no control matches any column, mode 0 adds no row at all.
    prdGrabaLTW(0, 0);
    EXPECT_EQ(ltw->topLevelItemCount(), 1);
    // A combo whose code is not among the cell's: no selection.
    auto* combo = v.combo(QStringLiteral("Consumo;.Cantidad"), {QStringLiteral("1 - Uno")}, 0);
    estado().gItemActual = 0;
    prdCargaDesdeLTW();
    // The Cantidad cell holds 3 and the combo has only code 1, so nothing is selected.
    EXPECT_EQ(combo->currentIndex(), -1);
    estado().gItemActual = 5;
    // An item index past the last row raises vb::Error.
    EXPECT_THROW(prdCargaDesdeLTW(), vb::Error);
}

TEST_F(ListaForm, ValorLtwFindsTheColumnByHeaderIgnoringCase)
{
    VentanaPrueba v;
    auto* ltw = v.lista();
    ltw->addColumn(QStringLiteral("Orden"));
    ltw->addColumn(QStringLiteral("Importe"));
    ltw->addItem({QStringLiteral("12"), QStringLiteral("3.50")});
    // Rows are counted from 1 and the header is matched without case. An unknown header or row
    // gives the integer 0, not an empty text.
    EXPECT_EQ(fncValorLtw(QStringLiteral("importe"), 1), QVariant(QStringLiteral("3.50")));
    EXPECT_EQ(fncValorLtw(QStringLiteral("Orden"), 1), QVariant(QStringLiteral("12")));
    EXPECT_EQ(fncValorLtw(QStringLiteral("Otra"), 1), QVariant(0));
    EXPECT_EQ(fncValorLtw(QStringLiteral("Orden"), 2), QVariant(0));
}

TEST_F(ListaForm, LtwJsonAsTheWorkedExampleAndEscaped)
{
    VentanaPrueba v;
    auto* ltw = v.lista();
    ltw->addColumn(QStringLiteral("Cod_Practica"), QStringLiteral("Consumo;Json;.Cod_Practica"));
    ltw->addColumn(QStringLiteral("Cantidad"), QStringLiteral("Consumo;Json;.Cantidad"));
    ltw->addColumn(QStringLiteral("Nro_Orden"), QStringLiteral("Consumo;.Nro_Orden"));
    ltw->addColumn(QStringLiteral("CodPracOb"), QStringLiteral("json;.CodPracOb"));
    // With no rows there is nothing to send, and the text is empty.
    EXPECT_EQ(fncLtwJson(QStringLiteral("Consumo"), QStringLiteral("Json")), QString());
    ltw->addItem({QStringLiteral("110"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("12")});
    ltw->addItem({QStringLiteral("220"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("15")});
    // The top-level pairs come from the first row's columns tagged Consumo, keyed as the headers
    // spell them. detalle holds every row's Json columns plus Row, counted from 1. CodPracOb is
    // only in detalle and Nro_Orden only at the top.
    EXPECT_EQ(fncLtwJson(QStringLiteral("Consumo"), QStringLiteral("Json")),
              QStringLiteral(
                  R"({"Cod_Practica":"110","Cantidad":"1","Nro_Orden":"0","detalle":[{"Cod_Practica":"110",)"
                  R"("Cantidad":"1","CodPracOb":"12","Row":"1"},{"Cod_Practica":"220","Cantidad":"2",)"
                  R"("CodPracOb":"15","Row":"2"}]})"));
    // A header table that no column has gives only the detalle array.
    EXPECT_EQ(fncLtwJson(QStringLiteral("Nada"), QStringLiteral("json")).left(12),
              QStringLiteral(R"({"detalle":[)"));
    // A detail table that no column has gives an empty text, even though header pairs exist.
    EXPECT_EQ(fncLtwJson(QStringLiteral("Consumo"), QStringLiteral("Nada")), QString());

    ltw->topLevelItem(1)->setText(3, QStringLiteral("a\"b\\c\nd"));
    const QString j = fncLtwJson(QStringLiteral("Consumo"), QStringLiteral("Json"));
    EXPECT_TRUE(j.contains(QStringLiteral(R"("CodPracOb":"a\"b\\c\nd")"))) << j.toStdString();
}

TEST_F(ListaForm, RellenaAndColumnWidths)
{
    // Shorter values are left-padded with the fill and longer ones come back whole; with no fill
    // argument blanks are used.
    EXPECT_EQ(fncRellena(42, 5, QStringLiteral("0")), QStringLiteral("00042"));
    EXPECT_EQ(fncRellena(123456, 5, QStringLiteral("0")), QStringLiteral("123456"));
    EXPECT_EQ(fncRellena(QStringLiteral(" "), 5, QStringLiteral(" 0")), QStringLiteral("00000"));
    EXPECT_EQ(fncRellena(QStringLiteral("7"), 3), QStringLiteral("  7"));

    VentanaPrueba v;
    auto* ltw = v.lista();
    ltw->addColumn(QStringLiteral("A"), {}, 40);
    ltw->addColumn(QStringLiteral("Encabezado largo"), {}, 40);
    ltw->addItem({QStringLiteral("un texto bastante largo"), QStringLiteral("x")});
    // Columns count from 1. Numbers 0 and 3 name neither column and change nothing, while 1 sets
    // the first.
    prdAnchoColLTW(0, 300);
    prdAnchoColLTW(3, 300);
    EXPECT_EQ(ltw->columnWidth(0), 40);
    prdAnchoColLTW(1, 300);
    EXPECT_EQ(ltw->columnWidth(0), 300);
    // -2 sizes each column to at least its header text.
    prdAjustaLTW(-2);
    EXPECT_GT(ltw->columnWidth(1),
              ltw->header()->fontMetrics().horizontalAdvance(QStringLiteral("Encabezado")));
    ltw->setView(ListView::lvwList);
    // In list view the width argument is not applied to column 0.
    prdAjustaLTW(10);
    EXPECT_NE(ltw->columnWidth(0), 10);
}

TEST_F(ListaForm, ClearEmptiesTheFormAndUnloadsMarkedArrayMembers)
{
    VentanaPrueba v;
    auto* sinTag = v.texto(QString(), QStringLiteral("x"));
    auto* os = v.combo(QString(), {QStringLiteral("1 - A")}, 0);
    auto* lbl = v.etiqueta(QString(), QStringLiteral("fija"));
    auto* lblTag = v.etiqueta(QStringLiteral("con;Discapacidad"), QStringLiteral("borra"));
    auto* chk = v.check(QStringLiteral("Consumo;.FacturadoSN"), Qt::Checked);
    auto ops = v.opciones(QStringLiteral("Consumo;.TipoConsumo"), 3, 2);
    auto* ltw = v.lista();
    ltw->addColumn(QStringLiteral("A"));
    ltw->addItem({QStringLiteral("1")});
    auto marcados = v.opciones(QStringLiteral("X;!.Y"), 3, 0);
    const QSize antes = v.ventana->size();
    // Twelve controls are made here, so the 10 left afterwards are those less the two marked
    // members.
    prdLimpiaControles();
    EXPECT_EQ(sinTag->text(), QString());
    // The untagged combo keeps its selection and the untagged label its text, while the tagged
    // label is emptied.
    EXPECT_EQ(os->currentIndex(), 0);
    EXPECT_EQ(lbl->text(), QStringLiteral("fija"));
    EXPECT_EQ(lblTag->text(), QString());
    EXPECT_EQ(chk->checkState(), Qt::Unchecked);
    // The option group goes back to its first button.
    EXPECT_TRUE(ops[0]->isChecked());
    EXPECT_EQ(ltw->topLevelItemCount(), 0);
    EXPECT_EQ(v.reg.cantidad(), 10); // the two members above 0 are unloaded
    // Unloading members does not resize the window.
    EXPECT_EQ(v.ventana->size(), antes);
}

TEST_F(ListaForm, CopyingARowIntoTheFormLetsNoOtherEventIn)
{
    VentanaPrueba v;
    auto* ltw = v.lista();
    ltw->addColumn(QStringLiteral("Uno"), QStringLiteral("Consumo;.Uno"));
    ltw->addColumn(QStringLiteral("Dos"), QStringLiteral("Consumo;.Dos"));
    ltw->addItem({QStringLiteral("a"), QStringLiteral("b")});
    auto* uno = v.texto(QStringLiteral("Consumo;.Uno"));
    auto* dos = v.texto(QStringLiteral("Consumo;.Dos"));
    bool corrio = false;
    // If the queued call ran during the copy, it would overwrite gItemActual.
    QMetaObject::invokeMethod(
        v.ventana.get(),
        [&] {
            corrio = true;
            estado().gItemActual = 99;
        },
        Qt::QueuedConnection);
    estado().gItemActual = 0;
    prdCargaDesdeLTW();
    // prdCargaDesdeLTW processes no pending events, so the queued call has not run and both cells
    // come from row 0.
    EXPECT_FALSE(corrio);
    EXPECT_EQ(uno->text(), QStringLiteral("a"));
    EXPECT_EQ(dos->text(), QStringLiteral("b"));
    // The call runs once events are processed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(corrio);
}
