#pragma once
// The main window: the menus and toolbar that open the work windows as its children, the status
// bar, the insurers' logos and the printer dialog. Work windows of later subsystems register a
// factory under their window name; an entry whose window is not registered says so when chosen.
#include "platform/desktop/MenuDelRaton.h"
#include "startup/Activacion.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QVariant>
#include <array>
#include <functional>
#include <map>
#include <utility>
#include <vector>


namespace q {

using FabricaVentana = std::function<QWidget*()>;
using MiembrosVentana = std::vector<std::pair<const char*, QVariant>>;

class mmain00 : public QMainWindow {
    Q_OBJECT
public:
    explicit mmain00(QWidget* parent = nullptr);
    ~mmain00() override;

    // The main window of the running program (null before start-up shows it).
    static mmain00* instancia();

    // A work window's factory, under the window's name ("frmAutPrac"). Register before the main
    // window is built. An empty factory takes the name off.
    static void registraVentana(const QString& nombre, FabricaVentana fabrica);
    static bool ventanaRegistrada(const QString& nombre);

    // IMG: the logo of the insurers whose NroImagen is k, 1 to 21 (a null picture for any other k).
    static QPixmap IMG(int k);

    // Menu entries by name and index ("mnuAutoriza(2)") and toolbar buttons by key ("Bonos").
    QAction* accion(const QString& nombre) const;
    QAction* boton(const QString& clave) const;
    // Status bar panel 1 to 5.
    QLabel* panel(int i) const { return paneles.at(static_cast<std::size_t>(i - 1)); }
    // The first panel shows `texto` and repaints at once (long work tells what it does there).
    static void panelEstado(const QString& texto);

    // Opens (or brings back) the work window `nombre` after setting its members; null when the
    // window is not registered. A window that is not open starts from the members it was made with,
    // whatever its last opening set.
    QWidget* muestraVentana(const QString& nombre, const MiembrosVentana& miembros = {});
    // The work windows shown now.
    QList<QWidget*> ventanasAbiertas() const;
    // The program's window the operator was in last, while shown (a box or preview over this one).
    QWidget* ultimaActiva() const { return activacion_->ultimaActiva(); }
    // Yields to events while the work window `nombre` is shown, bringing it to the front on each
    // pass: the wait of a caller that handed it an order (its closing is the event that ends it).
    void esperaVentana(const QString& nombre);

    QMdiArea* mdiArea;
    QToolBar* Toolbar1;
    QTimer* Timer;

public slots:
    // Closes every open work window; false when one stayed open (busy, or its operator kept the
    // request it holds, in which case none was closed): the caller then opens nothing.
    bool prdCierraForms();
    void mnuAutoriza_Click(int index);
    void mnuConsultas_Click(int index);
    void mnuInterna_Click(int index);
    void mnuIAPOS_Click(int index);
    void mnuReImp_Click(int index);
    void mnuParametros_Click(int index);
    void mnuAyuda_Click(int index);
    void mnuHerra_Click(int index);
    void Toolbar1_ButtonClick(const QString& clave);
    void Timer_Timer();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* entrada(QMenu* menu, const QString& nombre, int index, const QString& caption,
                     std::function<void()> accion, const QString& ventana = {});
    void botonBarra(const QString& caption, const QString& clave, const QString& tooltip, int icono,
                    const QString& ventana = {});
    void conectaEntrada(QAction* a, const QString& caption, std::function<void()> accion,
                        const QString& ventana);
    static void avisaNoDisponible(const QString& caption);
    void abreLista(int claseConsumo, int index);
    void actualizaReloj();
    void sueltaBotones(const QPoint& puntero);

    std::array<QLabel*, 5> paneles{};
    std::map<QString, QAction*> acciones_;
    std::map<QString, QAction*> botones_;
    std::map<QString, QPointer<QWidget>> ventanas_;
    // The members each kept window had when it was made: every opening starts from them.
    std::map<QString, std::vector<std::pair<QByteArray, QVariant>>> miembrosIniciales_;
    QTimer* reloj_;
    bool cargada_ = false;
    desktop::MenuDelRaton menuDelRaton_;
    // Which window has the keyboard, what a closing box gives it back to, what a command showed.
    Activacion* activacion_;
};

// Closes every open work window of the main window (module procedure).
void prdCierraForms();

// The first panel of the status bar says what is awaited while this lives, and shows the product
// line again however the wait ends (done, refused, failed or given up).
class EsperaEnPanel {
public:
    explicit EsperaEnPanel(const QString& texto) { mmain00::panelEstado(texto); }
    ~EsperaEnPanel() { mmain00::panelEstado(QStringLiteral("Sistema Brenolia")); }
    EsperaEnPanel(const EsperaEnPanel&) = delete;
    EsperaEnPanel& operator=(const EsperaEnPanel&) = delete;
};

} // namespace q
