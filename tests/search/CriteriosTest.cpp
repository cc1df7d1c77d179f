/*
 * Checks the text that typed conditions turn into, comparing exact strings with their spacing.
 * fncCondicionFiltro gives the filter dialog's clause, its Spanish description and the value
 * written back. fncCriterioBusca gives a search criterion and may rewrite the value it is handed.
 * fncTextoOrden gives sort text and, optionally, its keys.
 */
#include "search/Criterios.h"
#include "platform/vb/Error.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace q;

TEST(Criterios, FilterClausesAndDescriptionsAsTheDialogBuildsThem)
{
    // Each row holds a column kind, field, operator, typed value and link, plus the expected
    // clause and description; link 0 ends the chain, 1 appends or/o and 2 appends and/y.
    struct Caso {
        ClaseColumna clase;
        const char* campo;
        const char* op;
        const char* valor;
        int enlace;
        const char* clausula;
        const char* descripcion;
    };
    // On text, = becomes a Like with a trailing % and other operators quote the value; a linked
    // money value is wrapped in ccur(format(...)); a date becomes #yyyy/mm/dd# or, with time, a
    // quoted string; an unreadable date gives an empty clause.
    const Caso casos[] = {
        {ClaseColumna::Texto, "Apellido", "=", "PER", 0, " Apellido Like 'PER%' ", " Apellido = PER   "},
        {ClaseColumna::Otra, "Edad", ">", "30", 2, " Edad > 30 and", " Edad > 30 y "},
        {ClaseColumna::Texto, "Sexo", "<>", "F", 0, " Sexo <> 'F'  ", " Sexo <> F   "},
        {ClaseColumna::Moneda, "Importe", ">=", "100", 2, " ccur(format(Importe, '0.00')) >= 100 and", " Importe >= 100 y "},
        {ClaseColumna::Moneda, "Importe", ">=", "100", 0, " Importe>= 100  ", " Importe >= 100   "},
        {ClaseColumna::Fecha, "Fecha", "=", "05/01/2024", 0, " Fecha = #2024/01/05#  ", " Fecha = 05/01/2024   "},
        {ClaseColumna::FechaHora, "Fecha", "=", "05/01/2024", 0, " Fecha = '05/01/2024 00:00:00'  ", " Fecha = 05/01/2024   "},
        {ClaseColumna::Fecha, "Fecha", "=", "ayer", 0, "", " Fecha = ayer   "},
        {ClaseColumna::Booleano, "Activo", "=", "falso", 0, " Activo = False  ", " Activo = falso   "},
        {ClaseColumna::Booleano, "Activo", "=", "si", 0, " Activo = True  ", " Activo = si   "},
        // Linked too, a yes/no value goes through the boolean rule (the description keeps it as typed):
        // written as typed it would add conditions of its own.
        {ClaseColumna::Booleano, "Activo", "=", "falso", 1, " Activo = False or", " Activo = falso o "},
        {ClaseColumna::Booleano, "Activo", "=", "1 or Edad > 0", 2, " Activo = True and", " Activo = 1 or Edad > 0 y "},
        {ClaseColumna::Otra, "Edad", "=", "", 0, " Edad  = Null  ", " Edad  Es Nulo  "},
        {ClaseColumna::Otra, "Edad", "<", " NULO ", 0, " Edad  <> Null  ", " Edad  No Nulo  "},
        {ClaseColumna::Otra, "Edad", "=", "nulo", 2, " Edad  Is Null and", " Edad  Es Nulo  y "},
        // A quote stays inside the quoted text.
        {ClaseColumna::Texto, "Apellido", "=", "O'BRIEN", 0, " Apellido Like 'O''BRIEN%' ", " Apellido = O'BRIEN   "},
    };
    for (const Caso& c : casos) {
        const CondicionFiltro r = fncCondicionFiltro(c.clase, QString::fromUtf8(c.campo), QString::fromUtf8(c.campo),
                                                     QString::fromUtf8(c.op), QString::fromUtf8(c.valor), c.enlace);
        // The message carries field and value, so a failing row can be found in the table.
        EXPECT_EQ(r.clausula, QString::fromUtf8(c.clausula)) << c.campo << ' ' << c.valor;
        EXPECT_EQ(r.descripcion, QString::fromUtf8(c.descripcion)) << c.campo << ' ' << c.valor;
    }
    EXPECT_EQ(fncCondicionFiltro(ClaseColumna::Booleano, "A", "A", "=", "falso", 0).valor, QStringLiteral("False"));
    // Only the final condition rewrites the value box.
    EXPECT_EQ(fncCondicionFiltro(ClaseColumna::Booleano, "A", "A", "=", "falso", 1).valor, QStringLiteral("falso"));
}

