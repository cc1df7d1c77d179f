// The internment request window as an operator meets it: shown and active on a real screen, typed
// into through the X server. What the window stores from what is typed (the admission date, the
// document, the observations), and a database locked by another workstation.
#include "app/Programa.h"
#include "internment/frmAutInt.h"
#include "platform/db/Connection.h"
#include "remote/MarcoAdjuntos.h"
#include "startup/EsperaBloqueo.h"
#include "startup/frmEsperando.h"
#include "support/Pantalla.h"
#include "support/PeerFalso.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// The demo's plain insurer and a beneficiary it lets in.
constexpr int kObraSocial = 40;
const QString kCatalogo = QStringLiteral("bdOS40");
const QString kDocumento = QStringLiteral("28100001");

class Internacion : public ::testing::Test {
protected:
    SesionEnPantalla s{1001, q::preparaPrograma};
    q::frmAutInt* w = nullptr;

    void SetUp() override
    {
        s.principal->mnuAutoriza_Click(1);
        w = qobject_cast<q::frmAutInt*>(s.principal->ventanasAbiertas().value(0));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(pantalla::espera([&] { return w->isVisible() && w->isActiveWindow(); }));
        auto* area = s.principal->findChild<QMdiArea*>();
        ASSERT_TRUE(pantalla::espera([&] { return static_cast<QWidget*>(area->activeSubWindow()) == w->parentWidget(); }))
            << area->activeSubWindow() << " " << w->parentWidget();
        // The insurer, as its combo's choice sets it up (not what is under test here).
        w->CboOS->setFocus();
        w->CboOS->setCurrentIndex(w->CboOS->findData(kObraSocial));
        w->CboOS_Click();
        // The beneficiary: typed where the insurer's choice left the focus, then Enter runs the
        // look-up, which leaves the focus on the admission date.
        escribeEn(caja(3), kDocumento);
        pantalla::teclas(QStringLiteral("Return"));
        ASSERT_TRUE(pantalla::espera([&] { return !w->lblDatos[3]->text().isEmpty(); }));
        ASSERT_TRUE(pantalla::espera([&] { return foco() == caja(8); }));
        ASSERT_EQ(s.desk.texts(), QStringList());
    }

    QLineEdit* caja(int i) const { return w->txtCampos[static_cast<std::size_t>(i)]; }
    QWidget* foco() const { return QApplication::focusWidget(); }
    // Types over what the focused box `c` holds.
    void escribeEn(QLineEdit* c, const QString& texto)
    {
        ASSERT_TRUE(pantalla::espera([&] { return foco() == c; }));
        pantalla::teclas(QStringLiteral("ctrl+a BackSpace"));
        if (!texto.isEmpty())
            pantalla::escribe(texto);
    }
    // Moves the focus with `tecla` (Tab, shift+Tab) until it reaches `c`, as an operator does.
    void llegaA(QLineEdit* c, const QString& tecla)
    {
        for (int i = 0; i < 12 && foco() != c; ++i)
            pantalla::teclas(tecla);
        ASSERT_EQ(foco(), c);
    }
    QVariant valor(const QString& sql) { return s.base.valor(kCatalogo, sql); }
    int internaciones() { return valor(QStringLiteral("SELECT count(*) FROM Consumo WHERE Clase = 1")).toInt(); }
    // "Autoriza" by its key, answered Yes; whether the request was stored. Waits for the one or for
    // a box that refuses it before its confirmation is asked, not for a cap.
    bool autoriza()
    {
        const int antes = internaciones();
        const std::size_t vistos = s.desk.messages().size();
        s.desk.answer(desktop::vbYes);
        pantalla::teclas(QStringLiteral("alt+a"));
        pantalla::espera([&] {
            return internaciones() > antes || (s.desk.unused() > 0 && s.desk.messages().size() > vistos);
        });
        return internaciones() > antes;
    }
    QStringList titulos() const
    {
        QStringList t;
        for (const auto& m : s.desk.messages())
            t << m.title;
        return t;
    }
};

