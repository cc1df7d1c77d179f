#pragma once
// Failed comparisons of values print the value and its type, not the object's bytes.
#include <QDateTime>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QVariant& v, std::ostream* os)
{
    if (!v.isValid() || v.isNull()) {
        *os << "Null";
        return;
    }
    const QString text =
        v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(Qt::ISODateWithMs) : v.toString();
    *os << v.typeName() << " \"" << text.toStdString() << '"';
}
