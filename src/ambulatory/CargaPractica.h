#pragma once
// The practice entry of the ambulatory request, free of widgets: the checks a line must pass before
// it is decided, what the rules' answer does to the line (messages, audit, the urgency question),
// the co-payment caption and the per-order maximum. The window reads its boxes into these values,
// calls the functions and writes the result back.
#include "platform/desktop/Desktop.h"
#include "rules/Dinero.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace q {

// A message of the entry and where the focus goes after it: a box index, or kFocoObraSocial.
inline constexpr int kFocoObraSocial = -1;
struct AvisoCarga {
    QString texto;
    QString titulo; // empty: the application's title
    desktop::Icon icono = desktop::Icon::Information;
    int foco = 4;
    bool operator==(const AvisoCarga&) const = default;
};

// The header and the entry line as the window holds them.
struct EntradaCarga {
    bool ingresa = true;          // the button reads "&Ingresa" (else a clicked line is changed)
    bool practicaCargada = false; // a grid row already holds the code
    QString efector, lblEfector;  // box 0 and its name
    QString prescriptor;          // box 1
    QString obraSocial, lblObraSocial; // box 2 and the insurer's name
    QString documento, lblBeneficiario; // box 3 and the beneficiary's name
    QString practica, lblPractica;      // box 4 and its description
    QString diagnostico;                // box 40
    int admiteAdj = 0;                  // the insurer admits attachments
};

// The first check the line fails (duplicate, header, practice, diagnosis), in the order the operator
// meets them; nothing when the line may be decided.
std::optional<AvisoCarga> fncControlaCarga(const EntradaCarga& e);

// The reminder to check the insurer's own authorisation: the insurer asks for it (OLmjeOB 1), the
// grid is empty and the code is not a consultation ("42...").
bool fncRecuerdaAutorizacion(int OLmjeOB, int filas, const QString& practica);
inline const QString kRecordatorio =
    QStringLiteral("Recuerde verificar que la orden esté Autorizada por la  Obra Social");

// A quantity box blank or 0 reads "1".
QString fncCantidadLinea(const QString& cantidad);

// The urgency dialog's answers.
struct RespuestaUrgencia {
    QString observacion;
    QString motivo;
    int tipoConsumo = 1; // 1 programmed, 2 urgency
};

// The boxes of the line the answer changes.
struct LineaDecidida {
    QString estado;      // box 14
    QString observa;     // box 18, already with the restriction message appended
    QString tipoConsumo; // box 30
    QString motivo;      // box 31
};

// What the window does with the line once the answer has been applied.
enum class DestinoLinea {
    Escribir,  // the row is written (added or changed)
    Rechazada, // refused: not written, the practice boxes emptied, state "0"
    Carencia,  // waiting period already confirmed: not written, the practice boxes emptied
};

// The characters a line's observation (Consumo.Observa) holds.
constexpr int kLargoObserva = 255;
// What is left of them for the urgency dialog's observation, which the line stores after the
// restriction message and " - ".
int fncLugarObservacion(const QString& mensaje);

// Shows the answer's message and, for a practice that needs audit, asks the urgency question
// (`preguntaUrgencia`, unless the insurer's OnlineNoUrgen says not to). `mensaje` is the restriction
// message the decision left (a failed read's text when the rules could not read their tables).
// The observation the line takes from the answer fits its column.
DestinoLinea fncAplicaRespuesta(quint8 respuesta, const QString& mensaje, int OnlineNoUrgen, LineaDecidida& linea,
                                const std::function<RespuestaUrgencia()>& preguntaUrgencia);

// The co-payment caption after a line is added, changed or removed, and whether the order's total
// box shows. `coseguro` and `cantidad` are the line's boxes 16 and 5, as written by the rules.
struct LeyendaCoseguro {
    QString texto;
    std::optional<bool> totalVisible; // unset: the total box stays as it is
};
LeyendaCoseguro fncLeyendaCoseguro(const QString& coseguro, const QString& cantidad, int obraSocial, int tramos,
                                   int OnlineNOAuto);

// The order's total as the total box shows it: money with two decimals, "." as the decimal point
// (as every amount the window writes), so that it reads back unchanged under any locale.
QString fncTextoTotal(reglas::Dinero total);

// The per-order maximum: 9 (the order goes to audit at level 3, after the forced confirmation) when
// the rows whose code is not the disposable one are more than CantMaxPrac; else 0.
struct MaximoOrden {
    quint8 respuesta = 0;
    bool nivelAuditoria3 = false; // every row's audit level becomes "3"
};
MaximoOrden fncCantMaxPrac(const QStringList& codigos, int CantMaxPrac, const QString& Descartable);

} // namespace q
