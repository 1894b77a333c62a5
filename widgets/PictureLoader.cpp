#include "widgets/PictureLoader.h"

#include "widgets/MiniaturyUnit.h"

#include <QMutex>
#include <QMutexLocker>
#include <QHash>

struct TPictureLoader::Shared {
    QMutex Mutex;
    // keys asked for whose pictures are still to come, with the job that brings each and whether
    // it has begun (a job begun is never dropped: asked for again, its picture is not made twice)
    struct Job {
        quint64 Number = 0;
        bool Begun = false;
    };
    QHash<QString, Job> Pending;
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
        m_shared->Pending.insert(key, {job, false});
    }
    // the pool runs the highest priority first
    const int priority = m_newestFirst ? int(job % 0x7FFFFFFF) : 0;
    m_pool.start([this, shared = m_shared, key, path, box, source, maker, job] {
        {
            QMutexLocker lock(&shared->Mutex);
            auto found = shared->Pending.find(key);
            if (found == shared->Pending.end() || found->Number != job)
                return;
            found->Begun = true;
        }
        KeepShownPicture(key, MakeFitted(path, box, source, maker));
        {
            QMutexLocker lock(&shared->Mutex);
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
    // what has not begun is dropped; a job the pool hands out meanwhile finds itself dropped
    QMutexLocker lock(&m_shared->Mutex);
    m_pool.clear();
    m_shared->Pending.removeIf([](const auto &entry) { return !entry.value().Begun; });
}

bool TPictureLoader::IsIdle() const
{
    // a job leaves Pending before it tells that its picture is in: once the last one has told,
    // nothing is to come
    QMutexLocker lock(&m_shared->Mutex);
    return m_shared->Pending.isEmpty();
}
