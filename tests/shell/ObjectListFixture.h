#pragma once
// The main window started over the object list's fixture catalogue (tests/fixtures/shell/lista.xml):
// module "KOL" with five objects, "NOTE" with one, "PUSTE" with none. Pictures of the first two
// objects lie in the media folder: "czerwony.png", "niebieski.png" (object 100001) and
// "zielony.png" (object 100002).
#include "MainWindowFixture.h"
#include "support/PictureFiles.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnv.h"

#include "core/Bazaunit.h"
#include "core/ColumnsSettings.h"
#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"
#include "shell/KafelkiDelegate.h"
#include "shell/ListaObiektowModel.h"
#include "shell/USlownikDrzew.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QListView>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

class ObjectListTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        prompt_ = std::make_unique<ScriptedPrompt>();
    }

    void TearDown() override
    {
        MainWindowTest::TearDown();
        prompt_.reset();
    }

    // The program started over the fixture, its first activation done, and the given module shown
    // the way the module switch shows it.
    void startWithCatalogue(const QString &module = QStringLiteral("KOL"))
    {
        const QString data = documents() + QStringLiteral("/Trovanta/");
        WriteTextFile(data + QStringLiteral("BazaDanych/baza.xml"),
                      ReadTextFile(TestEnv::fixture(QStringLiteral("shell/lista.xml"))));
        const QString media = data + QStringLiteral("BazaDanych/Multimedia/");
        PictureFiles::write(media + QStringLiteral("czerwony.png"), 300, 200, Qt::red);
        PictureFiles::write(media + QStringLiteral("niebieski.png"), 300, 200, Qt::blue);
        PictureFiles::write(media + QStringLiteral("zielony.png"), 300, 200, Qt::green);
        const QDir shipped(QStringLiteral(TROVANTA_SOURCE_DIR "/data/IMG"));
        QDir().mkpath(program() + QStringLiteral("/IMG"));
        for (const QString &name : shipped.entryList(QDir::Files))
            QFile::copy(shipped.filePath(name), program() + QStringLiteral("/IMG/") + name);

        start();
        FormSlownikDrzew->FormActivate();
        ASSERT_FALSE(FormSlownikDrzew->StartupFailed);
        ASSERT_EQ(gCatalogue->Objects->GetCount(false), 6);
        showModule(module);
    }

    void showModule(const QString &code)
    {
        FormSlownikDrzew->SelectModule(code, false);
        FormSlownikDrzew->BuildColumns(code, gColumnSettings->GetSetName(code), false);
        gCatalogue->Objects->Sort();
        FormSlownikDrzew->FillList(-1, false);
        // the first fill after the activation is skipped; the module tree's selection fills it
        FormSlownikDrzew->RefreshList(-1);
    }

public:
    static QTableView *list() { return FormSlownikDrzew->findChild<QTableView *>(QStringLiteral("ListViewOsoby")); }
    static QListView *tiles()
    {
        return FormSlownikDrzew->findChild<QListView *>(QStringLiteral("ListViewOsobyKafelki"));
    }
    static TListaObiektowModel *model() { return qobject_cast<TListaObiektowModel *>(list()->model()); }
    // The tiles painted with their thumbnails in: a paint asks for them, and they are made off
    // the window thread.
    static bool tilesWithThumbnails()
    {
        tiles()->viewport()->grab();
        const bool settled = QTest::qWaitFor([] { return FormSlownikDrzew->TileDelegate->ThumbnailsSettled(); }, 60000);
        QApplication::processEvents();
        return settled;
    }
    static QString label(const char *name)
    {
        auto *widget = FormSlownikDrzew->findChild<QLabel *>(QLatin1String(name));
        return widget ? widget->text() : QStringLiteral("<no label>");
    }
    static QToolButton *button(const char *name) { return FormSlownikDrzew->findChild<QToolButton *>(QLatin1String(name)); }

    // The text a row shows in the column of the attribute.
    static QString cell(int row, int attrId)
    {
        const auto &columns = model()->Columns();
        for (size_t k = 0; k < columns.size(); ++k) {
            if (columns[k].AttrId == attrId)
                return model()->index(row, int(k)).data().toString();
        }
        return QStringLiteral("<no column>");
    }

    // Selects the rows as a user does with Ctrl held, the first one becoming current.
    static void selectRows(std::initializer_list<int> rows)
    {
        QItemSelectionModel *selection = list()->selectionModel();
        selection->clearSelection();
        bool first = true;
        for (int row : rows) {
            const QModelIndex index = model()->index(row, 0);
            if (first)
                selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            else
                selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            first = false;
        }
    }

protected:
    std::unique_ptr<ScriptedPrompt> prompt_;
};

// Readable texts in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
