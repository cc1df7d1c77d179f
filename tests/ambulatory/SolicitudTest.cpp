// The submission's decisions without the window: the order state from the lines and insurer 23's
// request (professional type, practice fragment, form body).
#include "ambulatory/Solicitud.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace q;

TEST(EstadoOrden, TheLinesAloneDecideAndTheMaximumRunsOnlyWhenNoLineGoesToAudit)
{
    // Counts how many times the maximum rule is called. Each case resets it, so every row checks
    // its own calls.
    int consultas = 0;
    // A rule that always returns 9 (over the maximum). Calling it anywhere a case expects no call
    // would show up in consultas.
    const std::function<int()> excede = [&] {
        ++consultas;
        return 9;
    };
    const std::function<int()> admite = [&] {
        ++consultas;
        return 0;
    };
    // One row per case: line states, whether the order is reopened, the maximum rule to pass, the
    // expected order state and the expected number of rule calls.
    struct Caso {
        std::vector<int> estados;
        bool modifica;
        const std::function<int()>* regla;
        int esperado;
        int consultasEsperadas;
    };
    // An empty std::function. Calling it would throw std::bad_function_call, so its rows pass only
    // if fncEstadoOrden never calls an empty rule.
    const std::function<int()> sinLimite;
    const Caso casos[] = {
        {{0, 9, 0}, false, &excede, 9, 0},  // a line for audit: the maximum is not asked
        {{0, 0, 0}, false, &sinLimite, 0, 0},
        {{0, 0, 0}, false, &admite, 0, 1},
        {{0, 0, 0, 0, 0}, false, &excede, 9, 1},
        {{0, 0}, true, &admite, 9, 0},      // a reopened order always goes back to audit
        {{1, 0}, false, &sinLimite, 0, 0},  // states 0 and 1 authorise
    };
    for (const Caso& c : casos) {
        consultas = 0;
        // The rule is passed by value, so the lambdas still see consultas by reference through
        // their captures.
        EXPECT_EQ(fncEstadoOrden(c.estados, c.modifica, *c.regla), c.esperado);
        EXPECT_EQ(consultas, c.consultasEsperadas);
    }
}

TEST(SolicitudOnLine, ProfessionalTypeFromTheRegistration)
{
    struct Caso {
        const char* registro;
        const char* matricula;
        const char* tipo;
    };
    // Trace of the first row: "6012345" starts with 6, which gives type "2". The rest, "012345",
    // keeps no leading zero, giving "12345". In the same way "2000001" gives "1".
    const Caso casos[] = {
        {"6012345", "12345", "2"}, {"3123456", "123456", "4"}, {"2000001", "1", "5"},
        {"9100200", "100200", "6"}, {"7654321", "654321", "7"}, {"5111111", "111111", "8"},
        {"4123456", "4123456", "2"}, // any other first character: the whole registration
        {"123456", "123456", ""},    // six characters or fewer: no type
        {"  6012345 ", "12345", "2"}, {"", "", ""},
    };
    for (const Caso& c : casos) {
        const MatriculaProfesional m = fncTipoProfesional(QString::fromLatin1(c.registro));
        EXPECT_EQ(m.matri_prof, QString::fromLatin1(c.matricula)) << c.registro;
        EXPECT_EQ(m.tipo_prof, QString::fromLatin1(c.tipo)) << c.registro;
    }
}

TEST(SolicitudOnLine, BodyKeysInOrderWithOneGroupPerLine)
{
    SolicitudOnLine s;
    s.fecha = QDate(2024, 5, 15);
    s.cuitPrestador = QStringLiteral("30712345679");
    s.matricula = QStringLiteral("6012345");
    s.apeyomProf = QStringLiteral("GARCIA ALBERTO");
    s.nroAfil = QStringLiteral(" 28100001 ");
    // Each line is {code, description, quantity}. Spaces around the description and the quantity
    // are trimmed in the body, as with nro_afil.
    s.practicas = {{QStringLiteral("OB420101"), QStringLiteral(" CONSULTA MEDICA "), QStringLiteral(" 1 ")},
                   {QStringLiteral("OB660101"), QStringLiteral("HEMOGRAMA & <CONTROL>"), QStringLiteral("2")}};

    const QString cuerpo = cuerpoSolicitudOnLine(s);
    QStringList claves;
    // Splitting the raw body on '&' gives seven keys only if values are percent-encoded. Otherwise
    // the description's "&" would add a spurious key.
    for (const QString& par : cuerpo.split(u'&'))
        claves << par.section(u'=', 0, 0);
    EXPECT_EQ(claves, QStringList({"fecha_pres", "cuil_prestador", "matri_prof", "tipo_prof", "apeyom_prof", "nro_afil",
                                   "det_practicas"}));

    const QUrlQuery q(cuerpo);
    // FullyDecoded undoes the form's percent-encoding. What stays is the fragment's own XML
    // escaping.
    auto valor = [&](const char* clave) { return q.queryItemValue(QString::fromLatin1(clave), QUrl::FullyDecoded); };
    EXPECT_EQ(valor("fecha_pres"), QStringLiteral("20240515"));
    EXPECT_EQ(valor("cuil_prestador"), QStringLiteral("30712345679"));
    EXPECT_EQ(valor("matri_prof"), QStringLiteral("12345"));
    EXPECT_EQ(valor("tipo_prof"), QStringLiteral("2"));
    EXPECT_EQ(valor("apeyom_prof"), QStringLiteral("GARCIA ALBERTO"));
    EXPECT_EQ(valor("nro_afil"), QStringLiteral("28100001"));
    // A description's "&" and "<" neither split the form nor break the fragment's markup.
    EXPECT_EQ(valor("det_practicas"),
              QStringLiteral("<PR1><PR1.1>1</PR1.1><PR1.2/><PR1.3><PR1.3.1>OB420101</PR1.3.1><PR1.3.2>CONSULTA MEDICA"
                             "</PR1.3.2><PR1.3.3>1</PR1.3.3><PR1.3.4/></PR1.3><PR1.4/><PR1.5>20240515</PR1.5></PR1>"
                             "<AUT><AUT.1/><AUT.2/><AUT.3/><AUT.4/><AUT.5/><AUT.6/><AUT.7/><AUT.8>1</AUT.8></AUT>"
                             "<PR1><PR1.1>1</PR1.1><PR1.2/><PR1.3><PR1.3.1>OB660101</PR1.3.1><PR1.3.2>HEMOGRAMA &amp; "
                             "&lt;CONTROL&gt;</PR1.3.2><PR1.3.3>1</PR1.3.3><PR1.3.4/></PR1.3><PR1.4/><PR1.5>20240515"
                             "</PR1.5></PR1><AUT><AUT.1/><AUT.2/><AUT.3/><AUT.4/><AUT.5/><AUT.6/><AUT.7/><AUT.8>2"
                             "</AUT.8></AUT>"));
}
