/*
 * Checks prdCargaRegistro and fncGrabaRegistro against the demo table TTiposAdo through both
 * access paths. The window Tag gives the table and id, and each control's Tag gives its column.
 * fncGrabaRegistro returns -1 on success or another code on failure, such as a control's index,
 * and names the field in gErrTexto2. The tests load, save and reload every conversion family. They
 * also cover a multi-line box, a length-limited date box, the change check that decides which
 * columns are written, and a load that stops on an unknown column.
 */
#include "VentanaPrueba.h"
#include "binding/Lista.h"
#include "binding/Registro.h"
#include "platform/desktop/LargoMaximo.h"
#include "support/BaseDemo.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace q;

namespace {

// Name of the demo connection used for the window's rows and for celda.
const QString kOS = QStringLiteral("bdOS40");

// A window bound to TTiposAdo with one control per conversion family, in a fixed order.
struct VentanaTipos : VentanaPrueba {
    // Boxes for the column families that load and save as text, each bound to the TTiposAdo column
    // of its name.
    QLineEdit *small, *entero, *real, *flt, *money, *fecha, *byte, *numeric, *varchar, *chr, *nvarchar;
    // Items are "code - description"; CCombo stores a number, CComboTxt a letter.
    QComboBox *cbo, *comboTxt;
    QListWidget* lista;
    std::vector<QRadioButton*> opcion;
    QCheckBox *chk, *chkBit;
    QLabel* libre;

