/*
 * Makes a file read-only for as long as the object lives. The constructor clears every write bit
 * and, only when running as root, also sets the file system's immutable flag. The destructor
 * undoes both, in reverse order. vigente reports whether a read-write open now really fails.
 */
#include "support/SoloLectura.h"

#include <QFile>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace testsupport {

SoloLectura::SoloLectura(QString ruta) : ruta_(std::move(ruta))
{
    QFile::setPermissions(ruta_, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    if (::geteuid() == 0)
        marcada_ = inmutable(true);
}

SoloLectura::~SoloLectura()
{
    // The flag is cleared before the permissions are restored, because an immutable file refuses
    // permission changes as well.
    if (marcada_)
        inmutable(false);
    QFile::setPermissions(ruta_, QFile::ReadOwner | QFile::WriteOwner);
}

bool SoloLectura::vigente() const
{
    QFile f(ruta_);
    return !f.open(QIODevice::ReadWrite);
}

bool SoloLectura::inmutable(bool si) const
{
    // A read-only descriptor is enough for the flag ioctls.
    const int fd = ::open(QFile::encodeName(ruta_).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = si ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

} // namespace testsupport
