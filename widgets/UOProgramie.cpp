/*
 * Fills the about box from the program's global texts each time it is shown, and makes a plain
 * label work as a link. The dialog watches Label1 through eventFilter, where a left click, Enter
 * or Space leads to Label1Click.
 */
#include "widgets/UOProgramie.h"

#include "ui_UOProgramie.h"

#include "core/Funkcjegeo.h"
#include "platform/Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>

TOProgramie *OProgramie = nullptr;

namespace {

// Falls back to the folder of the executable while gProgramFolder is empty.
QString logoPath()
{
    const QString folder = gProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : gProgramFolder;
    return QDir(folder).filePath(QStringLiteral("IMG/oprogramie_logo.png"));
}

} // namespace

TOProgramie::TOProgramie(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TOProgramie>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    connect(ui->ButtonZamknij, &QPushButton::clicked, this, &QDialog::accept);
    ui->Label1->installEventFilter(this);
    // Without a focus policy the label would get no key presses, and the filter could open the
    // address by mouse only.
    ui->Label1->setFocusPolicy(Qt::StrongFocus);
}

TOProgramie::~TOProgramie() = default;

void TOProgramie::Label1Click()
{
    const QString address = ui->Label1->text();
    if (!address.isEmpty())
        Shell::openOrTell(address);
}

void TOProgramie::showEvent(QShowEvent *event)
{
    // the edition and the web page are known only once the main window has chosen them
    ui->Label1->setText(gProductSiteUrl);
    // The label shows rich text, so a "<" or "&" in the title or version must be escaped to appear
    // as typed.
    ui->LabelOpis->setText(QStringLiteral("<b>%1</b><br>wersja %2<br><br>Program do katalogowania zbiorów: "
                                          "monet, banknotów, książek, pocztówek, przepisów i wszelkich "
                                          "innych kolekcji.")
                               .arg(gEditionTitle.toHtmlEscaped(), gVersionText.toHtmlEscaped()));
    // The logo is read once and kept; if it could not be loaded, the next showing tries again.
    if (ui->ImageLOGO->pixmap().isNull())
        ui->ImageLOGO->setPixmap(QPixmap(logoPath()));
    QDialog::showEvent(event);
}

bool TOProgramie::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->Label1 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Label1Click();
        return true;
    }
    // the address is reached by Tab as well and opened by Enter or Space
    if (watched == ui->Label1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            Label1Click();
            // Stopping the key here keeps Enter from going on to the dialog, where it could press
            // a button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