// A number or money column's value is written unquoted: anything but a number is refused (type
// mismatch), whether it ends the chain or is linked, in the filter and in the search criterion.
TEST(Criterios, NumberColumnsTakeOnlyNumbers)
{
    // Every bad value is tried at each link and in the search criterion, for both unquoted kinds.
    for (const ClaseColumna clase : {ClaseColumna::Otra, ClaseColumna::Moneda}) {
        for (const char* valor : {"1 or Edad > 0", "30 and Apellido Like 'A%'", "abc", "1)"}) {
            for (int enlace : {0, 1, 2}) {
                try {
                    fncCondicionFiltro(clase, "Edad", "Edad", "=", QString::fromUtf8(valor), enlace);
                    ADD_FAILURE() << valor << " taken, link " << enlace;
                } catch (const vb::Error& e) {
                    EXPECT_EQ(e.number(), vb::errTypeMismatch);
                }
            }
            QString v = QString::fromUtf8(valor);
            // fncCriterioBusca takes the value by reference, hence the named copy v.
            EXPECT_THROW(fncCriterioBusca(clase, "Edad", "=", v), vb::Error) << valor;
        }
        // A negative decimal passes; the money criterion has no space before the operator.
        QString v = QStringLiteral("-12.5");
        EXPECT_EQ(fncCriterioBusca(clase, "Edad", ">", v).trimmed(), clase == ClaseColumna::Otra
                                                                          ? QStringLiteral("Edad > -12.5")
                                                                          : QStringLiteral("Edad> -12.5"));
    }
}

TEST(Criterios, SearchCriteriaAndSortText)
{
    QString v = QStringLiteral("GAR");
    EXPECT_EQ(fncCriterioBusca(ClaseColumna::Texto, "Apellido", "=", v), QStringLiteral(" Apellido Like 'GAR%' "));
    // v is set again before each call because the call may rewrite it, as FALSO becoming False
    // shows below.
    v = QStringLiteral("GAR");
    // Only = gets the Like with %; > compares against the quoted text as typed.
    EXPECT_EQ(fncCriterioBusca(ClaseColumna::Texto, "Apellido", ">", v), QStringLiteral(" Apellido > 'GAR'  "));
    v = QStringLiteral(" nulo ");
    EXPECT_EQ(fncCriterioBusca(ClaseColumna::Otra, "Edad", "=", v), QStringLiteral(" Edad  Is Null  "));
    v = QStringLiteral("FALSO");
    EXPECT_EQ(fncCriterioBusca(ClaseColumna::Booleano, "Activo", "=", v), QStringLiteral(" Activo = False  "));
    EXPECT_EQ(v, QStringLiteral("False"));
    v = QStringLiteral("hoy no");
    // An unreadable date gives an empty criterion rather than an error.
    EXPECT_TRUE(fncCriterioBusca(ClaseColumna::Fecha, "Fecha", "=", v).isEmpty());

    QStringList claves;
    // Each pair is a column and a descending flag: desc is appended to the text and the key gets -
    // instead of +.
    EXPECT_EQ(fncTextoOrden({{"Apellido", false}, {"Edad", true}}, &claves), QStringLiteral("Apellido, Edad desc"));
    EXPECT_EQ(claves, (QStringList{QStringLiteral("+ Apellido"), QStringLiteral("- Edad")}));
    // An empty list gives empty text, and the keys list may be left out.
    EXPECT_TRUE(fncTextoOrden({}).isEmpty());
}
