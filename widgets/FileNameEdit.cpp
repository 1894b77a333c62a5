/*
 * A click on the browse button runs Browse, which hands the box's text to ChooseFile and writes a
 * non-empty answer back before emitting fileChosen. ChooseFile starts out as ChooseWithDialog.
 * That builds a new dialog each time from the title, filter, suffix and kind held at that moment,
 * so these may change between clicks.
 */
#include "widgets/FileNameEdit.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

TFileNameEdit::TFileNameEdit(QWidget *parent)
    : QWidget(parent), Edit(new QLineEdit(this)), Button(new QToolButton(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(Edit, 1);
    layout->addWidget(Button);
    Button->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    Button->setToolTip(QStringLiteral("Wybierz plik"));
    Button->setAccessibleName(QStringLiteral("Wybierz plik"));
    Button->setFocusPolicy(Qt::StrongFocus);
    // Focus given to the whole control lands in the line edit.
    setFocusProxy(Edit);
    setFocusPolicy(Edit->focusPolicy());
    ChooseFile = [this](const QString &current) { return ChooseWithDialog(current); };
    connect(Button, &QToolButton::clicked, this, &TFileNameEdit::Browse);
}

QString TFileNameEdit::text() const
{
    return Edit->text();
}

void TFileNameEdit::setText(const QString &text)
{
    Edit->setText(text);
}

void TFileNameEdit::clear()
{
    Edit->clear();
}

void TFileNameEdit::Browse()
{
    if (!ChooseFile)
        return;
    const QString chosen = ChooseFile(text());
    // An empty answer leaves the box as it was and sends no signal.
    if (chosen.isEmpty())
        return;
    setText(chosen);
    emit fileChosen(chosen);
}

QString TFileNameEdit::ChooseWithDialog(const QString &current)
{
    QFileDialog dialog(window(), DialogTitle);
    // Qt's own dialog: the same under any desktop, and it can be driven by the keyboard alone
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!Filter.isEmpty())
        dialog.setNameFilter(Filter);
    dialog.setDefaultSuffix(DefaultSuffix);
    FileDialogFolders::startAt(dialog, Kind, current);
    // A cancelled dialog gives an empty list, which value(0) turns into the empty string Browse
    // takes as no choice.
    return FileDialogFolders::exec(dialog, Kind).value(0);
}
