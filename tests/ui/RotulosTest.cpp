#include "ui/Rotulos.h"

#include "support/Rotulos.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace {

std::string faltas(const QStringList& f)
{
    return f.join(u'|').toStdString();
}

// An 18-point heading in boxes 14 pixels high: a line of any face needs more, whatever the machine's
// fonts. The box grows from the side its alignment keeps, or, where a control or the window's edge
// stands in the way, its type is drawn narrower or smaller; either way the text fits whole.
TEST(Rotulos, AHeadingGrowsFromItsAlignedSideOrTakesSmallerTypeWhereAControlStandsInTheWay)
{
    struct Caso {
        const char* nombre;
        Qt::Alignment alineacion;
        QRect caja;
        std::vector<QRect> vecinos;
        bool crece;           // keeps its font in a larger box (else the box stays and the type shrinks)
        bool alBorde = false; // grows into the window from its edge instead of around its anchor
    };
    const Caso casos[] = {
        {"left, centred vertically", Qt::AlignLeft | Qt::AlignVCenter, {100, 100, 40, 14}, {}, true},
        {"centred", Qt::AlignCenter, {200, 100, 40, 14}, {{0, 60, 600, 20}}, true},
        {"right, top", Qt::AlignRight | Qt::AlignTop, {400, 100, 40, 14}, {}, true},
        {"left, bottom", Qt::AlignLeft | Qt::AlignBottom, {100, 100, 40, 14}, {{100, 114, 400, 20}}, true},
        {"at the window's top", Qt::AlignLeft | Qt::AlignVCenter, {100, 0, 400, 14}, {}, true, true},
        {"controls above and below",
         Qt::AlignLeft | Qt::AlignVCenter,
         {100, 100, 400, 14},
         {{100, 80, 400, 20}, {100, 114, 400, 20}},
         false},
        {"a control right after it",
         Qt::AlignLeft | Qt::AlignVCenter,
         {100, 100, 60, 40},
         {{160, 100, 300, 40}},
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QWidget ventana;
        ventana.resize(600, 300);
        for (const QRect& r : c.vecinos)
            (new QLineEdit(&ventana))->setGeometry(r);
        auto* rotulo = new QLabel(QStringLiteral("Alta de Internaciones"), &ventana);
        QFont letra = rotulo->font();
        letra.setPointSize(18);
        letra.setItalic(true);
        rotulo->setFont(letra);
        rotulo->setGeometry(c.caja);
        rotulo->setAlignment(c.alineacion);
        ventana.show();

        q::encajaRotulo(rotulo);

        const QRect caja = rotulo->geometry();
        EXPECT_EQ(faltas(testsupport::faltasDeRotulo(rotulo)), "");
        EXPECT_EQ(q::textoDibujado(rotulo), rotulo->text());
        EXPECT_EQ(rotulo->font(), letra); // the program's font stays; only what is drawn changes
        EXPECT_EQ(q::letraDibujada(rotulo) == letra, c.crece);
        if (!c.crece) {
            EXPECT_EQ(caja, c.caja);
            continue;
        }
        if (c.alBorde) {
            EXPECT_EQ(caja.top(), 0);
            continue;
        }
        // The point its alignment holds the text at (an edge, or a centre, a pixel either way).
        auto ancla = [&](const QRect& r) {
            const Qt::Alignment a = c.alineacion;
            return QPoint(a & Qt::AlignRight     ? r.right()
                          : a & Qt::AlignHCenter ? r.center().x()
                                                 : r.left(),
                          a & Qt::AlignBottom    ? r.bottom()
                          : a & Qt::AlignVCenter ? r.center().y()
                                                 : r.top());
        };
        const QPoint desvio = ancla(caja) - ancla(c.caja);
        EXPECT_LE(std::abs(desvio.x()), 1);
        EXPECT_LE(std::abs(desvio.y()), 1);
        EXPECT_TRUE(caja.contains(c.caja));
    }
}

// A value's label, framed as the windows frame them, set again and again after it is shown: each
// text is fitted from the box the window designed, never from the one grown for an earlier text, so a
// short text after a long one covers nothing; a text that no readable type holds ends in "…" with
// the whole in the tooltip, which goes back to the label's own when a text fits again.
TEST(Rotulos, AValueSetAgainAndAgainIsFittedFromItsDesignedBoxAndCutShortWithItsTooltipOnlyWhenNothingHoldsIt)
{
    q::encajaRotulosAlCambiar();
    QWidget ventana;
    ventana.resize(600, 200);
    auto* rotulo = new QLabel(&ventana);
    rotulo->setObjectName(QStringLiteral("plan"));
    rotulo->setFrameShape(QFrame::Panel);
    rotulo->setFrameShadow(QFrame::Sunken);
    rotulo->setToolTip(QStringLiteral("Plan"));
    const QRect disenada(100, 100, 60, 20);
    rotulo->setGeometry(disenada);
    auto* vecino = new QLineEdit(&ventana);
    vecino->setObjectName(QStringLiteral("vecino"));
    const QFontMetrics medida(rotulo->font());
    // Room to the right for a medium text, not for a long one.
    const int hueco = medida.horizontalAdvance(QStringLiteral("PLAN MATERNO INFANTIL")) + 40;
    vecino->setGeometry(disenada.left() + hueco, 100, 80, 20);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));

    const QString medio = QStringLiteral("PLAN MATERNO INFANTIL");
    const QString largo = QStringLiteral("PLAN MATERNO INFANTIL CON COBERTURA EXTENDIDA Y ADOLESCENCIA ") +
                          QStringLiteral("HASTA LOS DIECIOCHO AÑOS DE EDAD INCLUSIVE");
    const QString corto = QStringLiteral("PLAN A");
    struct Paso {
        const QString& texto;
        bool acortado;
    };
    const Paso pasos[] = {{medio, false}, {corto, false}, {largo, true}, {medio, false}, {largo, true}, {corto, false}};
    QRect cajaMedio, cajaLargo;
    for (int vuelta = 0; vuelta < 10; ++vuelta)
        for (const Paso& p : pasos) {
            SCOPED_TRACE(p.texto.toStdString());
            rotulo->setText(p.texto);
            QApplication::processEvents(); // the window lays out again: the filter fits the label
            EXPECT_EQ(faltas(testsupport::faltasDeRotulo(rotulo)), "");
            EXPECT_EQ(q::textoDibujado(rotulo) != p.texto, p.acortado);
            EXPECT_EQ(rotulo->toolTip(), p.acortado ? p.texto : QStringLiteral("Plan"));
            EXPECT_TRUE(rotulo->geometry().contains(disenada));
            EXPECT_FALSE(rotulo->geometry().intersects(vecino->geometry()));
            if (&p.texto == &corto) {
                EXPECT_EQ(rotulo->geometry(), disenada);
                EXPECT_EQ(q::letraDibujada(rotulo), rotulo->font());
            } else {
                // The same box for the same text, whatever came before it.
                QRect& antes = &p.texto == &medio ? cajaMedio : cajaLargo;
                if (antes.isNull())
                    antes = rotulo->geometry();
                EXPECT_EQ(rotulo->geometry(), antes);
            }
        }
    // A cut short text uses the room there is up to its neighbour.
    rotulo->setText(largo);
    QApplication::processEvents();
    EXPECT_GE(rotulo->geometry().right(), vecino->x() - 2);

    // The program moves it: its new place is the design from then on.
    const QRect otra(100, 150, 60, 20);
    rotulo->setGeometry(otra);
    rotulo->setText(corto);
    QApplication::processEvents();
    EXPECT_EQ(rotulo->geometry(), otra);
}

