#pragma once
// Makes a file read-only for the life of the object, for root too: the permission bits alone do not
// stop root, so the file is also marked immutable where the file system allows it.
#include <QString>

namespace testsupport {

class SoloLectura {
public:
    explicit SoloLectura(QString ruta);
    ~SoloLectura();
    SoloLectura(const SoloLectura&) = delete;
    SoloLectura& operator=(const SoloLectura&) = delete;

    // Whether writing the file now really fails (what a test needs before it relies on it).
    bool vigente() const;

private:
    bool inmutable(bool si) const;
    QString ruta_;
    bool marcada_ = false;
};

} // namespace testsupport