// "Autoriza" pressed again while its confirmation is on the screen, by the mouse and by its key:
// nothing reaches the window under the box, and the request is asked for and stored once.
TEST_F(Internacion, PressesWhileTheConfirmationIsUpMakeNoSecondRequest)
{
    const int antes = internaciones();
    struct CajasEnPantalla {
        desktop::Backend* guion = desktop::install(nullptr);
        ~CajasEnPantalla() { desktop::install(guion); }
    } enPantalla;
    QStringList cajas;
    QPointer<QMessageBox> ultima;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!m || !m->isActiveWindow() || m == ultima)
            return;
        ultima = m;
        cajas << m->text();
        const bool confirmacion = cajas.size() == 1;
        if (confirmacion) {
            pantalla::clicSinEsperar(w->cmdAutoriza);
            pantalla::teclasSinEsperar(QStringLiteral("alt+a"));
        }
        for (QAbstractButton* b : m->buttons())
            if (b->text() == (confirmacion ? QStringLiteral("Sí") : QStringLiteral("Aceptar")))
                pantalla::clicSinEsperar(b);
    });
    reloj.start(20);
    pantalla::teclas(QStringLiteral("alt+a"));
    ASSERT_TRUE(pantalla::espera([&] { return cajas.size() >= 2 && !QApplication::activeModalWidget(); }, 20000))
        << cajas.join(u'|').toStdString();
    pantalla::asienta(); // whatever the presses under the box could still start
    EXPECT_EQ(cajas.size(), 2) << cajas.join(u'|').toStdString();
    EXPECT_EQ(cajas.value(0), QStringLiteral("CONFIRMA PEDIDO DE AUTORIZACION???"));
    EXPECT_TRUE(cajas.value(1).startsWith(QStringLiteral("Beneficiario: ACTIVO ALBA"))) << cajas.join(u'|').toStdString();
    EXPECT_EQ(internaciones(), antes + 1);
    EXPECT_TRUE(w->lblDatos[3]->text().isEmpty()); // cleared for the next request
}

// Enter in the admission date moves on as Tab does, through the date check; and however the box
// is left, "Autoriza" refuses a date that is not a date between 30 days ago and today.
TEST_F(Internacion, AnAdmissionDateThatIsNotADateInRangeIsNeitherLeftByEnterNorStored)
{
    const char* const malas[] = {"31022024", "00000000", "99999999", "29022023", "01011899",
                                 "01012200", "31129999", "0101", "hoy"};
    for (const char* mala : malas) {
        SCOPED_TRACE(mala);
        s.desk.clear();
        escribeEn(caja(8), QString::fromLatin1(mala));
        const QString escrita = caja(8)->text();
        pantalla::teclas(QStringLiteral("Return"));
        EXPECT_TRUE(pantalla::espera([&] { return !s.desk.messages().empty(); }));
        EXPECT_EQ(titulos(), QStringList{QStringLiteral("Error de Carga")});
        EXPECT_EQ(foco(), caja(8));

        s.desk.clear();
        EXPECT_FALSE(autoriza()) << escrita.toStdString();
        EXPECT_FALSE(titulos().isEmpty());
        for (const QString& t : titulos())
            EXPECT_EQ(t, QStringLiteral("Error de Carga"));
        EXPECT_TRUE(pantalla::espera([&] { return foco() == caja(8); }));
        EXPECT_EQ(s.desk.unused(), 1u); // never asked for the confirmation
    }
    s.desk.clear();

    // A date in range: Enter moves on without a word, and the request is stored with it.
    const QString buena = BaseDemo::fechaServidor().date().addDays(-3).toString(QStringLiteral("dd/MM/yyyy"));
    escribeEn(caja(8), buena);
    pantalla::teclas(QStringLiteral("Return"));
    EXPECT_TRUE(pantalla::espera([&] { return foco() != caja(8); }));
    EXPECT_TRUE(s.desk.messages().empty());
    ASSERT_TRUE(autoriza());
    EXPECT_EQ(valor(QStringLiteral("SELECT date(Fecha_Desde) FROM Consumo WHERE Clase = 1 ORDER BY Consumo_ID DESC"))
                  .toString(),
              BaseDemo::fechaServidor().date().addDays(-3).toString(Qt::ISODate));
}