// The auditor's message of the monthly maximum: a wrapped label two lines need. It grows where there
// is room (from the side its alignment keeps), takes smaller type where a control stands below, and
// where a text is longer than any readable type holds, ends in "…" with its tooltip.
TEST(Rotulos, AWrappedLabelGrowsOrTakesSmallerTypeOrEndsInAnEllipsis)
{
    struct Caso {
        const char* nombre;
        Qt::Alignment alineacion;
        bool vecinos;
        int repite; // times the message is said
        bool crece;
        bool acortado;
    };
    const Caso casos[] = {
        {"room below", Qt::AlignLeft | Qt::AlignTop, false, 1, true, false},
        {"room around, centred", Qt::AlignLeft | Qt::AlignVCenter, false, 1, true, false},
        {"controls above and below", Qt::AlignLeft | Qt::AlignVCenter, true, 1, false, false},
        {"far too long", Qt::AlignLeft | Qt::AlignVCenter, true, 12, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QWidget ventana;
        ventana.resize(400, 300);
        auto* rotulo = new QLabel(&ventana);
        rotulo->setObjectName(QStringLiteral("lblMensaje"));
        rotulo->setWordWrap(true);
        rotulo->setAlignment(c.alineacion);
        const QFontMetrics medida(rotulo->font());
        // A line and a half high: a second line does not fit.
        const QRect disenada(8, 134, medida.horizontalAdvance(QStringLiteral("Supera la cantidad")) + 10,
                             medida.lineSpacing() * 8 / 5);
        rotulo->setGeometry(disenada);
        if (c.vecinos) {
            (new QLineEdit(&ventana))->setGeometry(8, disenada.top() - 20, 150, 20);
            (new QLineEdit(&ventana))->setGeometry(8, disenada.bottom() + 1, 150, 20);
        }
        QStringList dichos;
        for (int i = 0; i < c.repite; ++i)
            dichos << QStringLiteral("Supera la cantidad maxima del mes");
        rotulo->setText(dichos.join(u' '));
        ventana.show();
        q::encajaRotulo(rotulo);

        EXPECT_EQ(faltas(testsupport::faltasDeRotulo(rotulo)), "");
        EXPECT_EQ(rotulo->geometry() != disenada, c.crece);
        EXPECT_EQ(rotulo->geometry().width(), disenada.width());
        EXPECT_EQ(q::textoDibujado(rotulo) != rotulo->text(), c.acortado);
        EXPECT_EQ(rotulo->toolTip().isEmpty(), !c.acortado);
        EXPECT_EQ(q::letraDibujada(rotulo) == rotulo->font(), c.crece);
    }
}

// In a layout of a window of fixed width, a value's label gives up room to its caption and to a date
// beside it: the captions and the date stay whole, the long name fits what is left or ends in "…".
TEST(Rotulos, InALayoutALongValueGivesWayToItsCaptionAndADateBeside)
{
    q::encajaRotulosAlCambiar();
    QWidget ventana;
    auto* fila = new QHBoxLayout(&ventana);
    auto rotulo = [&](const char* nombre, const QString& texto) {
        auto* l = new QLabel(texto, &ventana);
        l->setObjectName(QString::fromLatin1(nombre));
        fila->addWidget(l);
        return l;
    };
    QLabel* tituloNombre = rotulo("tituloNombre", QStringLiteral("Afiliado: "));
    QLabel* nombre = rotulo("nombre", {});
    QLabel* tituloFecha = rotulo("tituloFecha", QStringLiteral("Fecha Notificación: "));
    QLabel* fecha = rotulo("fecha", {});
    const QFontMetrics medida(nombre->font());
    ventana.setFixedWidth(medida.horizontalAdvance(QStringLiteral("Afiliado: Fecha Notificación: 16/05/2024 12:00")) +
                          medida.horizontalAdvance(QStringLiteral("PEREZ JUAN")) + 60);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));

    for (const char* valor : {"PEREZ JUAN", "ZUBELDIA DE LA SANTISIMA TRINIDAD MARIA DE LOS ANGELES ESPERANZA",
                              "GOMEZ"}) {
        SCOPED_TRACE(valor);
        nombre->setText(QString::fromUtf8(valor));
        fecha->setText(QStringLiteral("16/05/2024 12:00"));
        QApplication::processEvents();
        QApplication::processEvents();
        for (QLabel* l : {tituloNombre, nombre, tituloFecha, fecha})
            EXPECT_EQ(faltas(testsupport::faltasDeRotulo(l)), "");
        for (QLabel* l : {tituloNombre, tituloFecha, fecha})
            EXPECT_EQ(q::textoDibujado(l), l->text());
    }
}

