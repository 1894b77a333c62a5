#include "platform/SafeFile.h"

#include "platform/OutsideText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kRandomLength = 8;
const QLatin1String kLeftoverEnd(".zapis.tmp");

// The temporary file: written in large pieces straight to its descriptor, so that the cause of a
// failed write (errno) is known, whoever writes through the device.
class TemporaryFileDevice : public QIODevice
{
public:
    explicit TemporaryFileDevice(int handle) : Handle(handle) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    ~TemporaryFileDevice() override { CloseHandle(); }

    // The errno of the first failed step; 0 while all went well.
    int Error() const { return ErrorNumber; }
    int Handle = -1;

    bool WriteOut()
    {
        const char *data = Buffer.constData();
        qsizetype left = Buffer.size();
        while (left > 0 && ErrorNumber == 0) {
            const ssize_t written = ::write(Handle, data, size_t(left));
            if (written < 0) {
                if (errno != EINTR)
                    ErrorNumber = errno;
                continue;
            }
            data += written;
            left -= written;
        }
        Buffer.clear();
        return ErrorNumber == 0;
    }

    bool Sync()
    {
        if (!WriteOut())
            return false;
        if (::fsync(Handle) != 0 && errno != EINVAL)
            ErrorNumber = errno;
        return ErrorNumber == 0;
    }

    // Closing reports what some file systems say only then (a full network disk).
    bool CloseHandle()
    {
        if (Handle < 0)
            return ErrorNumber == 0;
        if (::close(Handle) != 0 && errno != EINTR && ErrorNumber == 0)
            ErrorNumber = errno;
        Handle = -1;
        return ErrorNumber == 0;
    }

    bool seek(qint64 position) override
    {
        if (!WriteOut() || ::lseek(Handle, off_t(position), SEEK_SET) < 0) {
            if (ErrorNumber == 0)
                ErrorNumber = errno;
            return false;
        }
        return QIODevice::seek(position);
    }

    qint64 size() const override
    {
        struct stat info {};
        return ::fstat(Handle, &info) == 0 ? qint64(info.st_size) + Buffer.size() : 0;
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }

    qint64 writeData(const char *data, qint64 length) override
    {
        if (ErrorNumber != 0 || Handle < 0)
            return -1;
        Buffer.append(data, qsizetype(length));
        if (Buffer.size() >= kPieceBytes && !WriteOut())
            return -1;
        return length;
    }

private:
    static constexpr qsizetype kPieceBytes = qsizetype(1) << 18;
    QByteArray Buffer;
    int ErrorNumber = 0;
};

QString RandomPart()
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    for (int i = 0; i < kRandomLength; ++i)
        text += QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof kChars - 1))]);
    return text;
}

// "." + name + "." + random + ".zapis.tmp", the name shortened when the whole would be longer than
// a file name may be.
QString TemporaryName(QString name)
{
    const QString tail = u'.' + RandomPart() + kLeftoverEnd;
    while (name.size() > 1 && QFile::encodeName(u'.' + name + tail).size() > 255)
        name.chop(1);
    return u'.' + name + tail;
}

} // namespace

struct SafeFile::Private
{
    QString fileName;
    QString target; // where the rename goes: a link's own target
    QString temporary;
    std::unique_ptr<TemporaryFileDevice> device;
    // A second descriptor of the temporary file that keeps it locked (flock) from its creation
    // until it is renamed or removed: the clean-up of leftovers passes over a locked one, which is
    // a write in progress, whoever makes it.
    int liveMark = -1;
    // The mode the system gave the temporary file when it was made: 0666 narrowed by the umask
    // (or by the folder's default access list, which takes the umask's place there).
    mode_t createdMode = 0600;
    bool failed = false;
    QString reason;
    QString error;

    bool fail(const QString &why)
    {
        failed = true;
        if (error.isEmpty()) {
            reason = why;
            error = QStringLiteral("Nie można zapisać pliku [%1]: %2").arg(OutsideText(fileName), why);
        }
        drop();
        return false;
    }

    bool failWith(int errorNumber) { return fail(SafeFile::ReasonFor(errorNumber)); }

