#pragma once
// The practice entry's look-ups, free of widgets: the practice (with its age limit), the diagnosis
// and the institution's monthly maximum of a practice. Each reads the program-wide look-up result
// and answers plain values; the window writes them into its boxes.
#include <QString>
#include <QStringList>
#include <map>
#include <optional>

namespace q {

// Whether the institution keeps its own list of practices for the insurer (TInsPracAut). A failed
// read counts as no list.
bool fncListaPropia(int obraSocial, int institucion);

struct PracticaHallada {
    QString Cod_Practi;
    QString CodPracOb;
    QString Descripcion;
    QString CodNum;
    QString CodSegmento;
    QString CodSegAutOL;
    int limiteEdad = 0; // 0: none
};

// The practice for what the operator typed (a code with or without its dots, "*x", part of the
// description), searched in the institution's own list when it has one. nullopt when nothing was
// found or picked; ErrorProceso (cleared first) then tells a search that could not read its table.
std::optional<PracticaHallada> fncBuscaPractica(const QString& escrito, bool listaPropia, int obraSocial,
                                                int institucion, const QString& NoConvSN);

// The insurer's own code of each practice, as the practice look-up gives it (insurers 23 and 33 list
// their practices in qryOLBuscaPrac): by practice code (Cod_Practi, trimmed), a Null code as none. A
// practice the insurer does not list is missing; other insurers have no codes of their own (empty).
// nullopt when the list could not be read (ErrorAcceso tells why).
std::optional<std::map<QString, QString>> fncCodigosObraSocial(int obraSocial, const QStringList& practicas);

// The beneficiary's age (box text) passes the practice's limit.
bool fncSuperaEdad(int limiteEdad, const QString& edad);

struct DiagnosticoHallado {
    QString ID_TDiagnostico;
    QString Descripcion;
};
// The diagnosis by its code, its CIE-10 code or part of its description (at most 5000 offered). A
// search that could not run is told ("No se pudo buscar el diagnóstico").
std::optional<DiagnosticoHallado> fncBuscaDiagnostico(const QString& escrito);

// The monthly maximum of a practice for the institution (OL_CtrlMax on the insurer's database).
struct CtrlMaxRespuesta {
    QString ControlaSN;
    QString Titulo;
    QString Mensaje;
    qint16 CantMax = 0;
    qint16 CantMes = 0;
    qint16 Resta = 0;
    quint8 Color = 0;
    quint8 SuperaCtlMax = 0;
    // The warning is shown only for exactly "S".
    bool muestra() const { return ControlaSN == QLatin1String("S"); }
};
// Zeros without an institution or a code, and on any failure (no warning then; the failure is left
// in ErrorProceso, which the call clears first).
CtrlMaxRespuesta prdControlMaximos(int institucion, const QString& practica);

// Whether the monthly check runs after a practice look-up: the insurer has it on, a code is typed
// and the beneficiary's plan is not 2.
bool fncControlaMaximos(int CtrlMax, const QString& practica, const QString& plan);

} // namespace q