// A frame's title that a taller face than the design's sinks under its list: the list's top gives way
// (its bottom kept); a control that cannot give up that much leaves the title smaller type, its own
// font unchanged; a title wider than its frame in any readable type ends in "…" with its tooltip.
TEST(Rotulos, AFrameTitleStaysClearOfItsControlsAndWithinItsFrame)
{
    struct Caso {
        const char* nombre;
        int ancho;
        bool lista; // a list that can give way, or an entry box no taller than it must be
        bool cede;
        bool acortado;
    };
    const Caso casos[] = {{"a list below", 500, true, true, false},
                          {"an entry box below", 500, false, false, false},
                          {"a narrow frame", 90, true, false, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QWidget ventana;
        ventana.resize(600, 300);
        auto* marco = new QGroupBox(QStringLiteral("Auditadas Solicitud de Nuevos Informes"), &ventana);
        marco->setObjectName(QStringLiteral("FraInformes"));
        marco->setGeometry(0, 100, c.ancho, 145);
        const QFont letraMarco = marco->font();
        auto* control = new QLineEdit(marco);
        control->setObjectName(QStringLiteral("ltwAutPenInf"));
        const QFont letraControl = control->font();
        // 3 pixels over the title's lowest ones.
        const int y = testsupport::rectoDeTitulo(marco, marco->title()).bottom() - 2;
        const QRect disenada(3, y, c.ancho - 6, c.lista ? 130 : control->minimumSizeHint().height());
        control->setGeometry(disenada);
        ventana.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
        q::encajaMarco(marco);

        EXPECT_EQ(faltas(testsupport::faltasDeMarco(marco)), "");
        EXPECT_EQ(q::tituloDibujado(marco) != marco->title(), c.acortado);
        EXPECT_EQ(control->font(), letraControl);
        EXPECT_EQ(marco->geometry(), QRect(0, 100, c.ancho, 145));
        EXPECT_EQ(marco->font() == letraMarco, c.cede);
        EXPECT_EQ(control->geometry().bottom(), disenada.bottom());
        EXPECT_EQ(control->geometry() != disenada, c.cede);

        // No title: the control goes back where the window put it.
        marco->setTitle(QString());
        q::encajaMarco(marco);
        EXPECT_EQ(faltas(testsupport::faltasDeMarco(marco)), "");
        EXPECT_EQ(control->geometry(), disenada);
    }
}

} // namespace
