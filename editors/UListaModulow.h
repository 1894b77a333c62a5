#pragma once
// The module templates offered as tiles; the paths of the tiles the user selected are handed to
// the module editor.

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>

class QKeyEvent;

namespace Ui {
class TFormListaModulow;
}

// One template: its picture with a caption strip under it; a click toggles the selection.
class TFrameModulItemSelect : public QWidget
{
    Q_OBJECT
public:
    explicit TFrameModulItemSelect(QWidget *parent = nullptr);

    QString TemplatePath;
    QString PicturePath;
    QString TileCaption;

    bool IsSelected() const { return Selected; }
    void SetSelected(bool selected);
    // Run after a click changed the selection.
    std::function<void()> OnToggled;

    static constexpr int kWidth = 100;
    static constexpr int kHeight = 120;
    static constexpr int kCaptionHeight = 22;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool Selected = false;
};

class TFormListaModulow : public QDialog
{
    Q_OBJECT
public:
    explicit TFormListaModulow(QWidget *parent = nullptr);
    ~TFormListaModulow() override;

    // The templates offered: gTemplateFiles, then those of the per-user template folder.
    static QStringList TemplateFiles();
    // The caption of a template file: the name after its language prefix, capitalised.
    static QString TemplateCaption(const QString &path);

    void BuildTiles();
    void UpdateAddButton();
    void SpeedButtonDodajAtrClick();
    // The tile "modul_" + position (1-based); null when there is none.
    TFrameModulItemSelect *Tile(int position) const;

    // The paths chosen in the last showing, in the order offered.
    QStringList ChosenFiles;

    Ui::TFormListaModulow *Form() const { return ui.get(); }

protected:
    void showEvent(QShowEvent *event) override;
    // The tiles' keys: the arrows, Home and End move the current tile, Enter accepts.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool TileKeyPress(TFrameModulItemSelect *tile, const QKeyEvent &key);
    int TilesPerRow() const;
    void MakeCurrent(int position);

    std::unique_ptr<Ui::TFormListaModulow> ui;
    QStringList Offered;
    // a tile was toggled in this showing
    bool SelectionTouched = false;
};

extern TFormListaModulow *FormListaModulow;
