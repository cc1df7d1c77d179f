/*
 * Tests the combo-box helpers on a real QComboBox whose items read "code - description".
 * fncParteCombo takes no combo and reads the state's gComboActual, which SetUp points at the
 * fixture's combo. The cases pin how each reader cuts an item, how searches match the whole code
 * or text, where a sorted combo places new entries, and that filling keeps no selection and fires
 * no change. A missing or deleted combo raises vb::Error, or for the search sets gErrNro2, instead
 * of crashing.
 */
#include "binding/Combos.h"
#include "platform/vb/Error.h"
#include "startup/Estado.h"

#include <QComboBox>
#include <gtest/gtest.h>

using namespace q;

class Combos : public ::testing::Test {
protected:
    QComboBox combo;
    void SetUp() override { estado().gComboActual = &combo; }
    // TearDown resets the state so gComboActual does not keep pointing at this fixture's combo
    // once it is destroyed.
    void TearDown() override { estado().reset(); }
    void elige(const QStringList& items, int sel)
    {
        combo.clear();
        combo.addItems(items);
        combo.setCurrentIndex(sel);
    }
};

TEST_F(Combos, ReadersCutCodeAndDescription)
{
    // Each case gives the item, the expected code and description, and the text fncParteCombo
    // returns before (false) and after (true) the cut.
    struct Caso {
        const char* item;
        const char *cod, *des, *antes, *despues;
    } casos[] = {
        {"12 - Clínica", "12", "Clínica", "12", "Clínica"},
        {"10 - Alta-Baja", "10", "Alta-Baja", "10", "Alta-Baja"},
        {"-3 - Otra", "-3", "Otra", "", "3 - Otra"},
        {"X", "", "", "0", "0"},
    };
    // With "-3 - Otra" the code readers keep "-3", but fncParteCombo cuts at the first hyphen,
    // giving "" and "3 - Otra". An item with no separator, such as "X", gives "0" for both parts.
    for (const auto& c : casos) {
        elige({QString::fromUtf8(c.item)}, 0);
        EXPECT_EQ(fncCodCombo(&combo), QString::fromUtf8(c.cod)) << c.item;
        EXPECT_EQ(fncDesCombo(&combo), QString::fromUtf8(c.des)) << c.item;
        EXPECT_EQ(fncParteCombo(false).toString(), QString::fromUtf8(c.antes)) << c.item;
        EXPECT_EQ(fncParteCombo(true).toString(), QString::fromUtf8(c.despues)) << c.item;
    }
    elige({QStringLiteral("ABCD")}, 0);
    EXPECT_EQ(fncDesCombo(&combo), QStringLiteral("CD"));
    EXPECT_THROW(fncCodCombo(&combo), vb::Error);
    // With no selection the code reads as a null string, and the part before the cut reads as "0".
    elige({QStringLiteral("1 - A")}, -1);
    EXPECT_EQ(fncCodCombo(&combo), QString());
    EXPECT_EQ(fncParteCombo(false).toString(), QStringLiteral("0"));
}

TEST_F(Combos, SearchAndSelectByWholeCodeOrText)
{
    elige({QStringLiteral("50 - X"), QStringLiteral("5 - Y"), QStringLiteral("-3 - Otra"),
           QStringLiteral("Libre")},
          -1);
    // The 9 is there to show that a successful search clears gErrNro2 to 0.
    estado().gErrNro2 = 9;
    // " 5 " finds index 1, not "50 - X": the argument is trimmed and must equal the whole code.
    EXPECT_EQ(fncBuscaCombo(&combo, QStringLiteral(" 5 "), true), 1);
    EXPECT_EQ(estado().gErrNro2, 0);
    EXPECT_EQ(fncBuscaCombo(&combo, QStringLiteral("7"), true), -1);
    // "-3" finds nothing because the search takes the code of "-3 - Otra" to be empty.
    EXPECT_EQ(fncBuscaCombo(&combo, QStringLiteral("-3"), true), -1);
    EXPECT_EQ(fncBuscaCombo(&combo, QStringLiteral(""), true), 2); // "-3 - Otra" has an empty code
    prdPosCombo(&combo, QStringLiteral("50"));
    EXPECT_EQ(combo.currentIndex(), 0);
    // An unknown code leaves the selection where it was, at 0.
    prdPosCombo(&combo, QStringLiteral("77"));
    EXPECT_EQ(combo.currentIndex(), 0);
    // prdUbicaCombo matches the whole item text after trimming the argument.
    prdUbicaCombo(&combo, QStringLiteral(" Libre "));
    EXPECT_EQ(combo.currentIndex(), 3);
}