// A document typed over the beneficiary found, never looked up, is not stored with the previous
// beneficiary's plan and document type: "Autoriza" asks for the look-up first.
TEST_F(Internacion, ADocumentTypedOverTheBeneficiaryFoundMustBeLookedUpBeforeItIsStored)
{
    const int antes = internaciones();
    llegaA(caja(3), QStringLiteral("shift+Tab"));
    ASSERT_EQ(s.desk.texts(), QStringList());
    escribeEn(caja(3), QStringLiteral("30999888"));
    pantalla::teclas(QStringLiteral("alt+a"));
    ASSERT_TRUE(pantalla::espera([&] { return !s.desk.messages().empty(); }));
    EXPECT_EQ(s.desk.texts(), QStringList{QStringLiteral("Busque el Beneficiario del documento ingresado")});
    EXPECT_EQ(internaciones(), antes);
    EXPECT_TRUE(pantalla::espera([&] { return foco() == caja(3); }));

    // Looked up again, the request goes, with the beneficiary the window shows.
    s.desk.clear();
    escribeEn(caja(3), kDocumento);
    pantalla::teclas(QStringLiteral("Return"));
    ASSERT_TRUE(pantalla::espera([&] { return !w->lblDatos[3]->text().isEmpty(); }));
    ASSERT_TRUE(autoriza());
    EXPECT_EQ(s.desk.texts().value(1).section(u'\r', 0, 0), QStringLiteral("Beneficiario: ACTIVO ALBA"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Nro_Documento || '/' || Tipo_Documento FROM Consumo WHERE Clase = 1 "
                                   "ORDER BY Consumo_ID DESC"))
                  .toString(),
              kDocumento + QStringLiteral("/1"));
}

// The observations take what their column holds (255 characters), however much is pasted.
TEST_F(Internacion, ObservationsPastedBeyondTheirColumnAreCutToIt)
{
    QApplication::clipboard()->setText(QString(5000, u'x'));
    llegaA(caja(13), QStringLiteral("Tab"));
    escribeEn(caja(13), {});
    pantalla::teclas(QStringLiteral("ctrl+v"));
    EXPECT_TRUE(pantalla::espera([&] { return !caja(13)->text().isEmpty(); }));
    EXPECT_EQ(caja(13)->text().size(), 255);
    pantalla::teclas(QStringLiteral("Return"));
    EXPECT_NE(foco(), caja(13));
    ASSERT_TRUE(autoriza());
    EXPECT_EQ(valor(QStringLiteral("SELECT length(Observa) FROM Consumo WHERE Clase = 1 ORDER BY Consumo_ID DESC"))
                  .toInt(),
              255);
}

// Another workstation holds the insurer database's write lock. "Autoriza" waits with the wait
// window painted and saying so, and the operator can give up with Esc: nothing stored, the request
// kept. Once the lock is let go during a wait, the request is stored.
TEST_F(Internacion, ALockHeldByAnotherWorkstationIsAwaitedInSightAndEscGivesItUp)
{
    const db::ConnectionPtr otroPuesto = db::Connection::open(s.base.conexion(kCatalogo));
    otroPuesto->beginTrans();
    const int antes = internaciones();

    bool visto = false;
    QColor fondo;
    QTimer::singleShot(1500, [&] {
        q::frmEsperando* espera = q::frmEsperando::actual();
        visto = espera && espera->isVisible() && espera->textoMostrado() == q::kTextoBloqueo;
        if (espera)
            fondo = pantalla::captura(espera).pixelColor(espera->width() - 4, 4);
        pantalla::teclas(QStringLiteral("Escape"));
    });
    s.desk.answer(desktop::vbYes);
    pantalla::teclas(QStringLiteral("alt+a"));
    ASSERT_TRUE(pantalla::espera([&] { return s.desk.messages().size() == 2; }));
    EXPECT_TRUE(visto);
    EXPECT_EQ(fondo, QColor(0xEA, 0xE6, 0xD5)); // the wait window's own colour: painted while waiting
    EXPECT_EQ(s.desk.messages()[1].title, QStringLiteral("Error en grabación"));
    EXPECT_TRUE(s.desk.messages()[1].text.contains(QStringLiteral("Espera abandonada por el operador")))
        << s.desk.messages()[1].text.toStdString();
    EXPECT_EQ(q::frmEsperando::actual(), nullptr);
    EXPECT_EQ(s.principal->panel(1)->text(), QStringLiteral("Sistema Brenolia")); // nothing awaited any more
    EXPECT_EQ(internaciones(), antes);
    EXPECT_EQ(caja(3)->text(), kDocumento);
    EXPECT_EQ(w->lblDatos[3]->text(), QStringLiteral("ACTIVO ALBA"));
    EXPECT_EQ(w->CboOS->currentData().toInt(), kObraSocial);

    // The other workstation lets go while this one waits: stored.
    s.desk.clear();
    QTimer::singleShot(1000, [&] { otroPuesto->rollbackTrans(); });
    s.desk.answer(desktop::vbYes);
    pantalla::teclas(QStringLiteral("alt+a"));
    ASSERT_TRUE(pantalla::espera([&] { return internaciones() > antes; }));
    EXPECT_TRUE(pantalla::espera([&] { return s.desk.messages().size() == 2; }));
    EXPECT_TRUE(s.desk.texts().value(1).startsWith(QStringLiteral("Beneficiario: ACTIVO ALBA")));
}

