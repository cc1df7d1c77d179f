#pragma once
// An insurer's procedure watched by a test: the demo's stand-in still answers, and what each call
// hands it in one parameter is kept (the procedure runs on a reader thread). The stand-in is put
// back when it goes.
#include "platform/db/Procedures.h"

#include <QStringList>
#include <memory>
#include <mutex>
#include <optional>

namespace testsupport {

class Entregado {
public:
    Entregado(const QString& procedimiento, const QString& parametro)
    {
        const db::Procedure* p = db::findProcedure(procedimiento);
        if (!p)
            return;
        anterior_ = *p;
        auto recibidos = recibidos_;
        db::registerProcedure(procedimiento, anterior_->parameters,
                              [recibidos, parametro, cuerpo = anterior_->body](db::ProcedureCall& c) {
                                  {
                                      std::lock_guard<std::mutex> cerrojo(recibidos->m);
                                      recibidos->textos << c.value(parametro).toString();
                                  }
                                  cuerpo(c);
                              });
    }
    ~Entregado()
    {
        if (anterior_)
            db::registerProcedure(anterior_->name, anterior_->parameters, anterior_->body);
    }
    Entregado(const Entregado&) = delete;
    Entregado& operator=(const Entregado&) = delete;

    QStringList textos() const
    {
        std::lock_guard<std::mutex> cerrojo(recibidos_->m);
        return recibidos_->textos;
    }

private:
    struct Recibidos {
        std::mutex m;
        QStringList textos;
    };
    std::optional<db::Procedure> anterior_;
    std::shared_ptr<Recibidos> recibidos_ = std::make_shared<Recibidos>();
};

} // namespace testsupport
