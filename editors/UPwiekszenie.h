#pragma once
// The picture viewer: one picture of an object shown large, the object's other pictures beside it.
// Callers clear the list, add every picture (paths already resolved), call Prepare and show the
// window without waiting (ShowFor) when Prepare says there is something to show.

#include <QDialog>
#include <QImage>
#include <QString>

#include <memory>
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
};

// Created at start-up; not owned here.
extern TFormPwiekszenie *FormPwiekszenie;
