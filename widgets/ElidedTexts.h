#pragma once
// Texts that may not fit where they are shown: cut at their end with "…", and shown whole in a
// tooltip.

#include <QHeaderView>
#include <QLabel>

class QAbstractItemView;

// A one-line label that shows as much of its text as fits, ending in "…" when cut; the tooltip
// then holds the whole text. text() stays the whole text.
class TElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TElidedLabel(QWidget *parent = nullptr);

    // The text as painted at the label's present width.
    QString shownText() const;
    bool isElided() const { return shownText() != text(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
};

// The column header of a list: as high as its font needs inside its frame; a caption wider than
// its column is cut at its end with "…", whatever its alignment; hovering a caption shows it whole.
class TCaptionHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit TCaptionHeader(Qt::Orientation orientation, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    // The caption of a column as painted at its present width.
    QString shownCaption(int logicalIndex) const;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override;
    bool viewportEvent(QEvent *event) override;
};

// Items of the view that are cut (by their column or by the view's edge) show their whole text as a
// tooltip, unless the model gives a tooltip of its own.
void ShowCutItemTextsAsToolTips(QAbstractItemView *view);

// Items of the view show at most a line's worth of their text (ShownText), however long the text
// their model holds: a view measures and lays out every text it shows, which for one of megabytes
// takes minutes. The model's texts stay whole.
void ShowItemTextsCut(QAbstractItemView *view);
