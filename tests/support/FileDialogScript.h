#pragma once
// Answers the next file dialog as a user does: notes the folder it opened in, types a name into
// its file box and presses Enter. An empty name cancels the dialog instead.
#include "support/ModalScript.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

// A path with links resolved, to compare folders by; "" for one that is not there.
inline QString CanonicalPath(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

class FileDialogScript
{
public:
    explicit FileDialogScript(const QString &typed)
        : m_script([this, typed](QDialog *dialog) { Answer(dialog, typed); }, 60000)
    {
    }

    bool shown() const { return m_shown; }
    // The folder the dialog showed when it opened.
    QString folder() const { return m_folder; }
    // The name the dialog proposed in its file box.
    QString proposed() const { return m_proposed; }

private:
    void Answer(QDialog *dialog, const QString &typed)
    {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        if (!files) {
            ADD_FAILURE() << "not a file dialog: " << dialog->windowTitle().toStdString();
            dialog->reject();
            return;
        }
        m_shown = true;
        m_folder = files->directory().absolutePath();
        auto *box = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        m_proposed = box ? box->text() : QString();
        if (typed.isEmpty() || !box) {
            EXPECT_NE(box, nullptr) << "the file dialog has no file box";
            files->reject();
            return;
        }
        // what the dialog would stop at with a message box of its own
        const QString target = QDir(m_folder).absoluteFilePath(typed);
        const bool open = files->acceptMode() == QFileDialog::AcceptOpen;
        if (!typed.startsWith(u'"') && open != QFileInfo::exists(target)) {
            ADD_FAILURE() << (open ? "no file " : "already a file ") << target.toStdString();
            files->reject();
            return;
        }
        // typed with the focus in the box, as a user types: what the dialog had selected is
        // let go of then
        EXPECT_TRUE(ModalScript::waitActive(files));
        box->setFocus();
        box->setText(typed);
        QTest::keyClick(box, Qt::Key_Return);
        if (files->isVisible()) {
            ADD_FAILURE() << "the file dialog did not take " << typed.toStdString();
            files->reject();
        }
    }

    bool m_shown = false;
    QString m_folder;
    QString m_proposed;
    ModalScript m_script;
};

// The test runs in a working folder of its own, empty at first, as the program started from
// anywhere; the folder before comes back at the end.
class OwnWorkingFolder
{
public:
    OwnWorkingFolder() : m_before(QDir::currentPath())
    {
        EXPECT_TRUE(m_folder.isValid());
        EXPECT_TRUE(QDir::setCurrent(m_folder.path()));
    }
    ~OwnWorkingFolder() { QDir::setCurrent(m_before); }

    QString path() const { return QDir(m_folder.path()).absolutePath(); }
    // What is in it now.
    QStringList entries() const
    {
        return QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private:
    QString m_before;
    QTemporaryDir m_folder;
};