TEST_F(Combos, SortedComboPlacesEachEntryByItsText)
{
    // Once sorting is on, agregaItem places entries by text without regard to case, so "C - Tres"
    // lands after "b - Dos".
    fijaOrdenado(&combo, true);
    for (const char* t : {"b - Dos", "a - Uno", "C - Tres"})
        agregaItem(&combo, QString::fromUtf8(t));
    EXPECT_EQ(combo.itemText(0), QStringLiteral("a - Uno"));
    EXPECT_EQ(combo.itemText(1), QStringLiteral("b - Dos"));
    EXPECT_EQ(combo.itemText(2), QStringLiteral("C - Tres"));
}

TEST_F(Combos, AFillSelectsNothingAndFiresNoChange)
{
    int cambios = 0;
    QObject::connect(&combo, &QComboBox::currentIndexChanged, [&] { ++cambios; });
    for (bool ordenado : {false, true}) {
        combo.clear();
        cambios = 0;
        fijaOrdenado(&combo, ordenado);
        agregaItem(&combo, QStringLiteral("2 - Dos"));
        agregaItem(&combo, QStringLiteral("1 - Uno"));
        EXPECT_EQ(combo.count(), 2);
        EXPECT_EQ(combo.currentIndex(), -1) << ordenado;
        EXPECT_EQ(cambios, 0) << ordenado;
    }
    // An entry added to a combo box with a selection keeps that entry selected and, going before
    // or after it, reports no change.
    combo.setCurrentIndex(1);
    // The loop above ended with sorting on, so "0 - Cero" goes first and moves "2 - Dos" from
    // index 1 to index 2.
    cambios = 0;
    for (const char* t : {"0 - Cero", "3 - Tres"}) {
        agregaItem(&combo, QString::fromUtf8(t));
        EXPECT_EQ(textoSeleccionado(&combo), QStringLiteral("2 - Dos")) << t;
        EXPECT_EQ(cambios, 0) << t;
    }
    EXPECT_EQ(combo.currentIndex(), 2);
}

TEST_F(Combos, NoComboSetIsAnErrorNotACrash)
{
    estado().gComboActual = nullptr;
    EXPECT_THROW(fncParteCombo(false), vb::Error);
    EXPECT_THROW(fncCodCombo(nullptr), vb::Error);
    EXPECT_THROW(agregaItem(nullptr, QStringLiteral("1 - A")), vb::Error);
    // The search does not throw on a null combo; it returns -1 and records error 91 in gErrNro2.
    EXPECT_EQ(fncBuscaCombo(nullptr, QStringLiteral("1"), true), -1);
    EXPECT_EQ(estado().gErrNro2, 91);
    // Positioning a null combo just returns without throwing.
    prdPosCombo(nullptr, QStringLiteral("1"));
}

// Runs without the fixture, so the test resets the state itself at its end.
TEST(CombosActual, AComboDeletedAfterBeingMadeCurrentReadsAsUnset)
{
    auto* efimero = new QComboBox;
    efimero->addItem(QStringLiteral("1 - Uno"));
    estado().gComboActual = efimero;
    delete efimero; // a control unloaded while still the current one
    // The state must notice that the combo is gone, and reading it then throws, just as it does
    // for a null pointer.
    EXPECT_THROW(fncParteCombo(false), vb::Error);
    estado().reset();
}
