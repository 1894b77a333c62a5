#pragma once
// Pictures decoded off the window thread, so that a window never waits for a photo: it asks for
// what it shows now, draws what is ready, and repaints when Loaded says more is. What it asked for
// before and that has not started yet is dropped when it moves on (DropPending). The results are
// kept in the shared picture cache (PictureReader.h), so a picture shown again costs nothing.

#include "widgets/PictureReader.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <memory>

class TPictureLoader : public QObject
{
    Q_OBJECT
public:
    // How a picture is made: from the file itself, or through the thumbnail cache of the data
    // root (gThumbnails), which the next start of the program finds made.
    enum class Source { File, Thumbnail };
    enum class State { Pending, Ready, Failed };
    struct Result {
        State Status = State::Pending;
        TShownPicture Picture;
    };

    // newestFirst: what was asked for last is made first (a view scrolled on wants its new
    // pictures before the ones it passed); otherwise in the order asked.
    explicit TPictureLoader(int threads = 2, QObject *parent = nullptr, bool newestFirst = false);
    // Drops what has not started and waits for what has.
    ~TPictureLoader() override;

    // The picture at path fitted into box (upright, never enlarged): ready when it was decoded
    // before and its file has not changed since; else pending, and it is decoded now, Loaded
    // following; failed for a file that is not there or does not read as a picture.
    Result Fitted(const QString &path, const QSize &box, Source source = Source::File);
    // Forgets every request that has not started yet.
    void DropPending();
    // True while nothing asked for is still to come (tests and benchmarks wait on it).
    bool IsIdle() const;

signals:
    // A picture asked for is now in the cache (or known not to be a picture).
    void Loaded(const QString &path);

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    QThreadPool m_pool;
    bool m_newestFirst;
};
