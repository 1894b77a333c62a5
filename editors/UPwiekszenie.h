#pragma once
// The picture viewer: one picture of an object shown large, the object's other pictures beside it.
// Callers clear the list, add every picture (paths already resolved), call Prepare and show the
// window without waiting (ShowFor) when Prepare says there is something to show. The pictures are
// decoded off the window thread, upright, at the size the window shows them (the strip's from the
// thumbnail cache), and drawn as they come in.

#include <QDialog>
#include <QImage>
#include <QString>

#include "widgets/PictureLoader.h"

#include <memory>
#include <utility>
#include <vector>

namespace Ui {
class TFormPwiekszenie;
}

class TFormPwiekszenie : public QDialog
{
    Q_OBJECT
public:
    explicit TFormPwiekszenie(QWidget *parent = nullptr);
    ~TFormPwiekszenie() override;

    // Geometry of the thumbnail strip.
    static constexpr int kStripPanelWidth = 260;
    static constexpr int kSlotHeight = 160;
    static constexpr int kSlotGap = 10;

    // With clear, empties the list (path and makeCurrent are ignored); otherwise appends the path
    // and, with makeCurrent, makes it the picture shown large.
    void AddPicture(bool clear, const QString &path, bool makeCurrent);
    // Lays the window out for the list; false when there is nothing to show.
    bool Prepare(const QString &title, const QString &description);
    // Shows the window as a window of the opener's, so that it stays above it, takes input beside
    // a modal opener and does not keep the program running once the main window has closed.
    void ShowFor(QWidget *opener);

    // The rectangle of slot i of the strip.
    QRect SlotRect(int index) const;
    // A press on the strip at the point: the slot there becomes current; false in a gap.
    bool PaintBoxMiniaturyMouseDown(const QPoint &at);
    // Opens the current picture with the desktop's program.
    void ButtonZdjecie_1Click();
    // True once every picture asked for is in (tests wait on it).
    bool PicturesSettled() const;

    std::vector<QString> PicturePaths;
    int CurrentIndex = 0;
    // Off-screen images of the current picture and of the strip; null when not built.
    QImage ViewBitmap;
    QImage StripBitmap;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildStrip();
    void BuildView();

    std::unique_ptr<Ui::TFormPwiekszenie> ui;
    TPictureLoader *m_viewPictures;
    TPictureLoader *m_stripPictures;
    // the picture shown last, which stands in while the window's new size is decoded
    std::pair<QString, TPictureLoader::Result> m_lastShown;
};

// Created at start-up; not owned here.
extern TFormPwiekszenie *FormPwiekszenie;