    explicit VentanaTipos(const QString& tag) : VentanaPrueba(tag)
    {
        auto t = [](const char* c) { return QStringLiteral("TTiposAdo;.") + QString::fromLatin1(c); };
        small = texto(t("CSmall"));
        entero = texto(t("CEntero"));
        real = texto(t("CReal"));
        flt = texto(t("CFloat"));
        money = texto(t("CMoney"));
        fecha = texto(t("CFecha"));
        byte = texto(t("CByte"));
        numeric = texto(t("CNumeric"));
        varchar = texto(t("CVarchar"));
        chr = texto(t("CChar"));
        nvarchar = texto(t("CNVarchar"));
        cbo = this->combo(t("CCombo"),
                          {QStringLiteral("1 - Uno"), QStringLiteral("2 - Dos"), QStringLiteral("3 - Tres")});
        comboTxt =
            this->combo(t("CComboTxt"), {QStringLiteral("A - Letra A"), QStringLiteral("B - Letra B")});
        lista = listaBox(t("CLista"),
                         {QStringLiteral("1 - L1"), QStringLiteral("3 - L3"), QStringLiteral("5 - L5")});
        // Three buttons for COpcion; the stored value is the index of the chosen one.
        opcion = opciones(t("COpcion"), 3);
        chk = this->check(t("CCheck"));
        // Tagged, but with a part that names no TTiposAdo column.
        libre = etiqueta(QStringLiteral("con;Discapacidad"), QStringLiteral("queda"));
        chkBit = this->check(t("CBit"));
    }
};

class RegistroDb : public testsupport::ConBaseDemoEnAmbos {
protected:
    void SetUp() override { estado().gConexion = base.conexion(kOS); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    // Reads one column of row id straight from the database, so what a save wrote is checked
    // without the window.
    QVariant celda(const char* campo, int id = 1)
    {
        return base.valor(kOS, QStringLiteral("SELECT %1 FROM TTiposAdo WHERE TTiposAdo_ID = %2")
                                   .arg(QString::fromLatin1(campo))
                                   .arg(id));
    }
};

} // namespace

EN_AMBOS_ACCESOS(RegistroDb);

TEST_P(RegistroDb, LoadsEveryFamilyFromTheWindowsRow)
{
    // Tag TTiposAdo;1: with empty arguments the load uses that table and id 1.
    VentanaTipos v(QStringLiteral("TTiposAdo;1"));
    prdCargaRegistro(QString(), QString(), 0, QString());
    EXPECT_EQ(estado().gErrNro2, 0) << estado().gErrTexto2.toStdString();
    EXPECT_EQ(estado().gErrNro, 0) << estado().gErrTexto.toStdString();
    EXPECT_EQ(v.small->text(), QStringLiteral("12"));
    EXPECT_EQ(v.entero->text(), QStringLiteral("123456"));
    EXPECT_EQ(v.real->text(), QStringLiteral("1.5"));
    EXPECT_EQ(v.flt->text(), QStringLiteral("2.25"));
    // A loaded money value shows "10.5", unlike the list's two decimals, and dates show as
    // day/month/year.
    EXPECT_EQ(v.money->text(), QStringLiteral("10.5"));
    EXPECT_EQ(v.fecha->text(), QStringLiteral("31/01/2024"));
    EXPECT_EQ(v.byte->text(), QStringLiteral("200"));
    EXPECT_EQ(v.numeric->text(), QStringLiteral("12.34"));
    EXPECT_EQ(v.varchar->text(), QStringLiteral("uno"));
    // Stored codes 2, B and 3 each select index 1; COpcion selects button 2.
    EXPECT_EQ(v.cbo->currentIndex(), 1);
    EXPECT_EQ(v.comboTxt->currentIndex(), 1);
    EXPECT_EQ(v.lista->currentRow(), 1);
    EXPECT_TRUE(v.opcion[2]->isChecked());
    EXPECT_EQ(v.chk->checkState(), Qt::Checked);
    EXPECT_EQ(v.chkBit->checkState(), Qt::Checked);

    // Row 2 is Null but for CSmall: boxes keep their text, the selections stay.
    v.libre->setText(QStringLiteral("queda"));
    // Explicit table, key column and numeric key load row 2 instead of the window's row.
    prdCargaRegistro(QStringLiteral("TTiposAdo"), QStringLiteral("TTiposAdo_ID"), 2, QString());
    EXPECT_EQ(v.small->text(), QStringLiteral("5"));
    EXPECT_EQ(v.entero->text(), QStringLiteral("123456"));
    EXPECT_EQ(v.fecha->text(), QStringLiteral("31/01/2024")); // a Null datetime leaves the box too
    EXPECT_EQ(v.cbo->currentIndex(), 1);
    // A Null check column unchecks the box, while text boxes and combos keep what they showed.
    EXPECT_EQ(v.chk->checkState(), Qt::Unchecked);

    // A text key is bound, so a quote in it finds nothing and breaks nothing.
    prdCargaRegistro(QStringLiteral("TTiposAdo"), QStringLiteral("CVarchar"), 0,
                     QStringLiteral("x' OR '1'='1"));
    EXPECT_EQ(estado().gErrNro2, 0);
    EXPECT_EQ(v.small->text(), QStringLiteral("5"));
    prdCargaRegistro(QStringLiteral("TTiposAdo"), QStringLiteral("CVarchar"), 0, QStringLiteral("uno"));
    // The row whose CVarchar is uno is id 1, so CSmall goes back to 12.
    EXPECT_EQ(v.small->text(), QStringLiteral("12"));
}

TEST_P(RegistroDb, RoundTripConvertsEachFamilyAsTheTableSays)
{
    VentanaTipos v(QStringLiteral("TTiposAdo;1"));
    prdCargaRegistro(QString(), QString(), 0, QString());
    // These inputs show each conversion in the expectations below. " 7x" reads as 7, an empty
    // integer as 0, "1 e3x" as 1000, and "3.5" in a byte column rounds to 4.
    v.small->setText(QStringLiteral(" 7x"));
    v.entero->clear();
    v.real->setText(QStringLiteral("2.5"));
    v.flt->setText(QStringLiteral("1 e3x"));
    v.money->setText(QStringLiteral("1234.565"));
    v.fecha->clear();
    v.byte->setText(QStringLiteral("3.5"));
    v.numeric->setText(QStringLiteral("7.25"));
    v.varchar->setText(QStringLiteral("  dos  "));
    v.chr->clear();
    v.nvarchar->setText(QStringLiteral("  nv2 "));
    v.cbo->setCurrentIndex(2);
    v.comboTxt->setCurrentIndex(0);
    v.lista->setCurrentRow(2);
    v.opcion[0]->setChecked(true);
    v.chk->setCheckState(Qt::Unchecked);
    v.chkBit->setCheckState(Qt::Unchecked);

    // Set first to show that a successful save clears the second error number.
    estado().gErrNro2 = 99;
    ASSERT_EQ(fncGrabaRegistro(QString(), 0), -1) << estado().gErrTexto2.toStdString();
    EXPECT_EQ(estado().gErrNro2, 0);
    // gIdGrabado holds the id of the saved row.
    EXPECT_EQ(estado().gIdGrabado.toInt(), 1);
    EXPECT_EQ(estado().gPosTag, 10);

    EXPECT_EQ(celda("CSmall").toInt(), 7);
    EXPECT_EQ(celda("CEntero").toInt(), 0);
    EXPECT_DOUBLE_EQ(celda("CReal").toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(celda("CFloat").toDouble(), 1000);
    EXPECT_DOUBLE_EQ(celda("CMoney").toDouble(), 1234.565);
    EXPECT_TRUE(celda("CFecha").isNull());
    EXPECT_EQ(celda("CByte").toInt(), 4);
    EXPECT_DOUBLE_EQ(celda("CNumeric").toDouble(), 7.25);
    // varchar loses its outer blanks, an emptied char column stores one blank, and nvarchar is
    // stored untrimmed.
    EXPECT_EQ(celda("CVarchar").toString(), QStringLiteral("dos"));
    EXPECT_EQ(celda("CChar").toString(), QStringLiteral(" "));
    EXPECT_EQ(celda("CNVarchar").toString(), QStringLiteral("  nv2 "));
    // Combos and the list store the code of their selection (3, A, 5). The option group stores its
    // index and unchecked boxes store 0.
    EXPECT_EQ(celda("CCombo").toInt(), 3);
    EXPECT_EQ(celda("CComboTxt").toString(), QStringLiteral("A"));
    EXPECT_EQ(celda("CLista").toInt(), 5);
    EXPECT_EQ(celda("COpcion").toInt(), 0);
    EXPECT_EQ(celda("CCheck").toInt(), 0);
    EXPECT_EQ(celda("CBit").toInt(), 0);

    // Reload after clearing: the window shows what was stored.
    prdLimpiaControles();
    EXPECT_EQ(v.small->text(), QString());
    // Clearing leaves the combos with no selection.
    EXPECT_EQ(v.cbo->currentIndex(), -1);
    EXPECT_EQ(v.libre->text(), QString()); // a tagged label is cleared
    prdCargaRegistro(QString(), QString(), 0, QString());
    EXPECT_EQ(v.small->text(), QStringLiteral("7"));
    EXPECT_EQ(v.varchar->text(), QStringLiteral("dos"));
    EXPECT_EQ(v.cbo->currentIndex(), 2);
    EXPECT_EQ(v.comboTxt->currentIndex(), 0);
    EXPECT_EQ(v.lista->currentRow(), 2);
    EXPECT_TRUE(v.opcion[0]->isChecked());
    EXPECT_EQ(v.flt->text(), QStringLiteral("1000"));
    EXPECT_EQ(v.chkBit->checkState(), Qt::Unchecked);

    // A new row (id 0) takes the key the database gives it.
    fijaTag(v.ventana.get(), QStringLiteral("TTiposAdo;abc"));
    v.fecha->setText(QStringLiteral("15/03/2024 10:20:30"));
    ASSERT_EQ(fncGrabaRegistro(QString(), 0), -1) << estado().gErrTexto2.toStdString();
    const int nuevo = estado().gIdGrabado.toInt();
    // Ids 1 and 2 exist, so the new key is above 2.
    EXPECT_GT(nuevo, 2);
    // The date and time typed as day/month/year is stored as text beginning 2024-03-15 10:20:30.
    EXPECT_EQ(celda("CFecha", nuevo).toString().left(19), QStringLiteral("2024-03-15 10:20:30"));
}

TEST_P(RegistroDb, AMultiLineBoxTakesPartInEveryBindingLikeATextBox)
{
    VentanaPrueba v(QStringLiteral("TTiposAdo;1"));
    auto* small = v.texto(QStringLiteral("TTiposAdo;.CSmall"));
    // The multi-line box is bound to the nvarchar column.
    auto* obs = v.multilinea(QStringLiteral("TTiposAdo;.CNVarchar"));
    auto* ltw = v.lista();

    prdCargaRegistro(QString(), QString(), 0, QString());
    EXPECT_EQ(obs->toPlainText(), QStringLiteral("nv"));

    obs->setPlainText(QStringLiteral("dos\nlineas"));
    ASSERT_EQ(fncGrabaRegistro(QString(), 0), -1) << estado().gErrTexto2.toStdString();
    EXPECT_EQ(celda("CNVarchar").toString(), QStringLiteral("dos\nlineas"));
    // The default JSON table is the window's, keys are upper-cased, and the line break is escaped
    // as \n.
    EXPECT_EQ(fncFormJson(QString(), 0), QStringLiteral(R"({"CSMALL":"12","CNVARCHAR":"dos\nlineas"})"));

    // Row exchange: the box fills its column and is filled back from it.
    const QString sql = QStringLiteral("SELECT TTiposAdo_ID, CNVarchar FROM NORQ.TTiposAdo WHERE 1 = 0");
    // The query returns nothing, so mode 4 only builds columns, tagging CNVarchar from the box.
    prdLlenaLTW(sql, 4, QStringLiteral("TTiposAdo"));
    ASSERT_EQ(ltw->columnTag(1), QStringLiteral("TTiposAdo;.CNVarchar"));
    // Mode 0 adds a row with the box's text in its column.
    prdGrabaLTW(0, 0);
    ASSERT_EQ(ltw->topLevelItemCount(), 1);
    EXPECT_EQ(ltw->topLevelItem(0)->text(1), QStringLiteral("dos\nlineas"));

    prdLimpiaControles(); // empties the list too
    EXPECT_EQ(obs->toPlainText(), QString());
    EXPECT_EQ(small->text(), QString());

    ltw->addItem({QStringLiteral("1"), QStringLiteral("de la fila")});
    estado().gItemActual = 0;
    prdCargaDesdeLTW();
    EXPECT_EQ(obs->toPlainText(), QStringLiteral("de la fila"));
}

TEST_P(RegistroDb, ALimitedBoxKeepsTheDateAndTimeCodePutsInIt)
{
    // A box limited to ten characters for typing (a date box) shows a loaded date and time whole,
    // and a later save writes it back unchanged.
    base.ejecutar(
        kOS, QStringLiteral("UPDATE TTiposAdo SET CFecha = '2024-01-31 10:20:30' WHERE TTiposAdo_ID = 1"));
    VentanaPrueba v(QStringLiteral("TTiposAdo;1"));
    auto* fecha = v.texto(QStringLiteral("TTiposAdo;.CFecha"));
    desktop::fijaLargoMaximo(fecha, 10);
    prdCargaRegistro(QString(), QString(), 0, QString());
    // The loaded value is 19 characters, more than the limit, and is shown whole.
    EXPECT_EQ(fecha->text(), QStringLiteral("31/01/2024 10:20:30"));
    ASSERT_EQ(fncGrabaRegistro(QString(), 0), -1) << estado().gErrTexto2.toStdString();
    // The save writes the same date and time back, seconds included.
    EXPECT_EQ(celda("CFecha").toString().left(19), QStringLiteral("2024-01-31 10:20:30"));
}

// A box left as its row loaded it leaves its column alone; once the window has stored another text
// in it, turning the box back to the loaded text is a change like any other and is stored.
TEST_P(RegistroDb, ABoxTurnedBackToItsLoadedTextAfterAStoreIsStoredAgain)
{
    VentanaPrueba v(QStringLiteral("TTiposAdo;1"));
    auto* varchar = v.texto(QStringLiteral("TTiposAdo;.CVarchar"));
    prdCargaRegistro(QString(), QString(), 0, QString());
    // The text as loaded, used later to turn the box back.
    const QString cargado = varchar->text();
    ASSERT_FALSE(cargado.isEmpty());

    varchar->setText(QStringLiteral("otro"));
    // A changed box is stored.
    ASSERT_EQ(fncGrabaRegistro(QString(), 0), -1) << estado().gErrTexto2.toStdString();
    EXPECT_EQ(celda("CVarchar").toString(), QStringLiteral("otro"));

    varchar->setText(cargado);
    // Were the change still compared with the first loaded text, this save would skip the column
    // and otro would remain.
    ASSERT_EQ(fncGrabaRegistro(QString(), 0), -1) << estado().gErrTexto2.toStdString();
    EXPECT_EQ(celda("CVarchar").toString(), cargado);
}

TEST_P(RegistroDb, SavingFailuresAndTheirResults)
{
    // No ";" in the window Tag: nothing done.
    {
        VentanaPrueba v(QStringLiteral("TTiposAdo"));
        v.texto(QStringLiteral("TTiposAdo;.CSmall"), QStringLiteral("1"));
        estado().gErrNro2 = 7;
        EXPECT_EQ(fncGrabaRegistro(QString(), 0), 0);
        EXPECT_EQ(estado().gErrNro2, 7);
    }
    // The row cannot be opened: 2, ErrorAcceso says why, ErrorProceso untouched.
    {
        VentanaPrueba v(QStringLiteral("NoHayTabla;0"));
        v.texto(QStringLiteral("NoHayTabla;.Algo"), QStringLiteral("1"));
        estado().gErrNro2 = 0;
        estado().gIdGrabado = 5;
        // 2 means the row could not be opened.
        EXPECT_EQ(fncGrabaRegistro(QString(), 0), 2);
        EXPECT_NE(estado().gErrNro, 0);
        EXPECT_EQ(estado().gErrNro2, 0);
        // A failed save clears gIdGrabado, even when it held a value before.
        EXPECT_TRUE(estado().gIdGrabado.isNull());
    }
    // A control fails: its index, " Cpo: " + FIELD + description, and nothing of the row is stored.
    {
        VentanaPrueba v(QStringLiteral("TTiposAdo;1"));
        v.texto(QStringLiteral("TTiposAdo;.CVarchar"), QStringLiteral("cambiado"));
        v.texto(QStringLiteral("Otra;.CSmall"), QStringLiteral("1"));
        v.etiqueta(QString(), QStringLiteral("sin tag"));
        // 40000 overflows CSmall. This is the fourth control made, so its index is 3; the Otra box
        // and the untagged label count too.
        v.texto(QStringLiteral("TTiposAdo;.CSmall"), QStringLiteral("40000"));
        EXPECT_EQ(fncGrabaRegistro(QString(), 0), 3);
        EXPECT_EQ(estado().gErrNro2, 6);
        EXPECT_EQ(estado().gErrTexto2, QStringLiteral(" Cpo: CSMALL Desbordamiento"));
        // CVarchar was changed before the failure, yet the row still holds uno.
        EXPECT_EQ(celda("CVarchar").toString(), QStringLiteral("uno"));
        EXPECT_TRUE(estado().gIdGrabado.isNull());
    }
    // A column the table lacks, at index 0, gives 0: the number in ErrorProceso tells it apart.
    {
        VentanaPrueba v(QStringLiteral("TTiposAdo;1"));
        v.texto(QStringLiteral("TTiposAdo;.NoHay"), QStringLiteral("1"));
        estado().gErrNro2 = 0;
        // Index 0 and the no-';' case both return 0, so only gErrNro2 tells them apart.
        EXPECT_EQ(fncGrabaRegistro(QString(), 0), 0);
        EXPECT_NE(estado().gErrNro2, 0);
        EXPECT_TRUE(estado().gErrTexto2.startsWith(QStringLiteral(" Cpo: NOHAY ")));
    }
    // An id that finds no row fails at the first bound control.
    {
        VentanaPrueba v(QStringLiteral("TTiposAdo;99"));
        v.etiqueta(QStringLiteral("Nada"));
        v.texto(QStringLiteral("TTiposAdo;.CSmall"), QStringLiteral("1"));
        // The label at index 0 is not bound, so the box at index 1 is the first to fail.
        EXPECT_EQ(fncGrabaRegistro(QString(), 0), 1);
        EXPECT_TRUE(estado().gErrTexto2.startsWith(QStringLiteral(" Cpo: CSMALL ")));
    }
    // An id that finds no row and nothing written (no option chosen): the failure at Update, -2.
    {
        VentanaPrueba v(QStringLiteral("TTiposAdo;99"));
        v.opciones(QStringLiteral("TTiposAdo;.COpcion"), 2);
        estado().gIdGrabado = 5;
        // There is nothing to write, so the failure shows at Update as -2 with number 3021.
        EXPECT_EQ(fncGrabaRegistro(QString(), 0), -2);
        EXPECT_EQ(estado().gErrNro2, 3021);
        EXPECT_TRUE(estado().gErrTexto2.startsWith(QStringLiteral(" Cpo: COPCION ")));
        EXPECT_TRUE(estado().gIdGrabado.isNull());
    }
    // A failure at Update: -2 with the last field taken.
    {
        VentanaPrueba v(QStringLiteral("Consumo;0"));
        v.texto(QStringLiteral("Consumo;.Cantidad"), QStringLiteral("2"));
        // Inserting a Consumo row with only Cantidad fails at Update, and the count below shows no
        // such row was left behind.
        EXPECT_EQ(fncGrabaRegistro(QString(), 0), -2);
        EXPECT_NE(estado().gErrNro2, 0);
        EXPECT_TRUE(estado().gErrTexto2.startsWith(QStringLiteral(" Cpo: CANTIDAD ")))
            << estado().gErrTexto2.toStdString();
        EXPECT_EQ(
            base.valor(kOS, QStringLiteral(
                                "SELECT COUNT(*) FROM Consumo WHERE Cantidad = 2 AND Nro_Orden IS NULL"))
                .toInt(),
            0);
    }
}

TEST_P(RegistroDb, ALoadThatFailsKeepsWhatItFilledAndNamesTheColumn)
{
    VentanaPrueba v(QStringLiteral("TTiposAdo;1"));
    auto* antes = v.texto(QStringLiteral("TTiposAdo;.CSmall"));
    v.texto(QStringLiteral("TTiposAdo;.NoHay"));
    auto* despues = v.texto(QStringLiteral("TTiposAdo;.CVarchar"), QStringLiteral("previo"));
    // Set to true to show that a failed load clears it.
    estado().gEncontroSN = true;
    prdCargaRegistro(QString(), QString(), 0, QString());
    // The load stops at the unknown column: CSmall before it is filled, and CVarchar after it
    // keeps previo.
    EXPECT_EQ(antes->text(), QStringLiteral("12"));
    EXPECT_EQ(despues->text(), QStringLiteral("previo"));
    EXPECT_FALSE(estado().gEncontroSN);
    EXPECT_NE(estado().gErrNro2, 0);
    // The load message spells the column as the Tag does, unlike the upper-case field names in
    // save messages.
    EXPECT_TRUE(estado().gErrTexto2.endsWith(QStringLiteral(" Campo :NoHay")));
}
