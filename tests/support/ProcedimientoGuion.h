#pragma once
// An insurer's procedure as a test scripts it: under the name and parameters of the demo's stand-in
// (put back when it goes), it keeps the text each call hands it first (the service's answer) and
// answers with the row the test gives, or with none. The procedure runs on a reader thread.
#include "platform/db/Procedures.h"
#include "platform/db/Recordset.h"

#include <QStringList>
#include <QVariant>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace testsupport {

class ProcedimientoGuion {
public:
    using Fila = std::vector<std::pair<QString, QVariant>>; // names and values, in column order

    explicit ProcedimientoGuion(const QString& nombre) : nombre_(nombre)
    {
        if (const db::Procedure* p = db::findProcedure(nombre))
            anterior_ = *p;
        auto estado = estado_;
        db::registerProcedure(nombre, anterior_ ? anterior_->parameters : std::vector<db::ProcedureParameter>{},
                              [estado](db::ProcedureCall& c) {
                                  std::lock_guard<std::mutex> cerrojo(estado->m);
                                  estado->recibidas << (c.values.size() > 1 ? c.values[1].toString() : QString());
                                  auto filas = std::make_shared<db::Recordset>();
                                  for (const auto& [campo, valor] : estado->fila.value_or(Fila{}))
                                      filas->appendField(campo, valor.typeId() == QMetaType::Int ? db::adInteger
                                                                                                   : db::adVarChar,
                                                         valor.typeId() == QMetaType::Int ? 0 : 255);
                                  if (estado->fila) {
                                      std::vector<QVariant> valores;
                                      for (const auto& par : *estado->fila)
                                          valores.push_back(par.second);
                                      filas->appendRow(std::move(valores));
                                  }
                                  c.rows = filas;
                              });
    }
    ~ProcedimientoGuion()
    {
        if (anterior_)
            db::registerProcedure(anterior_->name, anterior_->parameters, anterior_->body);
        else
            db::unregisterProcedure(nombre_);
    }
    ProcedimientoGuion(const ProcedimientoGuion&) = delete;
    ProcedimientoGuion& operator=(const ProcedimientoGuion&) = delete;

    // What the next calls answer: one row of these fields; none: no row at all.
    void responde(std::optional<Fila> fila)
    {
        std::lock_guard<std::mutex> cerrojo(estado_->m);
        estado_->fila = std::move(fila);
    }
    QStringList recibidas() const
    {
        std::lock_guard<std::mutex> cerrojo(estado_->m);
        return estado_->recibidas;
    }
    void olvida()
    {
        std::lock_guard<std::mutex> cerrojo(estado_->m);
        estado_->recibidas.clear();
    }

private:
    struct Estado {
        std::mutex m;
        std::optional<Fila> fila;
        QStringList recibidas;
    };
    QString nombre_;
    std::optional<db::Procedure> anterior_;
    std::shared_ptr<Estado> estado_ = std::make_shared<Estado>();
};

} // namespace testsupport
