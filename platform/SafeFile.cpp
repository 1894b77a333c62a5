#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <csignal>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

struct SafeFile::Private
{
    QString fileName;
    std::unique_ptr<QSaveFile> file;
    bool failed = false;
    QString error;

    bool fail(const QString &why)
    {
        failed = true;
        if (error.isEmpty())
            error = QStringLiteral("Nie można zapisać pliku [%1]: %2").arg(fileName, why);
        if (file)
            file->cancelWriting();
        return false;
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
    d->failed = false;
    d->error.clear();
    d->file = std::make_unique<QSaveFile>(d->fileName);
    if (QFileInfo(d->fileName).isDir())
        return d->fail(QStringLiteral("w tym miejscu jest folder"));
    if (!d->file->open(QIODevice::WriteOnly)) {
        const QString why = d->file->errorString();
        d->file.reset();
        return d->fail(why);
    }
    return true;
}

QIODevice *SafeFile::Device()
{
    return d->file.get();
}

bool SafeFile::Write(const QByteArray &bytes)
{
    if (!d->file || d->failed)
        return false;
    if (d->file->write(bytes) != bytes.size())
        return d->fail(d->file->errorString());
    return true;
}

bool SafeFile::Commit()
{
    if (!d->file)
        return d->failed ? false : d->fail(QStringLiteral("plik nie został otwarty"));
    if (d->failed)
        return false;
    QSaveFile &file = *d->file;
    // a write error inside Qt's buffer shows only here
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return d->fail(file.errorString());
    const int handle = file.handle();
    if (handle >= 0 && ::fsync(handle) != 0 && errno != EINVAL)
        return d->fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (!file.commit()) {
        const QString why = file.errorString();
        d->file.reset();
        return d->fail(why);
    }
    d->file.reset();
    // the rename itself becomes durable with its folder
    const QByteArray folder = QFile::encodeName(QFileInfo(d->fileName).absolutePath());
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void SafeFile::Cancel()
{
    if (d->file) {
        d->file->cancelWriting();
        d->file.reset();
    }
}

QString SafeFile::ErrorString() const
{
    return d->error;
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
            *error = QStringLiteral("Nie można odczytać pliku [%1]: %2").arg(source, in.errorString());
        return false;
    }
    SafeFile out(target);
    bool ok = out.Open();
    constexpr qint64 chunk = 1 << 20;
    while (ok && !in.atEnd()) {
        const QByteArray bytes = in.read(chunk);
        if (bytes.isEmpty() && in.error() != QFileDevice::NoError) {
            out.Cancel();
            if (error)
                *error = QStringLiteral("Nie można odczytać pliku [%1]: %2").arg(source, in.errorString());
            return false;
        }
        ok = out.Write(bytes);
    }
    ok = ok && out.Commit();
    if (error)
        *error = out.ErrorString();
    return ok;
}

bool SafeFile::RemoveLeftovers(const QString &fileName, QString *error)
{
    const QFileInfo target(fileName);
    const QString prefix = target.fileName() + u'.';
    const QDir folder = target.absoluteDir();
    bool ok = true;
    for (const QFileInfo &file : folder.entryInfoList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden)) {
        const QString name = file.fileName();
        const QStringView tail = QStringView(name).sliced(prefix.size());
        const bool ours = std::all_of(tail.begin(), tail.end(), [](QChar c) {
            return c.unicode() < 128 && (c.isLetterOrNumber());
        });
        QFile leftover(file.filePath());
        if (!ours || leftover.remove())
            continue;
        ok = false;
        if (error)
            *error = QStringLiteral("Nie można usunąć pliku [%1]: %2").arg(file.filePath(), leftover.errorString());
    }
    return ok;
}

void SafeFile::IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}
