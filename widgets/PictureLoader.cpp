#include "widgets/PictureLoader.h"

#include "widgets/MiniaturyUnit.h"

#include <QMutex>
#include <QMutexLocker>
#include <QHash>

struct TPictureLoader::Shared {
    QMutex Mutex;
    // keys asked for whose pictures are still to come, with the job that brings each
    QHash<QString, quint64> Pending;
    quint64 LastJob = 0;
};

namespace {

char SourceKind(TPictureLoader::Source source)
{
    return source == TPictureLoader::Source::File ? 'F' : 'T';
}

// Through the thumbnail cache when there is one (the maker is a copy taken in the window thread);
// without one, from the picture itself.
TShownPicture MakeFitted(const QString &path, const QSize &box, TPictureLoader::Source source,
                         const MiniaturyUnit &maker)
{
    TShownPicture picture;
    const QString thumbnail = source == TPictureLoader::Source::Thumbnail ? maker.GetThumbnail(path) : QString();
    picture.Image = ReadPictureFitted(thumbnail.isEmpty() ? path : thumbnail, box, &picture.Upright);
    return picture;
}

TPictureLoader::Result Outcome(const TShownPicture &picture)
{
    return {picture.Failed() ? TPictureLoader::State::Failed : TPictureLoader::State::Ready, picture};
}

} // namespace

TPictureLoader::TPictureLoader(int threads, QObject *parent, bool newestFirst)
    : QObject(parent), m_shared(std::make_shared<Shared>()), m_newestFirst(newestFirst)
{
    m_pool.setMaxThreadCount(std::max(1, threads));
}

TPictureLoader::~TPictureLoader()
{
    m_pool.clear();
    m_pool.waitForDone();
}

TPictureLoader::Result TPictureLoader::Fitted(const QString &path, const QSize &box, Source source)
{
    const QString key = ShownPictureKey(path, box, SourceKind(source));
    if (key.isEmpty())
        return {State::Failed, {}};
    TShownPicture picture;
    if (FindShownPicture(key, picture))
        return Outcome(picture);

    MiniaturyUnit maker;
    if (source == Source::Thumbnail && gThumbnails) {
        maker = *gThumbnails;
        // a thumbnail made before is a small bitmap: it is read at once
        const QString made = maker.CurrentThumbnail(path);
        if (!made.isEmpty()) {
            picture.Image = ReadPictureFitted(made, box, &picture.Upright);
            if (!picture.Failed()) {
                KeepShownPicture(key, picture);
                return Outcome(picture);
            }
        }
    }
    quint64 job = 0;
    {
        QMutexLocker lock(&m_shared->Mutex);
        if (m_shared->Pending.contains(key))
            return {State::Pending, {}};
        job = ++m_shared->LastJob;
        m_shared->Pending.insert(key, job);
    }
    // the pool runs the highest priority first
    const int priority = m_newestFirst ? int(job % 0x7FFFFFFF) : 0;
    m_pool.start([this, shared = m_shared, key, path, box, source, maker, job] {
        KeepShownPicture(key, MakeFitted(path, box, source, maker));
        {
            // a request dropped and made again belongs to the later job
            QMutexLocker lock(&shared->Mutex);
            if (shared->Pending.value(key) == job)
                shared->Pending.remove(key);
        }
        // the loader outlives its jobs (its destructor waits for them), and a call posted to it
        // is dropped with it
        QMetaObject::invokeMethod(this, [this, path] { emit Loaded(path); }, Qt::QueuedConnection);
    }, priority);
    return {State::Pending, {}};
}

void TPictureLoader::DropPending()
{
    m_pool.clear();
    QMutexLocker lock(&m_shared->Mutex);
    m_shared->Pending.clear();
}

bool TPictureLoader::IsIdle() const
{
    QMutexLocker lock(&m_shared->Mutex);
    return m_shared->Pending.isEmpty() && m_pool.activeThreadCount() == 0;
}