// The same request for an insurer that takes attachments, its uploads going to a fake maker.
class InternacionConAdjuntos : public Internacion {
protected:
    PeerFalso peer;
    QTemporaryDir carpeta;

    void SetUp() override
    {
        s.base.ejecutar(
            QStringLiteral("bdSalud"),
            QStringLiteral("UPDATE TOSConec SET AdmiteAdj = 1 WHERE Codigo = %1").arg(kObraSocial));
        q::prdCargaObrasSociales();
        apuntaServiciosA(peer);
        peer.responde("/modulos/autorizaciones/save_img.php", {200, "OK"});
        Internacion::SetUp();
    }
    // A file of the operator's, under a folder of its own when `subcarpeta` is given.
    QString archivo(const QString& subcarpeta, const QString& nombre)
    {
        const QString dir = subcarpeta.isEmpty() ? carpeta.path() : carpeta.filePath(subcarpeta);
        QDir().mkpath(dir);
        QFile f(dir + u'/' + nombre);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n%%EOF");
        return f.fileName();
    }
};

// A file whose path holds ";" (in its name or a folder's) is refused when picked, as the pending list
// joins paths with ";": once the request is stored the files picked beside it go up all the same.
TEST_F(InternacionConAdjuntos, APathHoldingASemicolonIsRefusedWhenPickedAndTheOthersGoUp)
{
    q::MarcoAdjuntos* marco = w->marcoAdjuntos;
    ASSERT_TRUE(pantalla::espera([&] { return marco->BusArchivo->isVisible(); }));
    const QString bueno = archivo({}, QStringLiteral("informe.pdf"));
    const QString otroBueno = archivo(QStringLiteral("estudios"), QStringLiteral("rx torax.pdf"));
    for (const QString& malo : {archivo({}, QStringLiteral("rx;torax.pdf")),
                                archivo(QStringLiteral("guardia;mayo"), QStringLiteral("ecografia.pdf"))}) {
        SCOPED_TRACE(malo.toStdString());
        s.desk.clear();
        s.desk.file(malo);
        pantalla::clic(marco->BusArchivo);
        ASSERT_TRUE(pantalla::espera([&] { return !s.desk.messages().empty(); }));
        EXPECT_EQ(s.desk.messages()[0].title, QStringLiteral("Adjuntos"));
        EXPECT_TRUE(s.desk.messages()[0].text.contains(malo)) << s.desk.messages()[0].text.toStdString();
        EXPECT_EQ(marco->lstAdj->count(), 0);
        EXPECT_TRUE(q::estado().gArchivosAdj.isEmpty());
    }
    s.desk.clear();
    for (const QString& f : {bueno, otroBueno}) {
        s.desk.file(f);
        pantalla::clic(marco->BusArchivo);
        ASSERT_TRUE(pantalla::espera([&] { return marco->lineas().contains(f); }));
    }
    EXPECT_TRUE(s.desk.messages().empty());

    ASSERT_TRUE(autoriza());
    ASSERT_TRUE(pantalla::espera([&] { return peer.cantidad() == 1u; }));
    const std::string cuerpo = peer.peticiones().at(0).cuerpo;
    EXPECT_NE(cuerpo.find("filename=\"informe.pdf\""), std::string::npos);
    EXPECT_NE(cuerpo.find("filename=\"rx torax.pdf\""), std::string::npos);
    EXPECT_TRUE(q::estado().gArchivosAdj.isEmpty());
}

} // namespace
