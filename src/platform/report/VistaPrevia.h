#pragma once
// The preview window of a laid-out report: pages one at a time, printing on the printer the
// operator picks (desktop::pickPrinter) and saving as PDF. Modeless, kept above its owner; it
// deletes itself on close and tells through cerrada(), where a layout's end-of-report handling
// hooks in.
#include "platform/report/Maquetado.h"

#include <QWidget>
#include <functional>

class QLabel;
class QPrinter;
class QScrollArea;
class QToolBar;

namespace q::report {

class VistaPrevia : public QWidget {
    Q_OBJECT
public:
    explicit VistaPrevia(Documento documento, QWidget* parent = nullptr);
    ~VistaPrevia() override;

    // The file name "PDF" offers, without extension (the window's caption until set).
    void setNombrePdf(const QString& nombre) { nombrePdf_ = nombre; }

    // Runs on each chosen printer before the job (the default orientation a program set for it).
    void setPreparaImpresora(std::function<void(QPrinter&)> prepara) { prepara_ = std::move(prepara); }

    // Shows it at the top left of its owner's screen, as big as its page up to the screen's
    // available size, on top and active.
    void abre();

    const Documento& documento() const { return documento_; }
    int pagina() const { return pagina_; }
    // Whether the report left it on paper or in a file: printed or saved as PDF at least once.
    bool entregada() const { return entregada_; }

public slots:
    // Asks for the printer and prints every page. False when cancelled or the job failed (told).
    bool imprime();
    // Saves as PDF; an empty path asks for one, offering the file name. False when cancelled or not written (told).
    bool exportaPdf(const QString& ruta = {});
    void irAPagina(int pagina);

signals:
    void cerrada();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class Hoja;
    void actualiza();

    Documento documento_;
    std::function<void(QPrinter&)> prepara_;
    QString nombrePdf_;
    int pagina_ = 0;
    QToolBar* barra_ = nullptr;
    QScrollArea* area_ = nullptr;
    Hoja* hoja_ = nullptr;
    QLabel* indicador_ = nullptr;
    bool avisada_ = false;
    bool entregada_ = false;
    // Where abre() put it, asked again (times left) until it is first active.
    QPoint lugar_;
    int colocando_ = 0;
};

} // namespace q::report