    void drop()
    {
        if (device) {
            device->CloseHandle();
            device.reset();
        }
        if (!temporary.isEmpty()) {
            ::unlink(QFile::encodeName(temporary).constData());
            temporary.clear();
        }
        releaseLiveMark();
    }

    void markLive(int handle)
    {
        if (::flock(handle, LOCK_EX | LOCK_NB) == 0)
            liveMark = ::fcntl(handle, F_DUPFD_CLOEXEC, 0);
    }

    void releaseLiveMark()
    {
        if (liveMark >= 0)
            ::close(liveMark);
        liveMark = -1;
    }
};

SafeFile::SafeFile(const QString &fileName) : d(std::make_unique<Private>())
{
    d->fileName = fileName;
}

SafeFile::~SafeFile()
{
    Cancel();
}

bool SafeFile::Open()
{
    d->drop();
    d->failed = false;
    d->error.clear();
    d->reason.clear();
    const QFileInfo info(d->fileName);
    d->target = info.absoluteFilePath();
    // a link stays a link: the file it points at is the one replaced
    if (info.isSymLink() && !info.canonicalFilePath().isEmpty())
        d->target = info.canonicalFilePath();
    if (QFileInfo(d->target).isDir())
        return d->fail(QStringLiteral("W tym miejscu jest folder"));
    const QFileInfo target(d->target);
    const QString folder = target.absolutePath() + u'/';
    int handle = -1;
    for (int attempt = 0; attempt < 16 && handle < 0; ++attempt) {
        d->temporary = folder + TemporaryName(target.fileName());
        handle = ::open(QFile::encodeName(d->temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (handle < 0 && errno != EEXIST)
            break;
    }
    if (handle < 0) {
        const int why = errno;
        d->temporary.clear();
        return d->failWith(why);
    }
    d->markLive(handle);
    struct stat created {};
    if (::fstat(handle, &created) == 0)
        d->createdMode = created.st_mode & 0666;
    // the new file keeps the old one's owner, group and permissions, as far as this process may
    // give them (the owner only to the superuser, a group only to one of its members); the mode
    // comes last, as a change of owner clears the set-id bits
    struct stat old {};
    if (::stat(QFile::encodeName(d->target).constData(), &old) == 0) {
        if (::fchown(handle, old.st_uid, old.st_gid) != 0)
            (void)::fchown(handle, uid_t(-1), old.st_gid);
        (void)::fchmod(handle, old.st_mode & 07777);
    }
    d->device = std::make_unique<TemporaryFileDevice>(handle);
    return true;
}

QIODevice *SafeFile::Device()
{
    return d->device.get();
}

bool SafeFile::Write(const QByteArray &bytes)
{
    if (!d->device || d->failed)
        return false;
    if (d->device->write(bytes) != bytes.size())
        return d->failWith(d->device->Error());
    return true;
}

bool SafeFile::Commit()
{
    if (!d->device)
        return d->failed ? false : d->fail(QStringLiteral("Plik nie został otwarty"));
    if (d->failed)
        return false;
    TemporaryFileDevice &device = *d->device;
    if (!device.Sync() || !device.CloseHandle())
        return d->failWith(device.Error());
    d->device.reset();
    if (::rename(QFile::encodeName(d->temporary).constData(), QFile::encodeName(d->target).constData()) != 0) {
        const int why = errno;
        // a folder that is there lost the temporary file to someone else: say so, not that the
        // folder is missing
        if (why == ENOENT && QFileInfo(d->target).absoluteDir().exists())
            return d->fail(QStringLiteral("Plik tymczasowy zapisu [%1] został usunięty przez inny program").arg(OutsideText(d->temporary)));
        return d->failWith(why);
    }
    d->temporary.clear();
    d->releaseLiveMark();
    // the rename itself becomes durable with its folder
    const QByteArray folder = QFile::encodeName(QFileInfo(d->target).absolutePath());
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void SafeFile::Cancel()
{
    // a writer that gives up after a failed write still tells why
    if (d->device && d->device->Error() != 0)
        d->failWith(d->device->Error());
    else
        d->drop();
}

QString SafeFile::ErrorString() const
{
    return d->error;
}

QString SafeFile::Reason() const
{
    return d->reason;
}

QString SafeFile::FileName() const
{
    return d->fileName;
}

bool SafeFile::WriteAll(const QString &fileName, const QByteArray &bytes, QString *error)
{
    SafeFile file(fileName);
    const bool ok = file.Open() && file.Write(bytes) && file.Commit();
    if (error)
        *error = file.ErrorString();
    return ok;
}

bool SafeFile::Copy(const QString &source, const QString &target, QString *error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Nie można odczytać pliku [%1]: %2").arg(OutsideText(source), in.errorString());
        return false;
    }
    SafeFile out(target);
    bool ok = out.Open();
    // a copy is no more open than its source, nor than a new file may be here, and runs
    // nothing: a private file's backup stays private, a file from a disk that shows every file
    // as 0777 comes in as an ordinary one
    struct stat original {};
    if (ok && ::fstat(in.handle(), &original) == 0)
        (void)::fchmod(out.d->device->Handle, original.st_mode & out.d->createdMode);
    constexpr qint64 chunk = 1 << 20;
    while (ok && !in.atEnd()) {
        const QByteArray bytes = in.read(chunk);
        if (bytes.isEmpty() && in.error() != QFileDevice::NoError) {
            out.Cancel();
            if (error)
                *error = QStringLiteral("Nie można odczytać pliku [%1]: %2").arg(OutsideText(source), in.errorString());
            return false;
        }
        ok = out.Write(bytes);
    }
    ok = ok && out.Commit();
    if (error)
        *error = out.ErrorString();
    return ok;
}

bool SafeFile::IsLeftoverName(const QString &fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.[a-z0-9]{%1}\\.zapis\\.tmp$").arg(kRandomLength),
                                            QRegularExpression::DotMatchesEverythingOption);
    return pattern.match(fileName).hasMatch();
}

bool SafeFile::RemoveLeftovers(const QString &folder, QString *error)
{
    bool ok = true;
    const QDir dir(folder);
    const auto filters = QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks;
    for (const QFileInfo &file : dir.entryInfoList({u'*' + kLeftoverEnd}, filters)) {
        if (!IsLeftoverName(file.fileName()))
            continue;
        // a write in progress keeps its file locked (see Private::liveMark); the lock is held
        // here until the file is gone, so no new write can take it meanwhile. A file that cannot
        // be opened cannot be tested, so it may be a write in progress (another user's): it stays.
        const QByteArray path = QFile::encodeName(file.filePath());
        int probe = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (probe < 0)
            probe = ::open(path.constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (probe < 0)
            continue;
        if (::flock(probe, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            ::close(probe);
            continue;
        }
        QFile leftover(file.filePath());
        const bool removed = leftover.remove();
        ::close(probe);
        if (removed)
            continue;
        ok = false;
        if (error)
            *error = QStringLiteral("Nie można usunąć pliku [%1]: %2").arg(OutsideText(file.filePath()), leftover.errorString());
    }
    return ok;
}

QString SafeFile::ReasonFor(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC: return QStringLiteral("Brak wolnego miejsca na urządzeniu");
    case EDQUOT: return QStringLiteral("Przekroczony przydział miejsca na dysku");
    case EACCES:
    case EPERM: return QStringLiteral("Brak dostępu");
    case EROFS: return QStringLiteral("Nośnik jest tylko do odczytu");
    case EFBIG: return QStringLiteral("Plik przekroczył największy dozwolony rozmiar");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("Folder nie istnieje");
    case EISDIR: return QStringLiteral("W tym miejscu jest folder");
    case ENAMETOOLONG: return QStringLiteral("Nazwa pliku jest za długa");
    case EIO: return QStringLiteral("Błąd odczytu lub zapisu urządzenia");
    case EMFILE:
    case ENFILE: return QStringLiteral("Za dużo otwartych plików");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("Plik jest używany");
    case 0: return QStringLiteral("Nieznany błąd zapisu");
    default: return QString::fromLocal8Bit(std::strerror(errorNumber));
    }
}

void SafeFile::IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

QString WriteFailureMessage(const QString &what, const QString &cause)
{
    return cause.isEmpty() ? what : what + QStringLiteral("\n\n") + cause;
}
